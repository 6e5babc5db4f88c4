// SDL events, presenting and pacing.
#include "engine/platform/PlatformSystem.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <thread>

#include "engine/core/Log.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"

namespace eng {

// Owns the SDL device handles. The maps are keyed by instance id, because a device index can shift
// when something is plugged in or out. A standard gamepad sits in both maps: as a joystick for the
// numbered buttons and as a pad for the named ones.
struct PlatformSystem::Devices {
    std::map<SDL_JoystickID, std::pair<SDL_Joystick*, int>>
        joysticks;                                       // instance -> (device, player)
    std::map<SDL_JoystickID, SDL_GameController*> pads;  // instance -> gamepad of standard layout
    SDL_Sensor* accelerometer = nullptr;
    // Performance counter at Start; Now() measures from it.
    Uint64 start = 0;

    void OpenPad(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        if (pads.count(id)) return;  // start-up reports the pads it already opened again
        if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
            pads[id] = pad;
            const char* name = SDL_GameControllerName(pad);
            Log::Info(std::string("gamepad ") + (name ? name : "?") + " uses the standard layout");
        }
    }
    /// False when it was not one of ours.
    bool ClosePad(SDL_JoystickID id) {
        // The result tells PollEvents whether a pad of ours went away, and so whether its held
        // input has to be released.
        auto it = pads.find(id);
        if (it == pads.end()) return false;
        SDL_GameControllerClose(it->second);
        pads.erase(it);
        return true;
    }

    // PushEvent sends player N as instance N - 1, so without an open device a pushed player 2
    // travels as instance 1 and is read back as 2.
    int PlayerOf(SDL_JoystickID id) const {
        auto it = joysticks.find(id);
        // Devices we never opened (events pushed by tests) count from the instance id.
        return it != joysticks.end() ? it->second.second : static_cast<int>(id) + 1;
    }
    void Open(int deviceIndex) {
        SDL_Joystick* j = SDL_JoystickOpen(deviceIndex);
        if (!j) return;
        int player = 1;
        // Finds the lowest player number that no open joystick holds, repeating until a whole pass
        // raises nothing. With players 1 and 3 present, the first pass goes from 1 to 2 and the
        // second confirms 2.
        for (bool taken = true; taken;) {
            taken = false;
            for (const auto& [id, jp] : joysticks)
                if (jp.second == player) {
                    taken = true;
                    ++player;
                }
        }
        joysticks[SDL_JoystickInstanceID(j)] = {j, player};
        Log::Info(std::string("gamepad ") + (SDL_JoystickName(j) ? SDL_JoystickName(j) : "?") +
                  " is joystick " + std::to_string(player));
    }
    // Erasing the entry frees the player number for the next joystick opened.
    void Close(SDL_JoystickID id) {
        auto it = joysticks.find(id);
        if (it == joysticks.end()) return;
        SDL_JoystickClose(it->second.first);
        joysticks.erase(it);
    }
    // These calls need SDL still running, so this must happen before the session is let go.
    ~Devices() {
        for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
        for (auto& [id, jp] : joysticks) SDL_JoystickClose(jp.first);
        if (accelerometer) SDL_SensorClose(accelerometer);
    }
};

// Only stores its arguments; SDL isn't touched until Start.
PlatformSystem::PlatformSystem(Engine& engine, PlatformOptions options)
    : engine_(engine), options_(std::move(options)) {}

// Goes in reverse order of Start: device handles first, then this system's share of the window,
// and the SDL session last, since the others depend on it.
PlatformSystem::~PlatformSystem() {
    devices_.reset();
    window_.reset();
    session_.reset();
}

