// The backend's shaders. Desktop GLSL 3.30 accepts the precision qualifiers ES needs, and both
// know explicit attribute and output locations, so one body serves both.
#include "engine/render/detail/GlShaderSources.h"

namespace eng::gl {

namespace {

// Builds the full GLSL text of each program by putting a generated header in front of a fixed
// body. VertexSource and FragmentSource choose the body by Program value, and Header writes the
// version, the precision and the defines that the mesh fragment body tests. The bodies carry no
// version line of their own, so none of them compiles alone. Lit, Unlit, Terrain and Text share
// one vertex and fragment pair and differ only in defines, while Sky and Copy share the
// full-screen triangle. Outputs and inputs are matched by name, so a varying has to be renamed in
// both bodies of a pair.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
uniform mat4 uView;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vViewDepth;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(transpose(inverse(mat3(aModel))) * aNormal);
    vUv = aUv;
    vColor = aColor;
    vViewDepth = -(uView * world).z;
    gl_Position = uViewProjection * world;
}
)";

// Light is summed first, then multiplied by albedo, and specular is added on top; fog comes last
// and leaves alpha alone. Point light falloff is squared: at distance 5 with range 10 it is (1 -
// 0.25) squared, about 0.56, and it reaches 0 at the range. The shadow taps are centred on the
// pixel: a kernel of 3 starts at -1 and taps at -1, 0 and 1 texels, a kernel of 2 at -0.5 and 0.5.
// Points outside the shadow map count as lit, and the fade brings the factor back to 1 with
// distance.
const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vViewDepth;
out vec4 fragColor;

uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec4 uMainTexST;
uniform vec4 uEmissionColor;
uniform sampler2D uEmissionMap;
uniform vec4 uEmissionST;
uniform float uGlossiness;

uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform int uHasSun;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec4 uPointPosition[8];  // xyz position, w range
uniform vec3 uPointColor[8];     // colour times intensity
uniform vec4 uPointSpot[8];      // xyz the way a spot shines, w cos of half its cone (< -1: all round)

uniform int uFogMode;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // density, start, end

uniform int uShadowOn;
uniform float uShadowStrength;
uniform vec2 uShadowFade;    // distance where the fade starts, 1 / its length
uniform vec2 uShadowBias;    // metres along the normal, map depth towards the sun
uniform mat4 uShadowMatrix;
uniform highp sampler2DShadow uShadowMap;

#ifdef TERRAIN
uniform sampler2D uSplat;
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform sampler2D uLayer3;
uniform vec4 uLayerST[4];
uniform vec4 uLayerTint[4];
#endif

// SHADOWS (0 or 1) is fixed when the program is built: a software renderer runs both sides of
// every branch, so shadow code that is merely switched off would still be paid for by every
// pixel. The filter's width is a uniform instead: such a renderer leaves a loop as soon as no
// pixel goes on, so a loop counted by a uniform costs only the taps asked for, and one program
// serves every filter.
uniform int uShadowKernel;  // taps along each side of the filter: 1, 2 or 3
float ShadowFactor(vec3 world, vec3 normal) {
#if SHADOWS == 0
    return 1.0;
#else
    if (uShadowOn == 0) return 1.0;
    float fade = clamp((vViewDepth - uShadowFade.x) * uShadowFade.y, 0.0, 1.0);
    vec4 p = uShadowMatrix * vec4(world + normal * uShadowBias.x, 1.0);
    vec3 s = p.xyz / p.w * 0.5 + 0.5;
    if (s.x <= 0.0 || s.y <= 0.0 || s.x >= 1.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    float z = s.z - uShadowBias.y;
    // Each tap already compares and blends the 2 x 2 texels around it; taps a whole texel apart
    // make a tent over 3 x 3 texels (2 x 2 taps) or 4 x 4 (3 x 3 taps).
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float first = -0.5 * float(uShadowKernel - 1);
    float lit = 0.0;
    for (int y = 0; y < uShadowKernel; ++y)
        for (int x = 0; x < uShadowKernel; ++x)
            lit += texture(uShadowMap, vec3(s.xy + (vec2(float(x), float(y)) + first) * texel, z));
    lit /= float(uShadowKernel * uShadowKernel);
    return mix(1.0, lit, uShadowStrength * (1.0 - fade));
#endif
}

vec3 Fog(vec3 color) {
    if (uFogMode == 0) return color;
    float d = vViewDepth;
    float f;
    if (uFogMode == 1) f = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 0.001), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParams.x * d);
    else f = exp(-(uFogParams.x * d) * (uFogParams.x * d));
    return mix(uFogColor, color, f);
}

