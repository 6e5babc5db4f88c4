// xoshiro128** seeded through splitmix32, so that small seeds still give well-mixed states.
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace eng {
namespace {
uint32_t SplitMix(uint32_t& x) {
    uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}
// k must lie in 1..31: with 0 the right shift would be by 32, which is undefined.
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void RandomGenerator::Seed(uint32_t seed) {
    uint32_t x = seed;
    // SplitMix advances x on each call and maps different x to different results, so at most one
    // of the four words can be zero. An all-zero state would produce zeros forever.
    for (auto& s : s_) s = SplitMix(x);
}

uint32_t RandomGenerator::NextU32() {
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Scales the 32-bit draw to the span and keeps the high half: for Range(0, 10) a draw of 2^31
    // gives 5. The 64-bit types keep the span right even from INT_MIN to INT_MAX.
    return static_cast<int>(min + static_cast<int64_t>((uint64_t(NextU32()) * span) >> 32));
}

float RandomGenerator::Value() {
    // The top 24 bits give 0..16777215, each exact in a float, so both 0 and 1 can come out.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float min, float max) {
    return min + (max - min) * Value();
}

Vec3 RandomGenerator::InsideUnitSphere() {
    // Draws from the enclosing cube until a point falls inside: (0.9, 0.9, 0) has squared length
    // 1.62 and is drawn again. The number of draws used therefore varies.
    for (;;) {
        Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec2 RandomGenerator::InsideUnitCircle() {
    for (;;) {
        Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

int Random::Range(int min, int max) {
    return Engine::Current().random().Range(min, max);
}
float Random::Range(float min, float max) {
    return Engine::Current().random().Range(min, max);
}
float Random::value() {
    return Engine::Current().random().Value();
}
Vec3 Random::insideUnitSphere() {
    return Engine::Current().random().InsideUnitSphere();
}
Vec2 Random::insideUnitCircle() {
    return Engine::Current().random().InsideUnitCircle();
}
void Random::InitState(uint32_t seed) {
    Engine::Current().random().Seed(seed);
}

}  // namespace eng
