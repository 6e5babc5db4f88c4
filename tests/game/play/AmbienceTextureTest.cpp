// The cloud texture is made once by the content builder and read back at start as it was made;
// a missing or damaged file is made again with one warning, never used.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "content/play/AmbienceAssets.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace trayek::content {
namespace {

// Each call registers the ambience assets in a library of its own and takes the main texture off
// the cloud material, or null when the material is not found. The test keeps one such texture as
// the reference, writes the built files to a temporary directory, then compares reads from there
// with it: first from the intact file, then with junk in its place, then with the file gone.
std::shared_ptr<eng::Texture> Clouds(const std::string& contentDir) {
    eng::AssetLibrary lib;
    RegisterAmbienceAssets(lib, contentDir);
    auto material = lib.Find<eng::Material>(asset::Clouds);
    return material ? material->mainTexture() : nullptr;
}

TEST(AmbienceTextures, TheBuiltCloudTextureIsReadAsMadeAndMadeAgainWhenMissingOrDamaged) {
    std::string pattern = (std::filesystem::temp_directory_path() / "trayek-sky-XXXXXX").string();
    // mkdtemp writes the real name over the X's inside pattern, so dir may be copied from it only
    // after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string dir = pattern;
    struct Cleanup {
        std::string dir;
        ~Cleanup() { std::filesystem::remove_all(dir); }
    } cleanup{dir};

    const auto made = Clouds("");
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(WriteAmbienceTextures(dir));
    {
        eng::ScopedLogCapture log;
        const auto read = Clouds(dir);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
        EXPECT_EQ(read->width(), made->width());
        EXPECT_TRUE(read->pixels() == made->pixels());
        EXPECT_EQ(read->wrap, eng::TextureWrap::Clamp);
    }
    std::ofstream(CloudTextureFile(dir), std::ios::binary) << "not a pixel file";
    // The damaged round runs first because it needs the junk file still there. The log capture is
    // made inside the loop, so the one warning is counted for each round by itself.
    for (bool remove : {false, true}) {
        if (remove) std::filesystem::remove(CloudTextureFile(dir));
        SCOPED_TRACE(remove ? "missing" : "damaged");
        eng::ScopedLogCapture log;
        const auto again = Clouds(dir);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(log.Contains("cloud texture"));
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
        EXPECT_TRUE(again->pixels() == made->pixels());
    }
}

}  // namespace
}  // namespace trayek::content
