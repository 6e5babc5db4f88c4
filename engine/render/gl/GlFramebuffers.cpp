// The GL backend's window-sized buffers (the finished frame, the scaled or multisampled scene),
// the UI pass, presenting to the window and reading pixels back.
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/detail/GlBackend.h"

namespace eng::gl {

// Object names are generated once; a change of size or sample count only gives them new storage.
// Unchanged settings cost a few comparisons.
void GlRenderBackend::EnsureFramebuffers() {
    // A window reported as 0 wide or high still gets a 1 pixel buffer, as a framebuffer with an
    // empty attachment is not complete.
    int w = std::max(1, setup_.width), h = std::max(1, setup_.height);
    if (w != frameW_ || h != frameH_) {
        if (!frameFbo_) {
            glGenFramebuffers(1, &frameFbo_);
            glGenTextures(1, &frameColor_);
            glGenRenderbuffers(1, &frameDepth_);
        }
        // A texture, which the copy onto the window reads.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, frameColor_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, frameDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  frameDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("the frame buffer (" + std::to_string(w) + " x " + std::to_string(h) +
                       ") is not complete");
        frameW_ = w;
        frameH_ = h;
    }
    int samples = std::min(setup_.antiAliasing, maxSamples_);
    // Rounds to the nearest pixel: 1281 at a scale of 0.5 is 640.5 and becomes 641.
    int sw = std::max(1, static_cast<int>(w * setup_.renderScale + 0.5f));
    int sh = std::max(1, static_cast<int>(h * setup_.renderScale + 0.5f));
    // One sample at scale 1 needs no scene buffer. Four samples at scale 1, or one sample at scale
    // 0.5, do. Scene buffers made earlier are kept when this turns false.
    useScene_ = samples > 1 || sw != w || sh != h;
    if (!useScene_) return;
    if (sw != sceneW_ || sh != sceneH_ || samples != sceneSamples_) {
        if (!sceneFbo_) {
            glGenFramebuffers(1, &sceneFbo_);
            glGenRenderbuffers(1, &sceneColor_);
            glGenRenderbuffers(1, &sceneDepth_);
            glGenFramebuffers(1, &resolveFbo_);
            glGenRenderbuffers(1, &resolveColor_);
        }
        // Zero samples asks for ordinary storage, so a scene that is only scaled takes the same
        // path as a multisampled one.
        int s = samples > 1 ? samples : 0;
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, sw, sh);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, sw, sh);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  sceneColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  sceneDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("the scene buffer (" + std::to_string(sw) + " x " + std::to_string(sh) +
                       ", " + std::to_string(s) + " samples) is not complete");
        // ES resolves multisamples only between rectangles of one size, so scaling goes in two
        // steps.
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, sw, sh);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  resolveColor_);
        sceneW_ = sw;
        sceneH_ = sh;
        sceneSamples_ = samples;
    }
}

