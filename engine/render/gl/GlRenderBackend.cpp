// The GL backend's frame: programs at start, the shadow map, camera passes with sky, opaque and
// transparent items.
#include "engine/render/detail/GlBackend.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"

namespace eng {

// Draws whole frames with OpenGL, from linking the programs at start to copying the finished scene
// into the frame's framebuffer. The factory returns null when Init fails, and the half-built
// backend then cleans up in its destructor. In a frame BeginFrame comes first: it stores the
// setup, resets the counters and marks the shadow map stale; RenderShadows then fills the map,
// RenderCamera runs for a camera, and EndScene copies the scene over. Passes share one instance
// buffer, so a pass uploads its matrices before its draws.
std::unique_ptr<RenderBackend> CreateGlRenderBackend(GlBackendOptions options) {
    auto backend = std::make_unique<gl::GlRenderBackend>(std::move(options));
    if (!backend->Init()) return nullptr;
    return backend;
}

namespace gl {

// Defined in GlResources.cpp and declared here by hand, so the two signatures have to change
// together.
bool LinkProgram(ProgramObject& p, Program which, bool gles, bool shadows, bool pointLights);

namespace {

// Makes a one by one texture to bind where a material has no map. Both filters are set because
// GL's default minifying filter expects mip levels, and a texture with a single level would count
// as incomplete under it. The new texture stays bound to the active unit.
GLuint SolidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    GLuint t = 0;
    uint8_t px[4] = {r, g, b, a};
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return t;
}

// GL reports location -1 for a uniform the linked program does not use, so these helpers skip
// negative locations and callers can set values without knowing which program has them.
// Four-component vectors such as the texture ST values go through here too.
void Uniform(GLint loc, const Color& c) {
    if (loc >= 0) glUniform4f(loc, c.r, c.g, c.b, c.a);
}
void Uniform3(GLint loc, const Vec3& v) {
    if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z);
}
// The matrix is stored column by column in one block, which is the order GL reads, hence no
// transpose.
void UniformMat(GLint loc, const Mat4& m) {
    if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, &m[0][0]);
}

/// Taps along each side of the square filter of `taps` taps (1, 4 or 9).
int ShadowKernel(int taps) {
    // Counts between the steps round down: 8 taps give 2 a side, 3 taps give 1.
    return taps >= 9 ? 3 : taps >= 4 ? 2 : 1;
}

// Kinds without a case of their own fall to Unlit. Additive is one of them: it differs only in the
// blend function that DrawItems picks.
Program ProgramOf(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Standard:
            return Program::Lit;
        case ShaderKind::Terrain:
            return Program::Terrain;
        case ShaderKind::Text:
            return Program::Text;
        case ShaderKind::Skybox:
            return Program::Sky;
        default:
            return Program::Unlit;
    }
}

}  // namespace

GlRenderBackend::GlRenderBackend(GlBackendOptions options) : options_(std::move(options)) {}

GlRenderBackend::~GlRenderBackend() {
    for (auto& p : programs_)
        if (p.id) glDeleteProgram(p.id);
    for (auto& p : withPointLights_)
        if (p.id) glDeleteProgram(p.id);
    // GL ignores zero among the names to delete, so objects that were not created need no test
    // here or below.
    GLuint textures[] = {white_, black_, shadowTexture_, frameColor_};
    glDeleteTextures(4, textures);
    GLuint buffers[] = {instanceVbo_, uiVbo_, uiIbo_};
    glDeleteBuffers(3, buffers);
    glDeleteSamplers(static_cast<GLsizei>(uiSamplers_.size()), uiSamplers_.data());
    GLuint vaos[] = {emptyVao_, uiVao_};
    glDeleteVertexArrays(2, vaos);
    GLuint fbos[] = {frameFbo_, sceneFbo_, resolveFbo_, shadowFbo_};
    glDeleteFramebuffers(4, fbos);
    GLuint rbs[] = {frameDepth_, sceneColor_, sceneDepth_, resolveColor_};
    glDeleteRenderbuffers(4, rbs);
    device_.reset();  // meshes and textures freed from now on leave GL alone
}

