// The desktop window with its OpenGL 3.3 core (or OpenGL ES 3.0) context: landscape 16:9 by
// default, resizable, fullscreen on demand, swap interval for vsync.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

struct WindowOptions {
    std::string title = "Trayek";
    int width = 1280, height = 720;
    bool fullscreen = false;  // desktop-sized borderless fullscreen
    bool resizable = true;
    bool vsync = true;
#if defined(__EMSCRIPTEN__)
    bool gles = true;  // a browser offers WebGL 2, which is OpenGL ES 3.0
#else
    bool gles = false;  // ask for OpenGL ES 3.0 (as on phones) instead of 3.3 core
#endif
    bool hidden = false;
};

/// SDL itself: initialised while any holder lives (the platform, every window).
class SdlSession {
  public:
    /// The live session, or a new one; null with one error line when SDL cannot start.
    static std::shared_ptr<SdlSession> Acquire();
    ~SdlSession();

  private:
    SdlSession() = default;
};

class Window {
  public:
    /// Opens the window and makes its context current; null with one error line on failure.
    static std::shared_ptr<Window> Create(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Size in window points.
    int width() const;
    int height() const;
    /// Size in pixels of the drawable (the renderer's target).
    int drawableWidth() const;
    int drawableHeight() const;
    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    void SetTitle(const std::string& title);
    const std::string& title() const { return title_; }
    /// 0 off, 1 every vertical blank; false when the driver refuses.
    bool SetSwapInterval(int interval);
    int swapInterval() const { return swapInterval_; }
    void Swap();
    bool gles() const { return gles_; }
    /// SDL's id of the window (events name it).
    uint32_t id() const;

  private:
    Window() = default;
    std::shared_ptr<SdlSession> session_;
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool fullscreen_ = false;
    bool gles_ = false;
    int swapInterval_ = 0;
    std::string title_;
};

}  // namespace eng
