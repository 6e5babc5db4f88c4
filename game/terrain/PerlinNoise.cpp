// Improved gradient noise with the terrain's own gradient sets; the final factors scale each
// dimension's result to about [-1, 1].
#include "game/terrain/PerlinNoise.h"

#include <cmath>
#include <utility>

#include "engine/core/Random.h"

namespace trayek {
namespace {

// Computes gradient noise by hashing the lattice corners around a point through a shuffled table,
// taking a signed slope from each hash and blending the corner values with a smooth curve. The
// constructor builds the table; after that the noise methods only read it. The fractal methods sum
// octaves of the matching noise method.
inline float Fade(float t) {
    return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f);
}

inline float Lerp(float t, float a, float b) {
    return a + t * (b - a);
}

inline float Grad1(int h, float x) {
    // The low three bits pick a slope of 1 to 8 and the next bit its sign: h = 11 gives -4x.
    const float g = static_cast<float>(1 + (h & 7)) * x;
    return (h & 8) ? -g : g;
}

inline float Grad2(int h, float x, float y) {
    // Bit 2 swaps the axes and bits 0 and 1 set the signs: h = 5 gives -y + 2x.
    const float a = (h & 4) ? y : x;
    const float b = 2.0f * ((h & 4) ? x : y);
    return ((h & 1) ? -a : a) + ((h & 2) ? -b : b);
}

inline float Grad3(int h, float x, float y, float z) {
    const float u = (h & 8) ? y : x;
    // Low four bits pick two of the three axes: h = 6 gives x - z, h = 12 gives y + x.
    const float v = (h & 15) < 4 ? y : ((h & 13) == 12 ? x : z);
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

// The lattice cell of a coordinate (wrapped to the table) and the position inside it.
struct Cell {
    int c0, c1;
    float f;
};

inline Cell CellOf(float c) {
    // Floor, not truncation, keeps negative coordinates continuous: -0.25 lies in cell 255 at
    // position 0.75, with cell 0 as its neighbour.
    const float fl = std::floor(c);
    const int ci = static_cast<int>(fl) & 255;
    return {ci, (ci + 1) & 255, c - fl};
}

}  // namespace

PerlinNoise::PerlinNoise(int seed) {
    // A generator of its own: tiles may be made on several threads at once, and the game's
    // random stream is not disturbed by authoring.
    eng::RandomGenerator random(static_cast<uint32_t>(seed));
    for (int i = 0; i < 256; ++i) perm_[static_cast<size_t>(i)] = i;
    // The order and range of these draws fix the table for a seed; changing either changes
    // existing terrain.
    for (int i = 255; i > 0; --i)
        std::swap(perm_[static_cast<size_t>(i)], perm_[static_cast<size_t>(random.Range(0, 256))]);
    // The second copy lets a hash plus a cell index, at most 255 + 255 = 510, be looked up without
    // wrapping.
    for (int i = 0; i < 256; ++i)
        perm_[static_cast<size_t>(i + 256)] = perm_[static_cast<size_t>(i)];
}

float PerlinNoise::Noise1D(float x) const {
    const Cell X = CellOf(x);
    const float n = Lerp(Fade(X.f), Grad1(perm_[static_cast<size_t>(X.c0)], X.f),
                         Grad1(perm_[static_cast<size_t>(X.c1)], X.f - 1.0f));
    return n * 0.188f;
}

float PerlinNoise::Noise2D(float x, float y) const {
    const Cell X = CellOf(x), Y = CellOf(y);
    const int* p = perm_.data();
    const int y0 = p[Y.c0], y1 = p[Y.c1];
    const float v = Fade(Y.f);
    const float a = Lerp(v, Grad2(p[y0 + X.c0], X.f, Y.f), Grad2(p[y1 + X.c0], X.f, Y.f - 1.0f));
    const float b =
        Lerp(v, Grad2(p[y0 + X.c1], X.f - 1.0f, Y.f), Grad2(p[y1 + X.c1], X.f - 1.0f, Y.f - 1.0f));
    return Lerp(Fade(X.f), a, b) * 0.507f;
}

float PerlinNoise::Noise3D(float x, float y, float z) const {
    const Cell X = CellOf(x), Y = CellOf(y), Z = CellOf(z);
    const int* p = perm_.data();
    const float w = Fade(Z.f);
    // The hash folds the last axis first: perm[perm[perm[Z] + Y] + X].
    auto corner = [&](int xi, int yi, float fx, float fy) {
        // Blends along z first; the callers then blend along y and finally x.
        const float n0 = Grad3(p[p[p[Z.c0] + yi] + xi], fx, fy, Z.f);
        const float n1 = Grad3(p[p[p[Z.c1] + yi] + xi], fx, fy, Z.f - 1.0f);
        return Lerp(w, n0, n1);
    };
    const float v = Fade(Y.f);
    const float a = Lerp(v, corner(X.c0, Y.c0, X.f, Y.f), corner(X.c0, Y.c1, X.f, Y.f - 1.0f));
    const float b =
        Lerp(v, corner(X.c1, Y.c0, X.f - 1.0f, Y.f), corner(X.c1, Y.c1, X.f - 1.0f, Y.f - 1.0f));
    return Lerp(Fade(X.f), a, b) * 0.936f;
}

float PerlinNoise::FractalNoise1D(float x, int octNum, float frq, float amp) const {
    float sum = 0.0f, scale = 1.0f;
    // Each octave doubles the detail and halves the strength, so three octaves stay within 1.75 *
    // amp. frq must not be zero; an octNum of zero or less gives 0.
    for (int k = 0; k < octNum; ++k, scale *= 2.0f) sum += Noise1D(x * scale / frq) * amp / scale;
    return sum;
}

float PerlinNoise::FractalNoise2D(float x, float y, int octNum, float frq, float amp) const {
    float sum = 0.0f, scale = 1.0f;
    for (int k = 0; k < octNum; ++k, scale *= 2.0f)
        sum += Noise2D(x * scale / frq, y * scale / frq) * amp / scale;
    return sum;
}

float PerlinNoise::FractalNoise3D(float x, float y, float z, int octNum, float frq,
                                  float amp) const {
    float sum = 0.0f, scale = 1.0f;
    for (int k = 0; k < octNum; ++k, scale *= 2.0f)
        sum += Noise3D(x * scale / frq, y * scale / frq, z * scale / frq) * amp / scale;
    return sum;
}

}  // namespace trayek
