// GPU objects of the GL backend: programs, mesh buffers, textures and render targets.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MipChain.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/GlBackend.h"

namespace eng::gl {

// Turns shaders, meshes, textures and render targets into GL objects and keeps them current.
// Upload, Bind and RenderTargetOf hang a GPU object on the mesh or texture through backendData,
// and compare revisions or sizes on later calls to decide whether data must be sent again. Each
// object holds a weak link to the backend's device: once that has expired, the destructors make no
// GL calls, and an object from another device is replaced. LinkProgram builds the programs, looks
// up their uniforms and fixes the texture units that Bind's callers use.
GpuMesh::~GpuMesh() {
    if (device.expired()) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
}

// As with meshes, nothing is deleted once the device is gone, so a texture may outlive the
// backend. A plain texture has neither framebuffer nor depth buffer; only render targets own them.
GpuTexture::~GpuTexture() {
    if (device.expired()) return;
    if (texture) glDeleteTextures(1, &texture);
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (depth) glDeleteRenderbuffers(1, &depth);
}

namespace {

// Returns zero on failure, after logging the driver's message. The caller owns a shader that
// compiled and has to delete it.
GLuint Compile(GLenum stage, const std::string& source, const char* name) {
    GLuint s = glCreateShader(stage);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::string text(log);
        // Newlines become spaces so that the message stays on one log line; the buffer cuts off
        // anything beyond its size.
        std::replace(text.begin(), text.end(), '\n', ' ');
        Log::Error(std::string("the ") + name +
                   (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                   " shader does not compile: " + text);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Compiles and links one variant of a program, then stores its uniform locations in p. The shadow
// and point light switches go into the source text, so changing either means linking again. It
// ends with no program in use, so the caller must select one before setting uniforms or drawing.
bool LinkProgram(ProgramObject& p, Program which, bool gles, bool shadows, bool pointLights) {
    const char* name = ProgramName(which);
    GLuint vs = Compile(GL_VERTEX_SHADER, VertexSource(which, gles, shadows, pointLights), name);
    GLuint fs =
        Compile(GL_FRAGMENT_SHADER, FragmentSource(which, gles, shadows, pointLights), name);
    if (!vs || !fs) return false;
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // Attached shaders are only marked for deletion here and live until the program itself is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        std::string text(log);
        std::replace(text.begin(), text.end(), '\n', ' ');
        Log::Error(std::string("the ") + name + " program does not link: " + text);
        return false;
    }
    // A name the program does not use yields -1, and the setters test for that. It also tells them
    // what a program supports: a splat location, for example, makes SetMaterialUniforms bind the
    // terrain layers.
    auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    Uniforms& u = p.u;
    u.viewProjection = loc("uViewProjection");
    u.view = loc("uView");
    u.color = loc("uColor");
    u.mainTex = loc("uMainTex");
    u.mainTexST = loc("uMainTexST");
    u.emissionColor = loc("uEmissionColor");
    u.emissionMap = loc("uEmissionMap");
    u.emissionST = loc("uEmissionST");
    u.glossiness = loc("uGlossiness");
    u.cameraPosition = loc("uCameraPosition");
    u.ambient = loc("uAmbient");
    u.hasSun = loc("uHasSun");
    u.sunDirection = loc("uSunDirection");
    u.sunColor = loc("uSunColor");
    u.pointCount = loc("uPointCount");
    u.pointPosition = loc("uPointPosition");
    u.pointColor = loc("uPointColor");
    u.pointSpot = loc("uPointSpot");
    u.fogMode = loc("uFogMode");
    u.fogColor = loc("uFogColor");
    u.fogParams = loc("uFogParams");
    u.shadowOn = loc("uShadowOn");
    u.shadowFade = loc("uShadowFade");
    u.shadowBias = loc("uShadowBias");
    u.shadowKernel = loc("uShadowKernel");
    u.shadowStrength = loc("uShadowStrength");
    u.shadowMatrix = loc("uShadowMatrix");
    u.shadowMap = loc("uShadowMap");
    u.splat = loc("uSplat");
    u.layerST = loc("uLayerST");
    u.layerTint = loc("uLayerTint");
    u.inverseViewProjection = loc("uInverseViewProjection");
    u.skyTint = loc("uSkyTint");
    u.horizonColor = loc("uHorizonColor");
    u.groundColor = loc("uGroundColor");
    u.cloudColor = loc("uCloudColor");
    u.exposure = loc("uExposure");
    u.sunSize = loc("uSunSize");
    u.screen = loc("uScreen");
    u.texture = loc("uTexture");
    u.alphaFromRed = loc("uAlphaFromRed");
    for (int i = 0; i < 4; ++i)
        u.layer[static_cast<size_t>(i)] = loc(("uLayer" + std::to_string(i)).c_str());
    // Samplers keep their units for the program's life.
    glUseProgram(p.id);
    // These numbers must agree with the unit constants passed to Bind, such as kMain and kShadow.
    // Layers 0 to 3 take units 4 to 7, following the splat map on 3.
    if (u.mainTex >= 0) glUniform1i(u.mainTex, 0);
    if (u.texture >= 0) glUniform1i(u.texture, 0);
    if (u.emissionMap >= 0) glUniform1i(u.emissionMap, 1);
    if (u.shadowMap >= 0) glUniform1i(u.shadowMap, 2);
    if (u.splat >= 0) glUniform1i(u.splat, 3);
    for (int i = 0; i < 4; ++i)
        if (u.layer[static_cast<size_t>(i)] >= 0)
            glUniform1i(u.layer[static_cast<size_t>(i)], 4 + i);
    glUseProgram(0);
    return true;
}

// Returns the mesh's GPU copy, creating it on first use and sending the data again when the
// revision has moved. The mesh owns the copy through backendData, so the reference lasts until
// that is replaced. After sending data no vertex array is bound, so callers bind theirs
// afterwards.
GpuMesh& GlRenderBackend::Upload(const Mesh& mesh) {
    auto* gpu = static_cast<GpuMesh*>(mesh.backendData.get());
    if (!gpu || gpu->device.lock() != device_) {
        auto fresh = std::make_shared<GpuMesh>();
        fresh->device = device_;
        glGenVertexArrays(1, &fresh->vao);
        glGenBuffers(1, &fresh->vbo);
        glGenBuffers(1, &fresh->ibo);
        glBindVertexArray(fresh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, fresh->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh->ibo);
        // A vertex takes twelve floats, 48 bytes: position at 0, normal at 3, uv at 6 and colour
        // at 8. The packing loop below has to follow the same layout.
        const GLsizei stride = 12 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(8 * sizeof(float)));
        // The four columns of the instance matrix advance once per instance, not per vertex. Their
        // pointers are left to PointInstanceAttributes, since the offset differs from draw to
        // draw.
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(4 + c);
            glVertexAttribDivisor(4 + c, 1);
        }
        glBindVertexArray(0);
        gpu = fresh.get();
        // The mesh is const to the renderer but carries our buffers.
        const_cast<Mesh&>(mesh).backendData = fresh;
    }
    // Changing a mesh's arrays has an effect only if its revision changes too; otherwise the old
    // buffers are drawn.
    if (gpu->revision == mesh.revision()) return *gpu;
    gpu->revision = mesh.revision();
    size_t n = mesh.vertices.size();
    // scratch_ is kept between calls, so repeated uploads of dynamic meshes can reuse its memory.
    scratch_.resize(n * 12);
    for (size_t i = 0; i < n; ++i) {
        float* v = &scratch_[i * 12];
        const Vec3& p = mesh.vertices[i];
        // Normals, uvs and colours may be shorter than the vertex list; the missing ones become an
        // up normal, zero uv and white.
        Vec3 nr = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2(0);
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color(1);
        v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = nr.x, v[4] = nr.y, v[5] = nr.z;
        v[6] = uv.x, v[7] = uv.y, v[8] = c.r, v[9] = c.g, v[10] = c.b, v[11] = c.a;
    }
    std::vector<uint32_t> indices;
    gpu->ranges.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& t = mesh.GetTriangles(s);
        // All submeshes share one index buffer, and each range stores its first index and count.
        // Submeshes with 36 and 6 indices give (0, 36) and (36, 6), so the second is drawn from
        // byte 36 * 4 = 144.
        gpu->ranges.emplace_back(static_cast<uint32_t>(indices.size()),
                                 static_cast<uint32_t>(t.size()));
        indices.insert(indices.end(), t.begin(), t.end());
    }
    GLenum usage = mesh.dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // The index buffer binding belongs to the bound vertex array, so unbinding it first keeps the
    // bindings below from changing some other mesh's. This mesh's own array still names the same
    // buffers, whose storage is merely replaced.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)),
                 scratch_.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return *gpu;
}

