// The append-only event table: events read back newest first with their counts per name; names
// and values full of SQL stay data; a file that is not an event table is reported and kept.
#include "engine/store/EventTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "tests/common/HeadlessWorld.h"
#include "tests/common/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class EventTableTest : public ::testing::Test {
  protected:
    // A folder of each test's own: the process id is the same for every test under node.
    std::string Path() const { return (dir / EventTable::kFileName).string(); }
    testing::TempDir dir{"events"};
    ScopedLogCapture log;
};

TEST_F(EventTableTest, EventsReadBackNewestFirstWithACountPerName) {
    {
        EventTable t;
        ASSERT_TRUE(t.Open(Path()));
        EXPECT_TRUE(t.Append("tombol_finish_no", "finish_no", "auto", 1000));
        EXPECT_TRUE(t.Append("tombol_teleport", "teleport", "auto", 3000));
        EXPECT_TRUE(t.Append("tombol_finish_no", "finish_no", "auto", 2000));
        EXPECT_TRUE(t.Append("x'); DROP TABLE events; --", "p\"q", "v'w", 2000));
    }
    EventTable t;
    ASSERT_TRUE(t.OpenReadOnly(Path()));
    EXPECT_EQ(t.count(), 4);
    auto newest = t.Newest(3);
    ASSERT_EQ(newest.size(), 3u);
    EXPECT_EQ(newest[0].name, "tombol_teleport");
    EXPECT_EQ(newest[1].name, "x'); DROP TABLE events; --");  // same time: the later append first
    EXPECT_EQ(newest[1].parameter, "p\"q");
    EXPECT_EQ(newest[1].value, "v'w");
    EXPECT_EQ(newest[2].timeMillis, 2000);
    auto counts = t.CountByName();
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts[0], (std::pair<std::string, int64_t>{"tombol_finish_no", 2}));
    EXPECT_FALSE(t.Append("read", "only", "table", 1)) << "a read-only table takes no events";
}

TEST_F(EventTableTest, AFileThatIsNotAnEventTableIsReportedAndLeftAsItWas) {
    {
        std::ofstream f(Path(), std::ios::binary);
        f << "not a database at all, a player's own notes";
    }
    const auto size = fs::file_size(Path());
    EventTable t;
    EXPECT_FALSE(t.Open(Path()));
    EXPECT_FALSE(t.OpenReadOnly(Path()));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(fs::file_size(Path()), size);
    EventTable missing;
    EXPECT_FALSE(missing.OpenReadOnly((dir / "none.db").string()));
    EXPECT_FALSE(fs::exists(dir / "none.db"));
}

}  // namespace
}  // namespace eng
