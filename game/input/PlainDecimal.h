// How the instruments and the input read-out write a float: the shortest decimal that reads back
// to the same float, without an exponent (0.1, -0.05, 812.5, 1).
#pragma once
#include <string>

namespace trayek {

class PlainDecimal {
  public:
    /// NaN and infinities are written "NaN", "Infinity" and "-Infinity"; -0 is written "0".
    static std::string Format(float value);
};

}  // namespace trayek