void main() {
#if defined(TERRAIN)
    vec4 w = texture(uSplat, vUv);
    float total = max(w.r + w.g + w.b + w.a, 0.0001);
    vec4 albedo = (texture(uLayer0, vUv * uLayerST[0].xy) * uLayerTint[0] * w.r +
                   texture(uLayer1, vUv * uLayerST[1].xy) * uLayerTint[1] * w.g +
                   texture(uLayer2, vUv * uLayerST[2].xy) * uLayerTint[2] * w.b +
                   texture(uLayer3, vUv * uLayerST[3].xy) * uLayerTint[3] * w.a) / total;
    albedo.a = 1.0;
    albedo *= uColor;
#elif defined(TEXT)
    float coverage = texture(uMainTex, vUv).r;
    vec4 albedo = vec4(vColor.rgb * uColor.rgb, coverage * vColor.a * uColor.a);
    if (albedo.a < 0.02) discard;
#else
    vec4 albedo = texture(uMainTex, vUv * uMainTexST.xy + uMainTexST.zw) * uColor * vColor;
#endif

#if defined(LIT) || defined(TERRAIN)
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = uAmbient;
    vec3 specular = vec3(0.0);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    if (uHasSun != 0) {
        vec3 l = -normalize(uSunDirection);
        float ndl = max(dot(n, l), 0.0);
        float shadow = ndl > 0.0 ? ShadowFactor(vWorld, n) : 1.0;
        light += uSunColor * ndl * shadow;
        vec3 h = normalize(l + toEye);
        specular += uSunColor * pow(max(dot(n, h), 0.0), 8.0 + uGlossiness * 120.0) * uGlossiness * 0.5 * shadow * step(0.0, ndl);
    }
#if POINT_LIGHTS
    // Counted by the uniform (at most 8): a loop of a fixed count with a break would be unrolled
    // eight times over, and the software renderer takes most of a second to build that. Passes
    // without point lights use a program without the loop: that renderer runs a loop's body at
    // least once, for every pixel, even when the count is 0.
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPosition[i].xyz - vWorld;
        float dist = length(d);
        float range = uPointPosition[i].w;
        float att = clamp(1.0 - (dist * dist) / (range * range), 0.0, 1.0);
        att *= att;
        if (uPointSpot[i].w >= -1.0) {
            // Soft edge over the outer quarter of the cone.
            float c = dot(-d / max(dist, 0.0001), uPointSpot[i].xyz);
            att *= smoothstep(uPointSpot[i].w, mix(uPointSpot[i].w, 1.0, 0.25), c);
        }
        light += uPointColor[i] * max(dot(n, d / max(dist, 0.0001)), 0.0) * att;
    }
#endif
    vec3 color = albedo.rgb * light + specular;
#ifdef LIT
    color += uEmissionColor.rgb * texture(uEmissionMap, vUv * uEmissionST.xy + uEmissionST.zw).rgb;
#endif
#else
    vec3 color = albedo.rgb;
#endif
    fragColor = vec4(Fog(color), albedo.a);
}
)";