// The session comes first because everything after it calls SDL. On failure, whatever was already
// made stays in the members and the destructor releases it. Headless leaves the window and devices
// null, which the other methods test for.
bool PlatformSystem::Start() {
    if (options_.headless) return true;
    session_ = SdlSession::Acquire();
    if (!session_) return false;
    devices_ = std::make_unique<Devices>();
    devices_->start = SDL_GetPerformanceCounter();
    window_ = Window::Create(options_.window);
    if (!window_) return false;
    // Remembers the interval in force, so that TakeEvents calls the window only when the setting
    // changes.
    appliedVSync_ = window_->swapInterval();
    // Done before the first event, so that positions are scaled by the real window and not by the
    // translator's default 1280x720.
    SyncWindowSize();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        devices_->Open(i);
        devices_->OpenPad(i);
    }
    // Takes the first accelerometer found. If there is none, or it can't be opened, the pointer
    // stays null and tilt keeps coming from keys and mouse.
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            devices_->accelerometer = SDL_SensorOpen(i);
            break;
        }
    return true;
}

std::unique_ptr<RenderBackend> PlatformSystem::CreateRenderBackend() {
    if (!window_) return nullptr;
    GlBackendOptions o;
    o.gles = window_->gles();
    // Hands over a share of the window as an untyped owner, so the context lives as long as that
    // share is held, even after this system drops its own.
    o.contextOwner = std::static_pointer_cast<void>(window_);
    return CreateGlRenderBackend(std::move(o));
}

