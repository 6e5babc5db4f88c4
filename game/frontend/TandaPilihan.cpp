// The stored choice read every frame: the store serves reads from memory.
#include "game/frontend/TandaPilihan.h"

#include "engine/core/Reflect.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/UiImage.h"

namespace trayek {

// Decides from the settings store whether this button's choice is the current one, and Update
// recolours the image from that answer every frame. No state is kept between frames, so a new
// choice shows without any notification.
bool TandaPilihan::chosen() const {
    using eng::PlayerPrefs;
    if (!PlayerPrefs::HasKey(key)) return defaultChoice;
    // An int key counts as soon as it exists; only string keys have the empty case that falls back
    // to defaultChoice.
    if (isInt) return PlayerPrefs::GetInt(key) == level;
    const std::string stored = PlayerPrefs::GetString(key);
    return stored.empty() ? defaultChoice : stored == value;
}

void TandaPilihan::Update() {
    if (image) image->color = chosen() ? chosenColor : normalColor;
}

void TandaPilihan::Register() {
    eng::Reflect<TandaPilihan>("TandaPilihan")
        .Field("key", &TandaPilihan::key)
        .Field("value", &TandaPilihan::value)
        .Field("level", &TandaPilihan::level)
        .Field("isInt", &TandaPilihan::isInt)
        .Field("defaultChoice", &TandaPilihan::defaultChoice)
        .Field("image", &TandaPilihan::image)
        .Field("chosenColor", &TandaPilihan::chosenColor)
        .Field("normalColor", &TandaPilihan::normalColor);
}

}  // namespace trayek