namespace {

// The version is major times ten plus minor, so 33 stands for 3.3. The GL context must already be
// current.
int ContextVersion() {
#if defined(__EMSCRIPTEN__)
    return 30;  // WebGL 2
#else
    return epoxy_gl_version();
#endif
}

bool HasExtension(const char* name) {
#if defined(__EMSCRIPTEN__)
    // The names are compared whole, one by one, so an extension whose name merely begins with the
    // wanted one does not match.
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* ext =
            reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (ext && std::string_view(ext) == name) return true;
    }
    return false;
#else
    return epoxy_has_gl_extension(name);
#endif
}

}  // namespace

// Needs a current GL context. The version is tested before anything is created, and a program that
// fails to link ends the start with false, since the passes index programs_ without checking for
// gaps.
bool GlRenderBackend::Init() {
    int version = ContextVersion();
    // The floor depends on the flavour: version 30 passes with gles set, while 32 without it is
    // refused because desktop GL needs 33.
    if (version < 30 || (!options_.gles && version < 33)) {
        Log::Error("OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                   " is too old: the renderer needs OpenGL 3.3 or OpenGL ES 3.0");
        return false;
    }
    // Built for the default level; a first frame without shadows builds the two again. The
    // first frame has only what it needs: the programs with point lights follow after it.
    shadowCode_ = QualitySettings::levels()[3].shadows;
    // The enum value of a program is its index in programs_ and withPointLights_, so both arrays
    // must stay as long as the enum and in its order.
    for (int i = 0; i < static_cast<int>(programs_.size()); ++i)
        if (!LinkProgram(programs_[static_cast<size_t>(i)], static_cast<Program>(i), options_.gles,
                         shadowCode_, false))
            return false;
    anisotropic_ = HasExtension("GL_EXT_texture_filter_anisotropic") ||
                   HasExtension("GL_ARB_texture_filter_anisotropic");
    if (anisotropic_) glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    white_ = SolidTexture(255, 255, 255, 255);
    black_ = SolidTexture(0, 0, 0, 255);
    glGenBuffers(1, &instanceVbo_);
    // The sky is drawn without vertex data, yet a core profile still wants a vertex array bound
    // for the draw call.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    // The vertex array records the attribute layout and the index buffer binding, so both buffers
    // are bound while it is active and it is unbound only after the last attribute is described.
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    glGenSamplers(static_cast<GLsizei>(uiSamplers_.size()), uiSamplers_.data());
    for (size_t i = 0; i < uiSamplers_.size(); ++i) {
        GLuint s = uiSamplers_[i];
        // The index encodes the sampler: the first three repeat and the rest clamp, and the
        // remainder by three picks nearest, linear or trilinear. Sampler 4 therefore clamps, and 4
        // % 3 = 1 makes it linear. Code that picks a sampler has to use the same layout.
        GLint wrap = i < 3 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        int filter = static_cast<int>(i % 3);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter == 0 ? GL_NEAREST : GL_LINEAR);
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER,
                            filter == 0   ? GL_NEAREST
                            : filter == 1 ? GL_LINEAR
                                          : GL_LINEAR_MIPMAP_LINEAR);
        if (anisotropic_) glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1.0f);
    }
    Log::Info(std::string("renderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
              ", " + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

// Relinks the programs that receive shadows when the wanted shadow code differs from the built
// one; with no difference it returns at once, so calling it each frame costs nothing. shadowCode_
// changes only after the whole loop has succeeded.
bool GlRenderBackend::UseShadows(bool shadows) {
    if (shadows == shadowCode_) return true;
    for (int i = 0; i < static_cast<int>(programs_.size()); ++i) {
        Program which = static_cast<Program>(i);
        if (!ReceivesShadows(which)) continue;
        // Linking goes into a separate object, so the entry in use is replaced only by a program
        // that works.
        ProgramObject fresh;
        if (!LinkProgram(fresh, which, options_.gles, shadows, false))
            return false;  // the old one stays
        glDeleteProgram(programs_[static_cast<size_t>(i)].id);
        programs_[static_cast<size_t>(i)] = fresh;
        ProgramObject& lights = withPointLights_[static_cast<size_t>(i)];
        if (!lights.id) continue;
        glDeleteProgram(lights.id);
        lights = {};  // built again with the new shadow code when next wanted
    }
    shadowCode_ = shadows;
    return true;
}

// Fills the gaps in withPointLights_ for programs that can take point lights. Entries already
// built are skipped, so it can be called again after UseShadows has emptied some of them. A failed
// link leaves its entry empty, and ProgramFor then falls back to the plain program.
void GlRenderBackend::BuildPointLightPrograms() {
    for (int i = 0; i < static_cast<int>(programs_.size()); ++i) {
        Program which = static_cast<Program>(i);
        ProgramObject& p = withPointLights_[static_cast<size_t>(i)];
        if (!TakesPointLights(which) || p.id) continue;
        ProgramObject fresh;
        if (LinkProgram(fresh, which, options_.gles, shadowCode_, true)) p = fresh;
    }
}

// Has to run before the frame's other passes, since they read setup_, the framebuffer sizes and
// the flags reset here. The shadow code is settled first, so that point light programs built on
// the second frame already match it.
void GlRenderBackend::BeginFrame(const FrameSetup& setup) {
    setup_ = setup;
    UseShadows(setup.shadowFilterTaps > 0);
    // The second frame builds what the first could do without.
    if (++framesBegun_ == 2) BuildPointLightPrograms();
    drawCalls_ = 0;
    triangles_ = 0;
    sceneDrawn_ = false;
    // Last frame's map must not be used again: until RenderShadows runs, the camera passes draw
    // unshadowed.
    shadowValid_ = false;
    frameReady_ = false;
    EnsureFramebuffers();
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    // glClear obeys the scissor and the write masks, so whatever earlier drawing left behind is
    // undone before clearing. The second clear below relies on the same state.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, frameW_, frameH_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (useScene_) {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glViewport(0, 0, sceneW_, sceneH_);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

// Replaces the contents of the shared instance buffer, so the matrices of the previous pass are
// gone afterwards. It must run once per pass before the draws, whose firstInstance counts from the
// start of this list.
void GlRenderBackend::BindInstances(const std::vector<Mat4>& instances) {
    size_t bytes = instances.size() * sizeof(Mat4);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    if (bytes > instanceBytes_) {
        // Growing at least doubles the size, so a slowly rising instance count does not enlarge
        // the buffer every time. With 1000 bytes held, a need of 1100 allocates 2000 and a need of
        // 5000 allocates 5000.
        instanceBytes_ = std::max(bytes, instanceBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes_), nullptr,
                     GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver does not wait for the previous pass.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes_), nullptr,
                     GL_STREAM_DRAW);
    }
    // An empty list still leaves allocated storage alone and skips the copy, as there is nothing
    // to read.
    if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void GlRenderBackend::PointInstanceAttributes(uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(
            4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
            reinterpret_cast<void*>(static_cast<size_t>(firstInstance) * sizeof(Mat4) +
                                    c * sizeof(Vec4)));
}

// Draws the casters' depth from the light into the shadow texture. It has to run after BeginFrame,
// which clears shadowValid_, and before the camera passes that read the map. It leaves its own
// framebuffer and viewport bound; RenderCamera sets both again.
void GlRenderBackend::RenderShadows(const ShadowPass& pass) {
    // The texture and framebuffer are created once and kept; only a new resolution allocates
    // storage again.
    if (pass.resolution != shadowSize_) {
        if (!shadowFbo_) {
            glGenFramebuffers(1, &shadowFbo_);
            glGenTextures(1, &shadowTexture_);
        }
        glActiveTexture(GL_TEXTURE0 + kShadow);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, pass.resolution, pass.resolution, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Compare mode makes a shader lookup return the result of a depth test instead of the
        // depth, and linear filtering can then blend neighbouring results into softer edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_,
                               0);
        // The framebuffer has no colour attachment, so drawing and reading colour are switched
        // off; desktop GL may otherwise report it incomplete.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("the shadow map is not complete");
        shadowSize_ = pass.resolution;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Without culling, both sides of a caster write depth, so open or thin meshes cast shadows
    // whichever way they face the light.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more so on slopes, so that a lit surface does
    // not shadow itself through rounding. It is switched off after the loop, or it would shift
    // later passes too.
    glPolygonOffset(2.0f, 4.0f);
    const ProgramObject& p = programs_[static_cast<size_t>(Program::Shadow)];
    glUseProgram(p.id);
    UniformMat(p.u.viewProjection, pass.lightViewProjection);
    BindInstances(pass.instances);
    for (const DrawItem& item : pass.casters) {
        // Upload comes before the vertex array is bound, because sending new mesh data unbinds it.
        GpuMesh& m = Upload(*item.mesh);
        glBindVertexArray(m.vao);
        PointInstanceAttributes(item.firstInstance);
        auto [first, count] = m.ranges[static_cast<size_t>(item.subMesh)];
        // The byte offset is the first index times four, the size of a 32-bit index.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<size_t>(first) * 4),
                                static_cast<GLsizei>(item.instanceCount));
        ++drawCalls_;
        // Three indices make a triangle: 36 indices drawn for 10 instances add 120.
        triangles_ += static_cast<int64_t>(count / 3) * static_cast<int64_t>(item.instanceCount);
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowValid_ = true;
}

// A material without a shader counts as Standard. The reference points into one of the two program
// arrays, so its address identifies the program, which is what DrawItems compares. Missing point
// light programs are built here on demand, as when lights turn up in the first frame or UseShadows
// has dropped them.
ProgramObject& GlRenderBackend::ProgramFor(const Material& m, bool pointLights) {
    ShaderKind kind = m.shader() ? m.shader()->kind() : ShaderKind::Standard;
    const auto which = static_cast<size_t>(ProgramOf(kind));
    if (!pointLights || !TakesPointLights(ProgramOf(kind))) return programs_[which];
    if (!withPointLights_[which].id) BuildPointLightPrograms();
    // A program that failed to build leaves the pass lit by the sun alone.
    return withPointLights_[which].id ? withPointLights_[which] : programs_[which];
}

// Writes the values shared by a pass's draws into the program in use. A program keeps its uniforms
// between passes, so switches such as the light count, fog mode and shadow flag are written even
// when they are zero; otherwise the last camera's values would linger.
void GlRenderBackend::SetPassUniforms(const ProgramObject& p, const CameraPass& pass) {
    const Uniforms& u = p.u;
    UniformMat(u.viewProjection, pass.projection * pass.view);
    UniformMat(u.view, pass.view);
    Uniform3(u.cameraPosition, pass.position);
    Uniform3(u.ambient, Vec3(pass.lighting.ambient));
    if (u.hasSun >= 0) glUniform1i(u.hasSun, pass.lighting.hasSun ? 1 : 0);
    Uniform3(u.sunDirection, pass.lighting.sunDirection);
    Uniform3(u.sunColor, Vec3(pass.lighting.sunColor) * pass.lighting.sunIntensity);
    // Lights past the limit are dropped in list order, which also keeps the loop inside the fixed
    // arrays below.
    int n = std::min(static_cast<int>(pass.lighting.points.size()), LightingData::kMaxPointLights);
    if (u.pointCount >= 0) glUniform1i(u.pointCount, n);
    if (n > 0 && u.pointPosition >= 0) {
        Vec4 pos[LightingData::kMaxPointLights];
        Vec3 col[LightingData::kMaxPointLights];
        Vec4 spot[LightingData::kMaxPointLights];
        for (int i = 0; i < n; ++i) {
            const auto& l = pass.lighting.points[static_cast<size_t>(i)];
            // Spare fourth components carry the range and the spot cosine, so a light fits in two
            // Vec4 and one Vec3.
            pos[i] = Vec4(l.position, l.range);
            col[i] = Vec3(l.color) * l.intensity;
            spot[i] = Vec4(l.direction, l.spotCos);
        }
        glUniform4fv(u.pointPosition, n, &pos[0].x);
        glUniform3fv(u.pointColor, n, &col[0].x);
        if (u.pointSpot >= 0) glUniform4fv(u.pointSpot, n, &spot[0].x);
    }
    // The shader gets fog as a number: 0 off, 1 linear, 2 exponential, 3 for any other mode.
    int fog = !pass.fog.enabled                       ? 0
              : pass.fog.mode == FogMode::Linear      ? 1
              : pass.fog.mode == FogMode::Exponential ? 2
                                                      : 3;
    if (u.fogMode >= 0) glUniform1i(u.fogMode, fog);
    Uniform3(u.fogColor, Vec3(pass.fog.color));
    Uniform3(u.fogParams, Vec3(pass.fog.density, pass.fog.start, pass.fog.end));
    // Programs built without the shadow code leave the pass unshadowed.
    bool shadows = pass.shadow.enabled && shadowValid_ && shadowCode_;
    if (u.shadowOn >= 0) glUniform1i(u.shadowOn, shadows ? 1 : 0);
    const ShadowData& sd = pass.shadow;
    if (u.shadowKernel >= 0) glUniform1i(u.shadowKernel, ShadowKernel(sd.filterTaps));
    // The width of the fade is sent as its inverse: a fade from 40 to 50 gives (40, 0.1). The
    // lower limit of 0.001 prevents a division by zero when start and end coincide.
    if (u.shadowFade >= 0)
        glUniform2f(u.shadowFade, sd.fadeStart, 1.0f / std::max(sd.fadeEnd - sd.fadeStart, 1e-3f));
    // The depth bias is divided by the depth range, turning a distance into a share of the map's
    // depth: 0.05 over 100 becomes 0.0005.
    if (u.shadowBias >= 0)
        glUniform2f(u.shadowBias, sd.normalOffset, sd.depthBias / std::max(sd.depthRange, 1e-3f));
    if (u.shadowStrength >= 0) glUniform1f(u.shadowStrength, pass.shadow.strength);
    UniformMat(u.shadowMatrix, pass.shadow.lightViewProjection);
}

// Expects the program in use and SetPassUniforms already done, since it overrides the pass's
// shadow flag for this item. Maps that are missing fall back to the white texture, which samples
// as one in every channel.
void GlRenderBackend::SetMaterialUniforms(const ProgramObject& p, const Material& m,
                                          const DrawItem& item, const CameraPass& pass) {
    const Uniforms& u = p.u;
    Uniform(u.color, m.GetColor("_Color"));
    Vec4 st = m.HasProperty("_MainTex_ST") ? m.GetVector("_MainTex_ST") : Vec4(1, 1, 0, 0);
    Uniform(u.mainTexST, st);
    Bind(m.GetTexture("_MainTex").get(), kMain, white_);
    if (u.emissionColor >= 0) {
        Uniform(u.emissionColor, m.GetColor("_EmissionColor"));
        Vec4 est =
            m.HasProperty("_EmissionMap_ST") ? m.GetVector("_EmissionMap_ST") : Vec4(1, 1, 0, 0);
        Uniform(u.emissionST, est);
        Bind(m.GetTexture("_EmissionMap").get(), kEmission, white_);
    }
    if (u.glossiness >= 0) glUniform1f(u.glossiness, m.GetFloat("_Glossiness"));
    // Only a program that uses the splat map has this location, so other materials skip the four
    // layers and the string building for their property names.
    if (u.splat >= 0) {
        Bind(m.GetTexture("_Splat").get(), kSplat, white_);
        Vec4 layerST[4];
        Color tint[4];
        for (int i = 0; i < 4; ++i) {
            std::string key = "_Layer" + std::to_string(i);
            Bind(m.GetTexture(key).get(), kLayer0 + i, white_);
            layerST[i] = m.HasProperty(key + "_ST") ? m.GetVector(key + "_ST") : Vec4(1, 1, 0, 0);
            tint[i] = m.HasProperty("_LayerTint" + std::to_string(i))
                          ? m.GetColor("_LayerTint" + std::to_string(i))
                          : Color(1);
        }
        glUniform4fv(u.layerST, 4, &layerST[0].x);
        glUniform4fv(u.layerTint, 4, &tint[0].x);
    }
    // The flag depends on the item as well as the pass, which is why DrawItems calls this again
    // when receiveShadows changes under the same material.
    if (u.shadowOn >= 0)
        glUniform1i(
            u.shadowOn,
            pass.shadow.enabled && shadowValid_ && shadowCode_ && item.receiveShadows ? 1 : 0);
    // Transparent cloud layers carry their day tint apart from the base colour.
    if (m.HasProperty("_CloudColor") && u.color >= 0)
        Uniform(u.color, m.GetColor("_Color") * m.GetColor("_CloudColor"));
}

// Draws items [begin, end) in the order given, setting program and material state only when it
// changes. RenderCamera must have bound the target and called BindInstances first. Blending and
// depth writes are the caller's job; the transparent flag only selects the blend function.
void GlRenderBackend::DrawItems(const CameraPass& pass, size_t begin, size_t end,
                                bool transparent) {
    const ProgramObject* current = nullptr;
    const Material* material = nullptr;
    const bool pointLights = !pass.lighting.points.empty();
    for (size_t i = begin; i < end; ++i) {
        const DrawItem& item = pass.items[i];
        const Material& m = *item.material;
        ProgramObject& p = ProgramFor(m, pointLights);
        if (&p != current) {
            glUseProgram(p.id);
            SetPassUniforms(p, pass);
            current = &p;
            // A new program has none of this material's uniforms, so forgetting the material
            // forces them to be written.
            material = nullptr;
        }
        // The first item compares with itself here, which is harmless because a null material
        // already forces the call.
        if (&m != material ||
            item.receiveShadows != pass.items[i > begin ? i - 1 : i].receiveShadows) {
            SetMaterialUniforms(p, m, item, pass);
            material = &m;
        }
        if (m.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        if (transparent) {
            bool additive = m.shader() && m.shader()->kind() == ShaderKind::Additive;
            glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        }
        // Upload may leave other buffers and no vertex array bound, so the vertex array and the
        // instance pointers are set after it.
        GpuMesh& gm = Upload(*item.mesh);
        // A submesh index beyond the mesh's ranges is skipped rather than drawn.
        if (static_cast<size_t>(item.subMesh) >= gm.ranges.size()) continue;
        glBindVertexArray(gm.vao);
        PointInstanceAttributes(item.firstInstance);
        auto [first, count] = gm.ranges[static_cast<size_t>(item.subMesh)];
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<size_t>(first) * 4),
                                static_cast<GLsizei>(item.instanceCount));
        ++drawCalls_;
        triangles_ += static_cast<int64_t>(count / 3) * static_cast<int64_t>(item.instanceCount);
    }
    glBindVertexArray(0);
}

// Draws the sky between the opaque and transparent items: the depth test drops pixels already
// covered, and transparent items can still blend over it. Most colours missing from the material
// fall back to _Color, while a missing cloud colour becomes zero.
void GlRenderBackend::DrawSky(const CameraPass& pass) {
    const Material& m = *pass.sky;
    const ProgramObject& p = programs_[static_cast<size_t>(Program::Sky)];
    glUseProgram(p.id);
    const Uniforms& u = p.u;
    // The inverse leads from clip space back to the world, so a view direction can be found for a
    // point on the screen.
    UniformMat(u.inverseViewProjection, glm::inverse(pass.projection * pass.view));
    Uniform3(u.cameraPosition, pass.position);
    Uniform(u.skyTint, m.HasProperty("_SkyTint") ? m.GetColor("_SkyTint") : m.GetColor("_Color"));
    Uniform(u.horizonColor,
            m.HasProperty("_HorizonColor") ? m.GetColor("_HorizonColor") : m.GetColor("_Color"));
    Uniform(u.groundColor,
            m.HasProperty("_GroundColor") ? m.GetColor("_GroundColor") : m.GetColor("_Color"));
    Uniform(u.cloudColor, m.HasProperty("_CloudColor") ? m.GetColor("_CloudColor") : Color(0));
    if (u.exposure >= 0)
        glUniform1f(u.exposure, m.HasProperty("_Exposure") ? m.GetFloat("_Exposure") : 1.0f);
    if (u.sunSize >= 0)
        glUniform1f(u.sunSize, m.HasProperty("_SunSize") ? m.GetFloat("_SunSize") : 0.04f);
    if (u.hasSun >= 0) glUniform1i(u.hasSun, pass.lighting.hasSun ? 1 : 0);
    Uniform3(u.sunDirection, pass.lighting.sunDirection);
    Uniform3(u.sunColor, Vec3(pass.lighting.sunColor) * pass.lighting.sunIntensity);
    glDisable(GL_CULL_FACE);
    // The sky must not write depth, and LEQUAL lets it pass where its depth equals the cleared
    // value, which LESS would reject. Both are restored below for the transparent items.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    ++drawCalls_;
    ++triangles_;  // one triangle over the screen
}

// Runs one camera: choose the framebuffer, clear its rectangle, then draw opaque items, sky and
// transparent items. pass.items must hold the opaque items first, opaqueCount of them. A pass into
// a texture leaves sceneDrawn_ alone, as it adds nothing to the visible frame.
void GlRenderBackend::RenderCamera(const CameraPass& pass) {
    PixelRect vp = pass.viewport;
    if (pass.target) {
        GpuTexture& rt = RenderTargetOf(*pass.target);
        glBindFramebuffer(GL_FRAMEBUFFER, rt.fbo);
        rt.drawn = true;
    } else if (useScene_) {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        float sx = static_cast<float>(sceneW_) / frameW_,
              sy = static_cast<float>(sceneH_) / frameH_;
        // The viewport comes in frame pixels and is scaled to the scene's size. At half size, x =
        // 101 becomes 50 and a width of 301 becomes 151; the minimum of one keeps a tiny viewport
        // from vanishing.
        vp = {static_cast<int>(vp.x * sx), static_cast<int>(vp.y * sy),
              std::max(1, static_cast<int>(vp.width * sx + 0.5f)),
              std::max(1, static_cast<int>(vp.height * sy + 0.5f))};
        sceneDrawn_ = true;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
        sceneDrawn_ = true;
    }
    glViewport(vp.x, vp.y, vp.width, vp.height);
    // A viewport does not limit glClear but a scissor does, so this keeps a camera from clearing
    // outside its own rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (pass.clear) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b,
                         pass.clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    // Clockwise fronts; a mirrored projection turns every triangle around.
    glFrontFace(pass.invertCulling ? GL_CCW : GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    if (shadowValid_) {
        glActiveTexture(GL_TEXTURE0 + kShadow);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    }
    BindInstances(pass.instances);
    DrawItems(pass, 0, pass.opaqueCount, false);
    if (pass.sky) DrawSky(pass);

    glEnable(GL_BLEND);
    // Transparent items are still tested against opaque depth but do not write their own, so one
    // does not hide another drawn after it.
    glDepthMask(GL_FALSE);
    DrawItems(pass, pass.opaqueCount, pass.items.size(), true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glFrontFace(GL_CW);
}

// Brings the scene into the frame's framebuffer and leaves that bound for later drawing. Without a
// separate scene the cameras have already drawn there, and only the binding and the flag remain.
void GlRenderBackend::EndScene() {
    if (useScene_) {
        GLuint source = sceneFbo_;
        // GL cannot resolve samples and scale in a single blit, so a multisampled scene of another
        // size is first resolved at its own size. With equal sizes the blit below resolves
        // directly.
        if (sceneSamples_ > 1 && (sceneW_ != frameW_ || sceneH_ != frameH_)) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
            glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, sceneW_, sceneH_, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            source = resolveFbo_;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameFbo_);
        glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, frameW_, frameH_, GL_COLOR_BUFFER_BIT,
                          sceneW_ == frameW_ && sceneH_ == frameH_ ? GL_NEAREST : GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    frameReady_ = true;
}

}  // namespace gl
}  // namespace eng
