// One light head of a junction: its red and green objects, exactly one of them on.
#pragma once

namespace eng {
class GameObject;
}

namespace trayek {

/// Shows the head green (green object on, red off) or red (the other way round); a missing
/// object is skipped.
void ShowJunctionHead(eng::GameObject* merah, eng::GameObject* hijau, bool green);

}  // namespace trayek
