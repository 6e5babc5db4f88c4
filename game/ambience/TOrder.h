// The order in which a strobe sheet's frames are shown.
#pragma once

namespace trayek {

enum class TOrder { Order = 0, PingPong = 1, Random = 2 };

}  // namespace trayek
