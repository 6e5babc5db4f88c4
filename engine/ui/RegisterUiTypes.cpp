// The UI module's list of Register functions, and the records used inside UI fields.
#include "engine/ui/RegisterUiTypes.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiImage.h"

namespace eng {

// Fills the reflection tables for the UI module. The records that sit inside component fields go
// in first, behind a guard that makes a second pass skip them, and then the components' own
// Register functions run in turn. Base types come before the controls that name them: Graphic
// before Text, Selectable before Slider.
template <>
inline const std::vector<std::string>& EnumNames<UiCallArg>() {
    static const std::vector<std::string> names = {"none", "int", "float", "string", "value"};
    return names;
}

namespace {
// Struct tables append on every registration, so they are filled once per process.
void RegisterRecords() {
    static bool done = false;
    if (done) return;
    done = true;
    ReflectStruct<UiCall>()
        .Field("target", &UiCall::target)
        .Field("component", &UiCall::component)
        .Field("method", &UiCall::method)
        .Field("arg", &UiCall::arg)
        .Field("intArg", &UiCall::intArg)
        .Field("floatArg", &UiCall::floatArg)
        .Field("stringArg", &UiCall::stringArg);
    // Each UiEvent instantiation is a separate C++ type with its own calls member, so every
    // payload type needs a table of its own. An event with a new payload needs another line here.
    ReflectStruct<UiEvent<>>().Field("calls", &UiEvent<>::calls);
    ReflectStruct<UiEvent<float>>().Field("calls", &UiEvent<float>::calls);
    ReflectStruct<UiEvent<bool>>().Field("calls", &UiEvent<bool>::calls);
}
}  // namespace

void RegisterUiTypes() {
    // Runs before the components so that the records' tables are already filled when component
    // fields holding them are registered.
    RegisterRecords();
    RectTransform::Register();
    Canvas::Register();
    CanvasGroup::Register();
    Graphic::Register();
    UiImage::Register();
    RawImage::Register();
    Text::Register();
    Selectable::Register();
    Button::Register();
    Toggle::Register();
    Slider::Register();
    PointerEventTrigger::Register();
}

}  // namespace eng