// Binds a texture to a unit, sending its pixels first if they changed, and returns the GL name
// that was bound. A null or empty texture binds the fallback instead. Render targets take their
// own path, as their pixels live only on the GPU.
GLuint GlRenderBackend::Bind(const Texture* texture, int unit, GLuint fallback, bool ui) {
    glActiveTexture(GL_TEXTURE0 + unit);
    if (!texture || (texture->width() <= 0 || texture->height() <= 0)) {
        glBindTexture(GL_TEXTURE_2D, fallback);
        return fallback;
    }
    if (texture->isRenderTarget()) {
        GpuTexture& rt = RenderTargetOf(*texture);
        // RenderTargetOf switches to unit 0 when it has to create the target, so the wanted unit
        // is selected again.
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, rt.texture);
        return rt.texture;
    }
    auto* gpu = static_cast<GpuTexture*>(texture->backendData.get());
    if (!gpu || gpu->device.lock() != device_) {
        auto fresh = std::make_shared<GpuTexture>();
        fresh->device = device_;
        glGenTextures(1, &fresh->texture);
        gpu = fresh.get();
        const_cast<Texture*>(texture)->backendData = fresh;
    }
    glBindTexture(GL_TEXTURE_2D, gpu->texture);
    // The chain is built only for trilinear textures that ask for mipmaps; others save the work
    // and the memory.
    bool wantMips = texture->mipmaps && texture->filter == TextureFilter::Trilinear;
    if (gpu->revision != texture->revision() || gpu->width != texture->width() ||
        gpu->height != texture->height()) {
        // Rows are tightly packed, so GL must not assume padding between them.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->pixels().data());
        if (wantMips) {
            int level = 1;
            for (const MipLevel& m :
                 BuildMipChain(texture->width(), texture->height(), texture->pixels()))
                glTexImage2D(GL_TEXTURE_2D, level++, GL_RGBA8, m.width, m.height, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, m.rgba.data());
        }
        // Limiting the levels to the base one keeps a texture without a chain complete. The high
        // value lifts the limit again for a texture that has one.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, wantMips ? 1000 : 0);
        GLint wrap = texture->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        gpu->revision = texture->revision();
        gpu->width = texture->width();
        gpu->height = texture->height();
        gpu->hasMips = wantMips;
        // An impossible filter value forces the filter block below to run after an upload, because
        // the choice also depends on whether mip levels now exist. If this call is for the UI, the
        // next ordinary bind does it.
        gpu->appliedFilter = -1;
    }
    if (ui) return gpu->texture;  // the UI pass binds its own sampler
    // The quality level caps the filter; apply it when either changes.
    int filter = std::min(static_cast<int>(texture->filter), static_cast<int>(setup_.maxFilter));
    int aniso = filter == static_cast<int>(TextureFilter::Trilinear) ? setup_.anisotropy : 1;
    if (gpu->appliedFilter != filter || gpu->appliedAnisotropy != aniso) {
        GLint mag = filter == 0 ? GL_NEAREST : GL_LINEAR;
        GLint min = filter == 0 ? GL_NEAREST : GL_LINEAR;
        // A texture with mip levels keeps using them under a lower cap, only without blending
        // between levels.
        if (gpu->hasMips)
            min = filter == 2   ? GL_LINEAR_MIPMAP_LINEAR
                  : filter == 1 ? GL_LINEAR_MIPMAP_NEAREST
                                : GL_NEAREST_MIPMAP_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        if (anisotropic_)
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            std::min(static_cast<float>(aniso), maxAnisotropy_));
        gpu->appliedFilter = filter;
        gpu->appliedAnisotropy = aniso;
    }
    return gpu->texture;
}

