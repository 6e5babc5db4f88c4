// The list of shared game component types.
#include "game/common/CommonTypes.h"

#include "game/common/Keuangan.h"
#include "game/common/SndPlayer.h"
#include "game/common/WarnaAman.h"

namespace trayek {

void RegisterCommonTypes() {
    SndPlayer::Register();
    Keuangan::Register();
    WarnaAman::Register();
}

}  // namespace trayek
