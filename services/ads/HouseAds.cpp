// Four house adverts for the game's own content, in turn.
#include "services/ads/HouseAds.h"

#include <array>
#include <cmath>

#include "engine/render/Texture.h"

namespace svc {
namespace {

// Supplies the adverts' texts and colours and paints their small pictures in code. The list is
// built on first use and kept for the whole run, so the references that At returns stay valid. The
// two painting functions choose a colour for each pixel and return a new texture on every call.
const std::array<HouseAd, 4>& List() {
    static const std::array<HouseAd, 4> ads = {{
        {"Bus Tingkat Baru!",
         "Dua lantai, lampu strobo, klakson telolet. Sudah ada di garasi.",
         "Lihat Garasi",
         {0.08f, 0.16f, 0.32f, 1.0f},
         {0.98f, 0.74f, 0.13f, 1.0f}},
        {"Jalur Pantai Terbuka",
         "Naik kapal feri dan antar penumpang sampai kota terakhir.",
         "Main Sekarang",
         {0.04f, 0.30f, 0.36f, 1.0f},
         {0.20f, 0.80f, 0.70f, 1.0f}},
        {"Koin Dobel Akhir Pekan",
         "Ongkos tiga kali lipat untuk setiap perjalanan yang selesai.",
         "Ambil Koin",
         {0.30f, 0.10f, 0.10f, 1.0f},
         {0.95f, 0.45f, 0.20f, 1.0f}},
        {"Atur Suspensi Anginmu",
         "Camber dan tinggi bus, disimpan untuk setiap bus.",
         "Coba Sekarang",
         {0.14f, 0.14f, 0.18f, 1.0f},
         {0.55f, 0.75f, 1.00f, 1.0f}},
    }};
    return ads;
}

// Both edges count as inside, so 8 to 56 covers 49 pixels.
bool Inside(float x, float y, float x0, float y0, float x1, float y1) {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

}  // namespace

int HouseAds::count() {
    return static_cast<int>(List().size());
}

const HouseAd& HouseAds::At(int index) {
    int n = count();
    // Wraps any index into the list, negative ones too: with 4 adverts, 5 gives 1, and -1 leaves a
    // remainder of -1, which becomes 3.
    return List()[static_cast<size_t>(((index % n) + n) % n)];
}

std::shared_ptr<eng::Texture> HouseAds::Icon(const HouseAd& ad) {
    constexpr int kSide = 64;
    auto t = std::make_shared<eng::Texture>(kSide, kSide);
    const eng::Color body(1.0f, 1.0f, 1.0f, 1.0f), glass(0.15f, 0.2f, 0.28f, 1.0f);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            float fx = static_cast<float>(x), fy = static_cast<float>(y);
            eng::Color c = ad.accent;
            // Later tests paint over earlier ones, so the windows must follow the body and the
            // wheels come last to cover its edge.
            if (Inside(fx, fy, 8, 20, 56, 46)) c = body;    // the bus
            if (Inside(fx, fy, 12, 34, 52, 42)) c = glass;  // its windows
            // Distance to the nearer wheel centre, at (18, 18) or (46, 18). Pixel (23, 18) is 5
            // away and belongs to the wheel; (24, 18) is exactly 6 away and does not.
            float wheel = std::min(std::hypot(fx - 18, fy - 18), std::hypot(fx - 46, fy - 18));
            if (wheel < 6.0f) c = glass;  // its wheels
            t->SetPixel(x, y, c);
        }
    // Called once after the last pixel rather than for each one.
    t->MarkChanged();
    return t;
}

std::shared_ptr<eng::Texture> HouseAds::AdChoicesLogo() {
    constexpr int kSide = 16;
    auto t = std::make_shared<eng::Texture>(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Each row is one pixel shorter than the one before: row 10 spans x 2 to 7 and row 15
            // only x 2.
            bool triangle = x >= 2 && x <= 2 + (kSide - 1 - y) && y >= 1;
            // Skipping row 8 splits the stroke into a long part, rows 3 to 7, and a short one,
            // rows 9 and 10.
            bool stroke = x >= 5 && x <= 6 && y >= 3 && y <= 10 && y != 8;
            eng::Color c =
                triangle ? eng::Color(0.0f, 0.6f, 0.85f, 1.0f) : eng::Color(0.0f, 0.0f, 0.0f, 0.0f);
            if (stroke) c = eng::Color(1.0f);
            t->SetPixel(x, y, c);
        }
    t->MarkChanged();
    return t;
}

}  // namespace svc
