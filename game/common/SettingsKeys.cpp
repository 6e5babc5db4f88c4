// Keys made of a prefix and a number append the number in plain decimal (Car0, Car12, Kota3).
#include "game/common/SettingsKeys.h"

namespace trayek {

std::string SettingsKeys::Car(int index) {
    return "Car" + std::to_string(index);
}
std::string SettingsKeys::Kota(int city) {
    return "Kota" + std::to_string(city);
}
std::string SettingsKeys::CamberFL(int index) {
    return "CamberFL" + std::to_string(index);
}
std::string SettingsKeys::CamberFR(int index) {
    return "CamberFR" + std::to_string(index);
}
std::string SettingsKeys::CamberRL(int index) {
    return "CamberRL" + std::to_string(index);
}
std::string SettingsKeys::CamberRR(int index) {
    return "CamberRR" + std::to_string(index);
}
std::string SettingsKeys::AirSus(int index) {
    return "AirSus" + std::to_string(index);
}

}  // namespace trayek