// Draws into the finished frame at window size, so the UI keeps full resolution whatever the
// renderScale. Commands go in list order with the depth test off, so later ones cover earlier
// ones.
void GlRenderBackend::DrawUi(const UiDrawList& list) {
    if (list.vertices.empty() || list.indices.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glViewport(0, 0, frameW_, frameH_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha takes the source with factor one, so coverage accumulates properly: 0.5 over 0 gives
    // 0.5, where the colour factors would give 0.25. Over an opaque frame it stays 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const ProgramObject& p = programs_[static_cast<size_t>(Program::Ui)];
    glUseProgram(p.id);
    if (p.u.screen >= 0)
        glUniform2f(p.u.screen, static_cast<float>(frameW_), static_cast<float>(frameH_));
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    // The index buffer binding is part of the vertex array, so uiVao_ has to be bound before this
    // upload.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    for (const UiDrawCommand& c : list.commands) {
        if (c.indexCount == 0) continue;
        Bind(c.texture.get(), 0, white_, true);
        // A sampler object overrides the filter and wrap settings stored in the texture while it
        // is bound to the unit.
        glBindSampler(0, UiSampler(c.texture.get()));
        if (p.u.alphaFromRed >= 0) glUniform1i(p.u.alphaFromRed, c.alphaFromRed ? 1 : 0);
        // The offset is in bytes, four per index: firstIndex 6 starts at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(c.firstIndex) * 4));
        ++drawCalls_;
        triangles_ += c.indexCount / 3;
    }
    // Left bound, the sampler would also override the settings of whatever texture is next drawn
    // from unit 0, which kMain shares.
    glBindSampler(0, 0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// Slots 0 to 2 repeat and 3 to 5 clamp, each group in the order nearest, linear, linear between
// mip levels. A clamped, linear texture with mips gets 3 + 2 = 5. Render targets stop at slot 4,
// as they return before the mip check.
GLuint GlRenderBackend::UiSampler(const Texture* texture) const {
    if (!texture || texture->width() <= 0 || texture->height() <= 0)
        return uiSamplers_[4];  // the solid fallback
    size_t filter = texture->filter == TextureFilter::Nearest ? 0 : 1;
    if (texture->isRenderTarget()) return uiSamplers_[3 + filter];  // camera pictures: clamped
    auto* gpu = static_cast<const GpuTexture*>(texture->backendData.get());
    if (filter == 1 && gpu && gpu->hasMips) filter = 2;
    return uiSamplers_[(texture->wrap == TextureWrap::Repeat ? 0 : 3) + filter];
}

// Keeps reading after the fifth report, because GL hands out one error per call. Errors left
// behind would make a later ReadPixels or ReadTexture return false.
void GlRenderBackend::CheckErrors(const char* where) {
    for (GLenum err = glGetError(); err != GL_NO_ERROR; err = glGetError()) {
        if (glErrorsReported_ >= 5) continue;
        ++glErrorsReported_;
        Log::Error("GL error 0x" + fmt::format("{:04x}", err) + " in " + where);
    }
}

void GlRenderBackend::Present() {
#if !defined(__EMSCRIPTEN__)
    // WebGL answers glGetError only after waiting for the whole frame, so the browser skips it.
    CheckErrors("the frame");
#endif
    // Nothing to show until EnsureFramebuffers has made the frame buffer.
    if (!frameFbo_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frameW_, frameH_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // A colour mask left by an earlier pass would also apply to this copy and hold back channels.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(programs_[static_cast<size_t>(Program::Copy)].id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frameColor_);
    glBindSampler(0, 0);
    // The core profile refuses a draw without a bound vertex array, even one for which no buffers
    // are set up here.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);  // the next frame draws into it
    glEnable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
}

// Rows come out bottom first, tightly packed at four bytes per pixel. The result is false before a
// frame is ready, for an empty rectangle, or when any GL error is pending, including one raised
// before this call.
bool GlRenderBackend::ReadPixels(int x, int y, int width, int height, std::vector<uint8_t>& out) {
    if (!frameReady_ || width <= 0 || height <= 0) return false;
    glFinish();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    out.resize(static_cast<size_t>(width) * height * 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // Binds both the read and the draw target, so later drawing goes to the frame again.
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    return glGetError() == GL_NO_ERROR;
}

bool GlRenderBackend::ReadTexture(const Texture& target, std::vector<uint8_t>& out) {
    // Ordinary textures are answered from their CPU pixels without touching GL; having none counts
    // as failure.
    if (!target.isRenderTarget()) {
        out = target.pixels();
        return !out.empty();
    }
    auto* gpu = static_cast<GpuTexture*>(target.backendData.get());
    // A target never drawn has no picture to read. One made under another device is refused too,
    // since its GL names mean nothing here; an expired device locks to null and never equals
    // device_.
    if (!gpu || !gpu->drawn || gpu->device.lock() != device_) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Uses the size of the GPU object, which is what the framebuffer being read was made with.
    out.resize(static_cast<size_t>(gpu->width) * gpu->height * 4);
    glReadPixels(0, 0, gpu->width, gpu->height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace eng::gl
