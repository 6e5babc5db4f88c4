// Plain pixel files: what is written reads back the same; a file cut short, of another kind or
// with a changed byte is refused with one error line.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Image.h"

using namespace eng;

namespace {

// Saves a small image to a pixel file in a fresh temporary directory before a test starts and
// deletes the directory afterwards. The tests load that file back, or take its bytes, alter a
// copy, write it over the original and expect the load to fail. SetUp has to succeed first, since
// it fills in the directory, the path and the reference image that the tests compare with.
class RgbaFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "trayek-rgba-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so the string must be
        // writable and dir can be taken from it only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        image.width = 5;
        image.height = 3;
        // The bytes run 0, 7, 14 and wrap past 255: i = 37 gives 259, stored as 3. Neighbouring
        // bytes differ, so a shifted or swapped channel would show in the comparison.
        for (int i = 0; i < 5 * 3 * 4; ++i) image.rgba.push_back(static_cast<uint8_t>(i * 7));
        path = dir + "/art.rgba";
        ASSERT_TRUE(SaveRgba(path, image));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Bytes() {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Write(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

    std::string dir, path;
    Image image;
};

TEST_F(RgbaFileTest, WhatIsWrittenReadsBackTheSame) {
    Image back;
    ASSERT_TRUE(LoadRgba(path, back));
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.rgba, image.rgba);
}

TEST_F(RgbaFileTest, DamagedFilesAreRefused) {
    const std::string good = Bytes();
    struct Case {
        const char* what;
        std::string bytes;
        const char* why;
    };
    std::string flipped = good;
    // One bit changes and the length stays the same, so a length check alone could not refuse this
    // file.
    flipped[good.size() - 5] ^= 0x10;
    std::string tooLong = good + "x";
    std::string huge = good;
    huge[8] = huge[9] = huge[10] = huge[11] = '\xff';
    for (const Case& c :
         {Case{"cut short", good.substr(0, good.size() - 4), "pixels long"},
          Case{"longer", tooLong, "pixels long"}, Case{"a changed byte", flipped, "damaged"},
          Case{"a PNG", std::string("\x89PNG\r\n\x1a\n") + good.substr(8), "not a pixel file"},
          Case{"a huge size", huge, "is not an image's"}, Case{"empty", "", "not a pixel file"}}) {
        SCOPED_TRACE(c.what);
        Write(c.bytes);
        ScopedLogCapture log;
        Image back;
        EXPECT_FALSE(LoadRgba(path, back));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(c.why));
        EXPECT_EQ(back.width, 0) << "nothing is kept from a refused file";
    }
    std::filesystem::remove(path);
    ScopedLogCapture log;
    Image back;
    EXPECT_FALSE(LoadRgba(path, back));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
