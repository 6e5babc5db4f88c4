// Writing a light head; both objects are written every time, so a head switched by hand is set
// right again on the next frame.
#include "game/traffic/JunctionHead.h"

#include "engine/core/GameObject.h"
#include "game/common/WarnaAman.h"

namespace trayek {

void ShowJunctionHead(eng::GameObject* merah, eng::GameObject* hijau, bool green) {
    if (hijau) {
        WarnaAman::Ensure(*hijau, PaletteRole::LightGreen);  // colour-blind players' green
        hijau->SetActive(green);
    }
    if (merah) {
        WarnaAman::Ensure(*merah, PaletteRole::LightRed);
        merah->SetActive(!green);
    }
}

}  // namespace trayek
