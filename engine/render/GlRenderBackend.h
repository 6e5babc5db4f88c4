// The OpenGL 3.3 core (or OpenGL ES 3.0) backend, for a context the platform has made current.
#pragma once
#include <memory>

#include "engine/render/RenderBackend.h"

namespace eng {

struct GlBackendOptions {
    /// The context is OpenGL ES: shaders get "#version 300 es" instead of "#version 330 core".
    bool gles = false;
    /// Kept alive until the backend has freed its GPU objects (the window that owns the context).
    std::shared_ptr<void> contextOwner;
};

/// A backend for the current context, or null (with one error line) when the context is too old.
std::unique_ptr<RenderBackend> CreateGlRenderBackend(GlBackendOptions options);

}  // namespace eng
