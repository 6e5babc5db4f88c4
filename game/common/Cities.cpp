// The city words are the Indonesian numerals of the city numbers.
#include "game/common/Cities.h"

#include <array>

#include "game/common/SettingsKeys.h"

namespace trayek {
namespace {

constexpr std::array<std::string_view, Cities::kCount> kWords{"Satu", "Dua",  "Tiga",  "Empat",
                                                              "Lima", "Enam", "Tujuh", "Delapan"};

}  // namespace

int Cities::NumberOf(std::string_view word) {
    for (int i = 0; i < kCount; ++i)
        if (kWords[i] == word) return i + 1;
    return 0;
}

std::string_view Cities::WordOf(int number) {
    if (number < 1 || number > kCount) return {};
    return kWords[number - 1];
}

std::string Cities::DisplayNameKey(int number) {
    return SettingsKeys::Kota(number);
}

}  // namespace trayek
