// Arguments handed to registered methods by bindings and the console: an int method given a
// float or a text of any size gets the nearest int, never an undefined conversion.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/Reflect.h"

namespace {

using eng::MethodArg;
using eng::detail::ArgToInt;

TEST(MethodArg, IntMethodsGetTheNearestIntOfAnyFloatOrText) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        MethodArg arg;
        int expected;
    };
    const Case cases[] = {
        {MethodArg{7}, 7},
        {MethodArg{2.5f}, 2},  // to the even neighbour, as nearbyint rounds
        {MethodArg{-3.6f}, -4},
        {MethodArg{1e30f}, kMax},
        {MethodArg{-1e30f}, kMin},
        {MethodArg{inf}, kMax},
        {MethodArg{-inf}, kMin},
        {MethodArg{std::numeric_limits<float>::quiet_NaN()}, 0},
        {MethodArg{std::string("42")}, 42},
        {MethodArg{std::string("99999999999999999999")}, kMax},
        {MethodArg{std::string("-99999999999")}, kMin},
        {MethodArg{std::string("Satu")}, 0},
        {MethodArg{}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ArgToInt(c.arg), c.expected) << c.arg.index();
}

}  // namespace