// Returns the target's GPU objects, building them when missing, when they belong to another device
// or when the size has changed. A new size therefore loses the old picture. The texture owns the
// result through backendData.
GpuTexture& GlRenderBackend::RenderTargetOf(const Texture& texture) {
    auto* gpu = static_cast<GpuTexture*>(texture.backendData.get());
    if (gpu && gpu->device.lock() == device_ && gpu->width == texture.width() &&
        gpu->height == texture.height())
        return *gpu;
    // Bind can reach this in the middle of a pass, so the framebuffer in use is remembered and
    // bound again at the end.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    auto fresh = std::make_shared<GpuTexture>();
    fresh->device = device_;
    fresh->width = std::max(1, texture.width());
    fresh->height = std::max(1, texture.height());
    glGenTextures(1, &fresh->texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fresh->texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, fresh->width, fresh->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    // A target has a single level, so trilinear is treated as linear here.
    GLint filter = texture.filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &fresh->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, fresh->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, fresh->width, fresh->height);
    glGenFramebuffers(1, &fresh->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fresh->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fresh->texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fresh->depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render target " + texture.name() + " (" + std::to_string(fresh->width) + " x " +
                   std::to_string(fresh->height) + ") is not complete");
    // A target shows transparent black until a camera draws into it.
    glClearColor(0, 0, 0, 0);
    // Clearing obeys the scissor and write masks, so these are opened up first to reach the whole
    // target.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    gpu = fresh.get();
    const_cast<Texture&>(texture).backendData = fresh;
    return *gpu;
}

}  // namespace eng::gl
