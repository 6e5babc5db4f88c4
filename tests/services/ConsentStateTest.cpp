// The consent service's state file: kept between runs, and a damaged one set aside untouched
// with one line while a fresh state is used.
#include "services/consent/ConsentState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "tests/common/HeadlessWorld.h"

namespace svc {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file as raw bytes, so the comparison below is exact; a file that can't be
    // opened gives an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class ConsentStateTest : public eng::testing::HeadlessWorldTest {
  protected:
    fs::path File() const { return world.tempDir() / "data" / "consent.json"; }
};

TEST_F(ConsentStateTest, TheRecordReadsBackAsWritten) {
    // Nothing has been saved yet, so this load has to make up a new state: unanswered, with a
    // device id of its own.
    ConsentState state = ConsentState::Load(File());
    EXPECT_FALSE(state.answered);
    EXPECT_EQ(state.deviceId.size(), 32u);
    state.answered = true;
    state.personalisedAds = true;
    ASSERT_TRUE(state.Save(File()));
    const ConsentState again = ConsentState::Load(File());
    EXPECT_EQ(again.deviceId, state.deviceId);
    EXPECT_TRUE(again.answered);
    EXPECT_TRUE(again.personalisedAds);
    EXPECT_EQ(again.HashedDeviceId(), state.HashedDeviceId());
    EXPECT_EQ(again.HashedDeviceId().size(), 32u);
    // No temporary file named consent.json.tmp may be left behind after a successful save.
    EXPECT_FALSE(fs::exists(fs::path(File()) += ".tmp"));
}

TEST_F(ConsentStateTest, ADamagedFileIsKeptAsideAndAFreshStateUsed) {
    // In order: JSON cut off in the middle, an array in place of an object, version 7, and a text
    // where "answered" needs a boolean.
    const char* damaged[] = {"{\"version\": 1, \"deviceId\": ", "[]",
                             "{\"version\": 7, \"deviceId\": \"a\", \"answered\": true, "
                             "\"personalisedAds\": true}",
                             "{\"version\": 1, \"deviceId\": \"a\", \"answered\": \"ya\", "
                             "\"personalisedAds\": true}"};
    int n = 0;
    for (const char* text : damaged) {
        world.ClearLog();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it.
        std::ofstream(File()) << text;
        const ConsentState state = ConsentState::Load(File());
        EXPECT_FALSE(state.answered) << text;
        EXPECT_EQ(world.ErrorCount(), 1) << text;
        EXPECT_TRUE(world.Logged("cannot be read")) << text;
        EXPECT_FALSE(fs::exists(File())) << text;
        // Each damaged file gets its own name; none overwrites an earlier one.
        fs::path aside = File();
        // The four passes give .damaged, .damaged.1, .damaged.2 and .damaged.3.
        aside += n == 0 ? ".damaged" : ".damaged." + std::to_string(n);
        EXPECT_EQ(Read(aside), text);
        ++n;
    }
}

}  // namespace
}  // namespace svc