// Also the copy's: one triangle over the screen.
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle that covers the screen, at the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Each pixel's far-plane point is taken back to world space, and the camera position is subtracted
// to get the view direction, so uCameraPosition must belong to the same camera as the inverse
// matrix. Below the horizon the ground colour is reached in full at dir.y = -1/6. Clouds start
// above 0.02, and the added 0.15 keeps their coordinates from growing without bound near the
// horizon. The three noise weights add up to 1, so the cloud thresholds 0.5 and 0.8 apply to a
// value between 0 and 1. With uSunSize 1 the disc's edge runs from cosine 0.95 to 0.96.
const char* kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec4 uSkyTint;
uniform vec4 uHorizonColor;
uniform vec4 uGroundColor;
uniform vec4 uCloudColor;
uniform float uExposure;
uniform float uSunSize;
uniform int uHasSun;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float up = dir.y;
    vec3 sky = up >= 0.0 ? mix(uHorizonColor.rgb, uSkyTint.rgb, pow(up, 0.45))
                         : mix(uHorizonColor.rgb, uGroundColor.rgb, clamp(-up * 6.0, 0.0, 1.0));
    if (up > 0.02) {
        vec2 p = dir.xz / (up + 0.15) * 2.0;
        float c = Noise(p) * 0.6 + Noise(p * 2.3) * 0.3 + Noise(p * 5.1) * 0.1;
        float cover = smoothstep(0.5, 0.8, c) * clamp(up * 4.0, 0.0, 1.0) * uCloudColor.a;
        sky = mix(sky, uCloudColor.rgb, cover);
    }
    if (uHasSun != 0) {
        float d = dot(dir, -normalize(uSunDirection));
        float disc = smoothstep(1.0 - uSunSize * 0.05, 1.0 - uSunSize * 0.04, d);
        sky += uSunColor * (disc + pow(max(d, 0.0), 64.0) * 0.25);
    }
    fragColor = vec4(sky * uExposure, 1.0);
}
)";

// Attribute locations 0 and 4 agree with kMeshVertex, so one vertex layout fits both. The mat4
// takes four locations, 4 to 7, which must stay free of other attributes.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0); }
)";

// Only the depth from rasterising matters to a shadow map; the colour is a constant. No texture is
// read and nothing is discarded, so a caster with see-through texels still throws a solid shadow.
const char* kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Positions are in the units of uScreen, with the origin at the lower left of clip space: on a
// screen 1280 wide, x = 320 becomes 320 / 1280 * 2 - 1 = -0.5. There is no flip of y here, so
// larger y is higher up. Neither part of uScreen may be 0.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With uAlphaFromRed set, the texture's red channel is read as coverage and the colour comes from
// the vertex alone; a single-channel texture would otherwise tint everything red. With it clear,
// texture and vertex colour are multiplied, alpha included.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform int uAlphaFromRed;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = uAlphaFromRed != 0 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// The finished frame onto the window, texel for texel. A program of our own rather than a
// framebuffer blit: the driver's shader cache keeps ours between runs, while a software
// renderer builds its blit shaders afresh at every start.
const char* kCopyFragment = R"(
out vec4 fragColor;
uniform sampler2D uTexture;
void main() { fragColor = texelFetch(uTexture, ivec2(gl_FragCoord.xy), 0); }
)";

