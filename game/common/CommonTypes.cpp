// The list of shared game component types.
#include "game/common/CommonTypes.h"

#include "game/common/SndPlayer.h"

namespace trayek {

void RegisterCommonTypes() {
    SndPlayer::Register();
}

}  // namespace trayek