// Subtracts the integer counters before converting, which keeps small differences exact. For
// example, 25,000,000 ticks at 10,000,000 per second give 2.5 s.
double PlatformSystem::Now() const {
    if (!devices_) return 0.0;
    return static_cast<double>(SDL_GetPerformanceCounter() - devices_->start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Updates the translator and the input state together: pointer positions come out in drawable
// pixels, so the screen size they are compared with must be in the same unit.
void PlatformSystem::SyncWindowSize() {
    if (!window_) return;
    translator_.SetWindowSize(Vec2(window_->width(), window_->height()),
                              Vec2(window_->drawableWidth(), window_->drawableHeight()));
    engine_.input().SetScreenSize(window_->drawableWidth(), window_->drawableHeight());
}

namespace {

// SDL counts left 1, middle 2, right 3, while the engine has right before middle, so the numbers
// can't simply be shifted by one.
int MouseButton(Uint8 sdl) {
    switch (sdl) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return 3 + sdl;  // beyond the three the input state keeps
    }
}

// The way back from MouseButton for pushed events; any number other than 0 and 1 goes out as the
// middle button.
Uint8 SdlButton(int b) {
    switch (b) {
        case 0:
            return SDL_BUTTON_LEFT;
        case 1:
            return SDL_BUTTON_RIGHT;
        default:
            return SDL_BUTTON_MIDDLE;
    }
}

}  // namespace

// Drains the whole SDL queue. Each event either fills `p`, which the translator then applies, or
// clears `have` because it was dealt with on the spot or is of no interest. After a quit the loop
// still empties the queue.
void PlatformSystem::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        PlatformEvent p;
        bool have = true;
        switch (e.type) {
            case SDL_QUIT:
                p.type = PlatformEventType::Quit;
                break;
            case SDL_WINDOWEVENT:
                have = false;
                // A resize goes through SyncWindowSize and not through a Resize event, because the
                // window knows both its points and its pixels.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    SyncWindowSize();
                if (onForegroundChanged) {
                    // The callback can hear the same value twice running, for instance when a
                    // window loses focus and is then minimised, so it must bear repeats.
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                        e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                        onForegroundChanged(false);
                    else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                             e.window.event == SDL_WINDOWEVENT_RESTORED)
                        onForegroundChanged(true);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                p.type =
                    e.type == SDL_KEYDOWN ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
                p.code = e.key.keysym.sym;
                p.repeat = e.key.repeat != 0;
                // Auto-repeat is excluded, or holding the key would flip the mode back and forth.
                // The sizes are synced at once so that later events in this same drain use them.
                // The key still reaches the input state as well.
                if (e.type == SDL_KEYDOWN && !p.repeat && options_.fullscreenKey &&
                    p.code == options_.fullscreenKey && window_) {
                    window_->ToggleFullscreen();
                    SyncWindowSize();
                }
                break;
            case SDL_MOUSEMOTION:
                p.type = PlatformEventType::MouseMove;
                p.position = Vec2(e.motion.x, e.motion.y);
                p.fromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                p.type = e.type == SDL_MOUSEBUTTONDOWN ? PlatformEventType::MouseDown
                                                       : PlatformEventType::MouseUp;
                p.button = MouseButton(e.button.button);
                p.position = Vec2(e.button.x, e.button.y);
                p.fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
                break;
            case SDL_MOUSEWHEEL:
                p.type = PlatformEventType::MouseWheel;
                // With a flipped wheel direction SDL reports the opposite sign; negating it keeps
                // positive meaning away from the user.
                p.amount = static_cast<float>(
                    e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                p.type = e.type == SDL_FINGERDOWN ? PlatformEventType::FingerDown
                         : e.type == SDL_FINGERUP ? PlatformEventType::FingerUp
                                                  : PlatformEventType::FingerMove;
                p.finger = static_cast<int64_t>(e.tfinger.fingerId);
                p.position = Vec2(e.tfinger.x, e.tfinger.y);
                break;
            case SDL_JOYDEVICEADDED:
                have = false;
                devices_->Open(e.jdevice.which);
                break;
            case SDL_JOYDEVICEREMOVED:
                have = false;
                // Here `which` is an instance id, whereas the added event carries a device index;
                // that is why Open and Close take different kinds of number.
                devices_->Close(e.jdevice.which);
                break;
            case SDL_JOYBUTTONDOWN:
            case SDL_JOYBUTTONUP:
                p.type = e.type == SDL_JOYBUTTONDOWN ? PlatformEventType::JoyButtonDown
                                                     : PlatformEventType::JoyButtonUp;
                p.joystick = devices_->PlayerOf(e.jbutton.which);
                p.button = e.jbutton.button;
                break;
            case SDL_CONTROLLERDEVICEADDED:
                have = false;
                devices_->OpenPad(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                have = false;
                if (devices_->ClosePad(e.cdevice.which)) ReleasePad();
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                p.type = e.type == SDL_CONTROLLERBUTTONDOWN ? PlatformEventType::PadButtonDown
                                                            : PlatformEventType::PadButtonUp;
                p.button = e.cbutton.button;  // SDL's numbering is the standard layout's
                break;
            case SDL_CONTROLLERAXISMOTION:
                p.type = PlatformEventType::PadAxis;
                p.button = e.caxis.axis;
                // SDL's range is -32768 to 32767, so full negative comes out slightly below -1;
                // the translator clamps it.
                p.amount = static_cast<float>(e.caxis.value) / 32767.0f;
                break;
            case SDL_SENSORUPDATE:
                have = false;
                if (devices_->accelerometer &&
                    e.sensor.which == SDL_SensorGetInstanceID(devices_->accelerometer)) {
                    // Device axes in m/s² (away from the ground positive) to screen axes in g for
                    // a phone held in landscape.
                    const float* d = e.sensor.data;
                    // With gravity wholly on the device's x axis, d = (9.80665, 0, 0) becomes (0,
                    // -1, 0), the same rest value the tilt emulator starts from.
                    tilt_.SetSensor(Vec3(d[1], -d[0], -d[2]) / SDL_STANDARD_GRAVITY);
                }
                break;
            default:
                have = false;
                break;
        }
        if (have && !translator_.Apply(p, engine_.input())) engine_.Quit();
    }
}

void PlatformSystem::ReleasePad() {
    // A pad pulled out while a stick or a trigger was held must not keep driving the bus.
    PlatformEvent p;
    p.type = PlatformEventType::PadAxis;
    // The event's amount is still its default 0, so each axis is set to rest by the same path a
    // real event takes.
    for (p.button = 0; p.button < kPadAxisCount; ++p.button) translator_.Apply(p, engine_.input());
    p.type = PlatformEventType::PadButtonUp;
    for (p.button = 0; p.button < kPadButtonCount; ++p.button)
        translator_.Apply(p, engine_.input());
}

// Looked up on each call and not cached, since a render system may be added after this one and its
// settings then take over from the shared ones.
QualityState& PlatformSystem::Quality() {
    if (RenderSystem* r = RenderSystem::Of(engine_)) return r->quality();
    return QualitySettings::State();
}

void PlatformSystem::RunStage(FrameStage stage) {
    if (stage == FrameStage::PlatformEvents) TakeEvents();
    if (stage == FrameStage::Present) PresentAndPace();
}

void PlatformSystem::TakeEvents() {
    if (options_.headless || !window_) return;
    // Runs once, before the comparison with appliedVSync_ below; otherwise the render system's own
    // starting value could replace the interval the window was opened with. A target rate of 0
    // means none was asked for, so the render system's stays.
    if (!qualitySynced_ && RenderSystem::Of(engine_)) {
        // The render system came after the window: hand it the swap interval and the pace asked
        // for at start, from where the game may change them.
        Quality().vSyncCount = window_->swapInterval();
        if (pacer_.targetFrameRate() > 0) Quality().targetFrameRate = pacer_.targetFrameRate();
        qualitySynced_ = true;
    }
    // Events come before tilt, because the tilt reads the keys, the right button and the sensor
    // value that this call has just brought up to date.
    PollEvents();
    tilt_.Update(engine_.input(), engine_.time().unscaledDeltaTime);
    int vsync = Quality().vSyncCount;
    if (vsync != appliedVSync_) {
        window_->SetSwapInterval(vsync);
        // Records the value asked for, whatever the driver made of it, so that a refused interval
        // isn't requested again each frame.
        appliedVSync_ = vsync;
    }
}

void PlatformSystem::PresentAndPace() {
    if (options_.headless || !window_) return;
    // The picture has to be in the window's back buffer before Swap shows it.
    if (RenderSystem* r = RenderSystem::Of(engine_)) r->Present();
    window_->Swap();
#if defined(__EMSCRIPTEN__)
    // The browser calls each frame from its own refresh; sleeping here would only freeze the page.
    pacer_.Reset();
    return;
#endif
    // With vsync on, the swap already sets the pace, and sleeping as well would add to it. The
    // reset drops the old deadline, so pacing starts afresh when it is next used.
    if (!pacing || Quality().vSyncCount > 0) {
        pacer_.Reset();
        return;
    }
    pacer_.SetTargetFrameRate(Quality().targetFrameRate);
    // Measured after the swap, so its time counts toward the frame. At 50 frames per second the
    // period is 0.02 s; a frame done 0.012 s after the last deadline sleeps 0.008 s.
    double wait = pacer_.FrameDone(Now());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

// The reverse of PollEvents, field by field, so a pushed event takes the same path as a device's.
// Resize and Acceleration skip this queue: one acts on the window, the other on the tilt.
bool PlatformSystem::PushEvent(const PlatformEvent& p) {
    if (options_.headless || !window_) return false;
    SDL_Event e;
    // Fields not set below must read as zero: `which` then differs from SDL's touch mouse id, so
    // pushed mouse events aren't dropped as touches, and the wheel direction is normal.
    SDL_zero(e);
    Uint32 windowId = window_->id();
    switch (p.type) {
        case PlatformEventType::Quit:
            e.type = SDL_QUIT;
            break;
        case PlatformEventType::Resize:
            // Resizes the real window; SDL's own size event then leads PollEvents to
            // SyncWindowSize.
            SDL_SetWindowSize(SDL_GetWindowFromID(windowId), static_cast<int>(p.size.x),
                              static_cast<int>(p.size.y));
            return true;
        case PlatformEventType::KeyDown:
        case PlatformEventType::KeyUp:
            e.type = p.type == PlatformEventType::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.windowID = windowId;
            e.key.state = p.type == PlatformEventType::KeyDown ? SDL_PRESSED : SDL_RELEASED;
            e.key.repeat = p.repeat ? 1 : 0;
            e.key.keysym.sym = p.code;
            e.key.keysym.scancode = SDL_GetScancodeFromKey(p.code);
            break;
        case PlatformEventType::MouseMove:
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = windowId;
            e.motion.x = static_cast<Sint32>(p.position.x);
            e.motion.y = static_cast<Sint32>(p.position.y);
            break;
        case PlatformEventType::MouseDown:
        case PlatformEventType::MouseUp:
            e.type =
                p.type == PlatformEventType::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = windowId;
            e.button.button = SdlButton(p.button);
            e.button.state = p.type == PlatformEventType::MouseDown ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<Sint32>(p.position.x);
            e.button.y = static_cast<Sint32>(p.position.y);
            break;
        case PlatformEventType::MouseWheel:
            e.type = SDL_MOUSEWHEEL;
            e.wheel.windowID = windowId;
            // Whole notches only: 1.5 goes out as 1.
            e.wheel.y = static_cast<Sint32>(p.amount);
            break;
        case PlatformEventType::FingerDown:
        case PlatformEventType::FingerMove:
        case PlatformEventType::FingerUp:
            e.type = p.type == PlatformEventType::FingerDown ? SDL_FINGERDOWN
                     : p.type == PlatformEventType::FingerUp ? SDL_FINGERUP
                                                             : SDL_FINGERMOTION;
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = p.finger;
            e.tfinger.x = p.position.x;
            e.tfinger.y = p.position.y;
            e.tfinger.pressure = 1.0f;
            e.tfinger.windowID = windowId;
            break;
        case PlatformEventType::JoyButtonDown:
        case PlatformEventType::JoyButtonUp:
            e.type =
                p.type == PlatformEventType::JoyButtonDown ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
            e.jbutton.which = p.joystick - 1;
            e.jbutton.button = static_cast<Uint8>(p.button);
            e.jbutton.state =
                p.type == PlatformEventType::JoyButtonDown ? SDL_PRESSED : SDL_RELEASED;
            break;
        case PlatformEventType::PadButtonDown:
        case PlatformEventType::PadButtonUp:
            e.type = p.type == PlatformEventType::PadButtonDown ? SDL_CONTROLLERBUTTONDOWN
                                                                : SDL_CONTROLLERBUTTONUP;
            e.cbutton.which = p.joystick - 1;
            e.cbutton.button = static_cast<Uint8>(p.button);
            e.cbutton.state =
                p.type == PlatformEventType::PadButtonDown ? SDL_PRESSED : SDL_RELEASED;
            break;
        case PlatformEventType::PadAxis:
            e.type = SDL_CONTROLLERAXISMOTION;
            e.caxis.which = p.joystick - 1;
            e.caxis.axis = static_cast<Uint8>(p.button);
            // The clamp keeps the product inside Sint16. The fraction is cut, so 0.5 becomes 16383
            // and returns as about 0.49998.
            e.caxis.value = static_cast<Sint16>(std::clamp(p.amount, -1.0f, 1.0f) * 32767.0f);
            break;
        case PlatformEventType::Acceleration:
            // Already in g and screen axes, so it needs no conversion. From here on the tilt
            // reports this value and ignores keys and mouse.
            tilt_.SetSensor(p.vector);
            return true;
    }
    // SDL returns 1 when queued, 0 when an event filter took it and a negative number on error;
    // the last two both count as failure.
    if (SDL_PushEvent(&e) != 1) {
        Log::Warning(std::string("cannot push an event: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace eng
