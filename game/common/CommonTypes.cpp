// The list of shared game component types.
#include "game/common/CommonTypes.h"

#include "game/common/Keuangan.h"
#include "game/common/SndPlayer.h"

namespace trayek {

void RegisterCommonTypes() {
    SndPlayer::Register();
    Keuangan::Register();
}

}  // namespace trayek
