// Broken content files through the real executable: each is one error line and a clean exit,
// never a crash, whether it is the scene asked for or one template among good ones.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives each test its own copy of the built content, into which it writes a broken file before
// starting the real executable through the shell. Run collects both output streams in one text,
// and LinesWith counts the lines that mention a fragment. The tests then compare the exit status
// and those counts, so an error reported twice fails just as a missing one does.
class BadContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "trayek-bad-content-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and afterwards
        // `pattern` holds the real name.
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        root_ = pattern;
        const char* built = std::getenv("TRAYEK_CONTENT_DIR");
        ASSERT_TRUE(built);
        fs::create_directories(root_ / "content");
        // Working on a copy leaves the built content unchanged for other tests. Folders that were
        // not built are skipped.
        for (const char* folder : {"scenes", "templates", "clips"})
            if (fs::is_directory(fs::path(built) / folder))
                fs::copy(fs::path(built) / folder, root_ / "content" / folder,
                         fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::string& relative, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Run starts. The folder must already exist, since nothing here creates it.
        std::ofstream(root_ / "content" / relative, std::ios::binary) << text;
    }

    // Runs the game headless; returns the exit status (-1 for a signal) and fills `output`.
    int Run(const std::string& arguments, std::string& output) {
        fs::path log = root_ / "out.txt";
        // The error stream is redirected after the output stream, so both end up in the log.
        std::string cmd = std::string(TRAYEK_EXECUTABLE) + " --headless --content-dir " +
                          (root_ / "content").string() + " --data-dir " +
                          (root_ / "data").string() + " " + arguments + " > " + log.string() +
                          " 2>&1";
        int rc = std::system(cmd.c_str());
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        output = text.str();
        // The shell reports a child killed by a signal as 128 plus its number, so a segmentation
        // fault (11) arrives as 139; 126 and 127 mean that the command could not be run. The test
        // for more than 125 catches these.
        if (WIFSIGNALED(rc) || !WIFEXITED(rc) || WEXITSTATUS(rc) > 125) return -1;
        return WEXITSTATUS(rc);
    }

    static int LinesWith(const std::string& output, const std::string& fragment) {
        std::istringstream in(output);
        int n = 0;
        // The comparison adds 0 or 1, so a line holding the fragment twice counts once.
        for (std::string line; std::getline(in, line);) n += line.find(fragment) != line.npos;
        return n;
    }

    fs::path root_;
};

// A "format" value nested 100,000 levels deep: once a stack overflow on reading.
std::string DeepFormatFile() {
    // The brackets balance, so the text is valid JSON and only its depth is wrong.
    return R"({"format": )" + std::string(100000, '[') + "1" + std::string(100000, ']') +
           R"(, "objects": []})";
}

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST_F(BadContentTest, EachBrokenSceneAskedForIsOneErrorLineAndAFailingExit) {
    struct Case {
        const char* label;
        std::string text;
        const char* message;
    };
    // The second text never closes its braces, yet the depth must be what is reported: the limit
    // has to strike before the reader reaches the end. The third is shallow and cut short, so
    // there the parse error is expected.
    const Case cases[] = {
        {"deep format", DeepFormatFile(), "nested deeper than 100 levels"},
        {"deep and cut short", R"({"format": )" + Repeat(R"({"a": )", 100000),
         "nested deeper than 100 levels"},
        {"cut short", R"({"format": 1, "objects": [)", "parse error"},
        {"not an object", "[1, 2, 3]", "expected a JSON object at the top"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case overwrites the same file, so one scene name serves them all.
        Write("scenes/Bad.json", c.text);
        std::string output;
        // Exactly 1 is asked for, since Run gives -1 for a crash and a mere "not zero" would
        // accept it.
        EXPECT_EQ(Run("--scene Bad --frames 1", output), 1) << output;
        EXPECT_EQ(LinesWith(output, "Bad.json"), 1) << output;
        EXPECT_EQ(LinesWith(output, c.message), 1) << output;
    }
}

TEST_F(BadContentTest, ABrokenTemplateIsOneErrorLineAndTheGameStillStarts) {
    Write("templates/Bad.json", DeepFormatFile());
    std::string output;
    // The scene asked for is a good one, so the broken template must cost a line of output but not
    // the run.
    EXPECT_EQ(Run("--scene Play --frames 30", output), 0) << output;
    EXPECT_EQ(LinesWith(output, "Bad.json: top level, field \"format\": nested deeper than 100"), 1)
        << output;
}

}  // namespace
