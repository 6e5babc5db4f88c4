// SDL window and GL context.
#include "engine/platform/Window.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace eng {

namespace {
// Opens an SDL window with an OpenGL context and owns both for as long as the Window object lives.
// Create takes the shared SDL session, sets the GL attributes, opens the window, creates the
// context and sets the swap interval, in that order; a failure in any step before the last logs an
// error and returns null. Each window holds the session, so SDL stays initialised until its last
// holder is gone. The handles are stored as void pointers, and W casts the window one back for SDL
// calls.
SDL_Window* W(void* p) {
    return static_cast<SDL_Window*>(p);
}
}  // namespace

std::shared_ptr<SdlSession> SdlSession::Acquire() {
    // Weak, so this static does not keep SDL running by itself: once the last holder lets go,
    // lock() gives null and the next call initialises SDL again.
    static std::weak_ptr<SdlSession> live;
    if (auto s = live.lock()) return s;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER |
                 SDL_INIT_SENSOR) != 0) {
        Log::Error(std::string("cannot start SDL: ") + SDL_GetError());
        return nullptr;
    }
    std::shared_ptr<SdlSession> s(new SdlSession());
    live = s;
    return s;
}

SdlSession::~SdlSession() {
    SDL_Quit();
}

std::shared_ptr<Window> Window::Create(const WindowOptions& o) {
    auto session = SdlSession::Acquire();
    if (!session) return nullptr;
    // SDL keeps GL attributes globally between windows, so values set for an earlier one would
    // carry over. They must all be set before SDL_CreateWindow, which already uses them to choose
    // the pixel format.
    SDL_GL_ResetAttributes();
    if (o.gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The renderer draws into its own buffers, so the window needs no depth or samples.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* sw = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!sw) {
        Log::Error(std::string("cannot open the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(sw);
    if (!ctx) {
        Log::Error(std::string("cannot create the ") + (o.gles ? "OpenGL ES 3.0" : "OpenGL 3.3") +
                   " context: " + SDL_GetError());
        // No Window owns the handle yet, so it is destroyed by hand, after SDL_GetError has been
        // read for the message.
        SDL_DestroyWindow(sw);
        return nullptr;
    }
    SDL_GL_MakeCurrent(sw, ctx);
    std::shared_ptr<Window> w(new Window());
    w->session_ = session;
    w->window_ = sw;
    w->context_ = ctx;
    w->fullscreen_ = o.fullscreen;
    w->gles_ = o.gles;
    w->title_ = o.title;
    w->SetSwapInterval(o.vsync ? 1 : 0);
    return w;
}

// The body runs before the members are destroyed, so the context and then the window go while
// session_ still keeps SDL initialised.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(W(window_));
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(W(window_), &w, &h);
    return w;
}
int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(W(window_), &w, &h);
    return h;
}
// Differs from width() on high-density displays: 1280 points at a scale of 2 are 2560 pixels.
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(W(window_), &w, &h);
    return w;
}
int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(W(window_), &w, &h);
    return h;
}

void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(W(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    // Reached only when SDL made the switch, so after a failure ToggleFullscreen asks for the same
    // change again.
    fullscreen_ = on;
}

void Window::SetTitle(const std::string& title) {
    title_ = title;
    SDL_SetWindowTitle(W(window_), title.c_str());
}

// SDL applies the interval to the current GL context, which is why Create calls this after
// SDL_GL_MakeCurrent. On refusal the interval really in force is read back, so swapInterval() does
// not report the rejected value.
bool Window::SetSwapInterval(int interval) {
    if (SDL_GL_SetSwapInterval(interval) != 0) {
        swapInterval_ = SDL_GL_GetSwapInterval();
        return false;
    }
    swapInterval_ = interval;
    return true;
}

void Window::Swap() {
    SDL_GL_SwapWindow(W(window_));
}

uint32_t Window::id() const {
    return SDL_GetWindowID(W(window_));
}

}  // namespace eng
