// The city table: words, numbers and display-name keys, which the menu and the driving scene share.
#include <gtest/gtest.h>

#include "game/common/Cities.h"

namespace trayek {
namespace {

TEST(Cities, EveryWordMapsToItsNumberAndBack) {
    const char* words[] = {"Satu", "Dua", "Tiga", "Empat", "Lima", "Enam", "Tujuh", "Delapan"};
    for (int n = 1; n <= Cities::kCount; ++n) {
        EXPECT_EQ(Cities::NumberOf(words[n - 1]), n) << words[n - 1];
        EXPECT_EQ(Cities::WordOf(n), words[n - 1]);
        EXPECT_EQ(Cities::DisplayNameKey(n), "Kota" + std::to_string(n));
    }
}

TEST(Cities, AnythingElseIsNoCity) {
    for (const char* w : {"", "satu", "SATU", "Satu ", "Sembilan", "1", "Kota1"})
        EXPECT_EQ(Cities::NumberOf(w), 0) << '"' << w << '"';
    for (int n : {0, 9, -1, 100}) EXPECT_TRUE(Cities::WordOf(n).empty()) << n;
}

}  // namespace
}  // namespace trayek