// The order of the pieces matters: GLSL wants the version line before everything else, and the
// defines must precede the body that tests them.
std::string Header(Program p, bool gles, bool shadows, bool pointLights) {
    std::string s = gles ? "#version 300 es\n" : "#version 330 core\n";
    // ES fragment shaders have no default precision for float, so the bare float declarations in
    // the bodies would not compile there without this.
    s += "precision highp float;\nprecision highp int;\n";
    // SHADOWS and POINT_LIGHTS are written out as 0 or 1 in every case because the body tests
    // their value with #if. LIT, TERRAIN and TEXT are tested for being defined, so defining one of
    // those as 0 would switch it on.
    s += shadows ? "#define SHADOWS 1\n" : "#define SHADOWS 0\n";
    s += pointLights ? "#define POINT_LIGHTS 1\n" : "#define POINT_LIGHTS 0\n";
    switch (p) {
        case Program::Lit:
            // Besides the lighting, LIT adds the emission map, which Terrain does not have.
            s += "#define LIT\n";
            break;
        case Program::Terrain:
            // Terrain blends four layers by the splat map's channels and divides by their sum, so
            // weights of 0.5 and 0.5 give the same result as 1 and 1. The sum is held at 0.0001 or
            // more to avoid dividing by 0 where the splat map is empty.
            s += "#define TERRAIN\n";
            break;
        case Program::Text:
            // Text takes its coverage from the red channel and discards pixels with alpha under
            // 0.02, so the empty parts of a glyph's quad write no depth either.
            s += "#define TEXT\n";
            break;
        // Unlit gets no define and falls to the #else branches: texture times uColor times vertex
        // colour, with fog but no light. The remaining programs have bodies that test none of
        // these names.
        default:
            break;
    }
    return s;
}

}  // namespace

// Both stages of a program need the same gles value, since GL does not link an ES shader with a
// desktop one. The two feature flags change only the header here, as no vertex body tests them.
std::string VertexSource(Program p, bool gles, bool shadows, bool pointLights) {
    switch (p) {
        // This body has no attributes and works from gl_VertexID, so the draw must supply exactly
        // the ids 0, 1 and 2. They give the corners (-1, -1), (3, -1) and (-1, 3), a triangle
        // whose overhang is clipped away and which has no diagonal seam across the screen.
        case Program::Sky:
        case Program::Copy:
            return Header(p, gles, shadows, pointLights) + kSkyVertex;
        case Program::Shadow:
            return Header(p, gles, shadows, pointLights) + kShadowVertex;
        case Program::Ui:
            return Header(p, gles, shadows, pointLights) + kUiVertex;
        // The programs left over draw meshes; a new Program value lands here too until it gets a
        // case of its own.
        default:
            return Header(p, gles, shadows, pointLights) + kMeshVertex;
    }
}

std::string FragmentSource(Program p, bool gles, bool shadows, bool pointLights) {
    switch (p) {
        case Program::Sky:
            return Header(p, gles, shadows, pointLights) + kSkyFragment;
        case Program::Shadow:
            return Header(p, gles, shadows, pointLights) + kShadowFragment;
        case Program::Ui:
            return Header(p, gles, shadows, pointLights) + kUiFragment;
        // The copy reads the texel with the same whole coordinates as the pixel: the pixel centre
        // 0.5 is cut to texel 0. There is no scaling, so source and target must match in size and
        // origin.
        case Program::Copy:
            return Header(p, gles, shadows, pointLights) + kCopyFragment;
        default:
            return Header(p, gles, shadows, pointLights) + kMeshFragment;
    }
}

// Only the LIT and TERRAIN branches of the mesh body call ShadowFactor. For other programs the
// shadows flag changes the text but not the picture, so this must be kept in step with those #if
// lines.
bool ReceivesShadows(Program p) {
    return p == Program::Lit || p == Program::Terrain;
}

// The point light loop sits inside the same LIT or TERRAIN block, so the answer has to follow that
// condition.
bool TakesPointLights(Program p) {
    return p == Program::Lit || p == Program::Terrain;
}

const char* ProgramName(Program p) {
    switch (p) {
        case Program::Lit:
            return "lit";
        case Program::Unlit:
            return "unlit";
        case Program::Terrain:
            return "terrain";
        case Program::Text:
            return "text";
        case Program::Sky:
            return "sky";
        case Program::Shadow:
            return "shadow";
        case Program::Ui:
            return "ui";
        case Program::Copy:
            return "copy";
        // Count is listed instead of a default, which lets a compiler that checks switches over
        // enums point out a program without a name.
        case Program::Count:
            break;
    }
    return "?";
}

}  // namespace eng::gl
