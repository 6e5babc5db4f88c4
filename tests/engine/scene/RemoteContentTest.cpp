// Scenes whose files arrive when first needed (the browser page): a load reports the download as
// progress and makes the objects once every file of the scene is there; a requested load waits for
// it; a failed fetch or a damaged list is one error line and loses nothing already loaded.
#include "engine/scene/RemoteContent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/SceneManager.h"
#include "tests/common/HeadlessWorld.h"
#include "tests/engine/scene/SceneTestTypes.h"

using namespace eng;
using namespace scenetest;

namespace {

namespace fs = std::filesystem;

const char* kTileScene = R"({"format": 1, "name": "Terrain 3", "objects": [
    {"id": 1, "name": "Terrain 3 Data", "components": [{"type": "Probe", "fields": {"value": 3}}]}]})";
// The list gives this string's length as the file's size, and the delivered file is compared with
// it byte for byte.
const char* kGround = "ground of the third tile";

/// Stands in for the page's server: remembers each fetch and finishes it when the test says.
struct FakeServer {
    struct Fetch {
        std::string relative, destination;
        RemoteContent::Progress progress;
        RemoteContent::Done done;
    };
    // Kept in the order asked for and not removed on delivery, so the size counts every fetch made
    // and an index stays valid for the whole test.
    std::vector<Fetch> fetches;
    std::map<std::string, std::string> files;  // what the server holds, by relative path

    // The returned function holds a pointer to this server, so the server must stay where it is
    // for as long as a fetch may be started.
    RemoteContent::Fetcher fetcher() {
        return [this](const std::string& relative, const std::string& destination,
                      RemoteContent::Progress progress, RemoteContent::Done done) {
            // Nothing is written or reported here. The fetch stays open until the test calls its
            // progress or done, which lets a test stop a load at any stage.
            fetches.push_back({relative, destination, std::move(progress), std::move(done)});
        };
    }
    // Finishes fetch i as a success. The temporary stream closes at the end of its statement, so
    // the whole file is on disk before done is called; an empty string to done means no error, any
    // other text is the reason for failure.
    void Deliver(size_t i) {
        Fetch& f = fetches.at(i);
        std::ofstream(f.destination, std::ios::binary | std::ios::trunc) << files.at(f.relative);
        f.done("");
    }
};

class RemoteContentTest : public eng::testing::HeadlessWorldTest {
  protected:
    void SetUp() override {
        RegisterTypes();
        Counters::Reset();
        // The menu comes from a builder and needs no file, so it is the scene already loaded whose
        // survival the tests check.
        world.scenes().RegisterBuilder("Menu", [](Scene& s) { GameObject::Create("Menu", &s); });
        ASSERT_TRUE(world.scenes().LoadNow("Menu"));
        server.files["scenes/Terrain 3.json"] = kTileScene;
        server.files["tiles/Terrain 3.ground"] = kGround;
        // The preloaded part: empty stand-ins and the list.
        world.WriteSceneText("Terrain 3", "");
        world.WriteText("content/tiles/Terrain 3.ground", "");
        std::ostringstream list;
        // Sizes are taken from the strings themselves, so the byte counts that progress is
        // measured against match what Deliver writes.
        list << R"({"scenes": {"Terrain 3": [)"
             << R"({"file": "scenes/Terrain 3.json", "size": )" << std::string(kTileScene).size()
             << R"(}, {"file": "tiles/Terrain 3.ground", "size": )" << std::string(kGround).size()
             << "}]}}";
        WriteList(list.str());
    }
    // Replaces the list on disk and then installs a new RemoteContent. The order matters, as a
    // damaged list is expected to be reported by the time this returns.
    void WriteList(const std::string& text) {
        std::ofstream(world.contentDir() / RemoteContent::kListFile) << text;
        world.scenes().UseRemoteContent(
            std::make_unique<RemoteContent>(world.contentDir().string(), server.fetcher()));
    }
    std::string ContentFile(const std::string& relative) {
        std::ifstream in(world.contentDir() / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    FakeServer server;
};

TEST_F(RemoteContentTest, AnAsyncLoadShowsTheDownloadAndMakesTheObjectsOnceEveryFileArrived) {
    auto op = SceneManager::LoadSceneAsync("Terrain 3", LoadSceneMode::Additive);
    ASSERT_EQ(server.fetches.size(), 2u);  // the scene and the file it names, both at once
    EXPECT_EQ(server.fetches[0].destination,
              (world.contentDir() / "scenes/Terrain 3.json").string());
    // Frames alone must not move the progress; only bytes reported by a fetch may.
    world.StepFrames(5);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);

    // The scene file's bytes are all reported, but its done has not been called and the ground has
    // sent nothing, so progress must lie strictly between nothing and 0.8.
    server.fetches[0].progress(static_cast<int64_t>(std::string(kTileScene).size()));
    world.StepFrames(1);
    const float partway = op->progress();
    EXPECT_GT(partway, 0.0f);
    EXPECT_LT(partway, 0.8f);
    server.Deliver(0);
    world.StepFrames(3);
    EXPECT_FALSE(op->isDone()) << "the ground has not arrived: nothing may be made yet";
    EXPECT_FALSE(world.Find("Terrain 3 Data"));
    // Progress may stand still but must not fall back when a file is finished.
    EXPECT_GE(op->progress(), partway);

    server.Deliver(1);
    EXPECT_EQ(ContentFile("tiles/Terrain 3.ground"), kGround);
    world.StepFrames(1);
    // The first frame after the last file shows 0.9, with the download over and the objects still
    // to be made; the second frame makes them.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    world.StepFrames(1);
    EXPECT_TRUE(op->isDone());
    GameObject* data = world.Find("Terrain 3 Data");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetComponent<Probe>()->value, 3);
    EXPECT_EQ(world.ErrorCount(), 0);

    // Fetched once: a second load reads the file straight away.
    auto gone = SceneManager::UnloadSceneAsync("Terrain 3");
    ASSERT_TRUE(world.StepUntil([&] { return gone->isDone(); }, 5));
    auto again = SceneManager::LoadSceneAsync("Terrain 3", LoadSceneMode::Additive);
    // Still the two fetches of the first load.
    EXPECT_EQ(server.fetches.size(), 2u);
    EXPECT_TRUE(world.StepUntil([&] { return again->isDone(); }, 3));
    EXPECT_TRUE(world.Find("Terrain 3 Data"));
}

TEST_F(RemoteContentTest, ARequestedLoadWaitsForTheFilesAndLoadingAtOnceIsRefused) {
    // LoadNow has to return a scene at once and cannot wait for a download, so it gives null and
    // one error. That error stays the only one to the end of the test.
    EXPECT_EQ(world.scenes().LoadNow("Terrain 3"), nullptr);
    EXPECT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("has not been fetched yet"));

    SceneManager::LoadScene("Terrain 3");
    world.StepFrames(4);
    EXPECT_FALSE(SceneManager::IsLoaded("Terrain 3"));
    EXPECT_TRUE(world.Find("Menu")) << "the menu stays while the tile is on its way";
    server.Deliver(0);
    server.Deliver(1);
    world.StepFrames(1);
    EXPECT_TRUE(SceneManager::IsLoaded("Terrain 3"));
    EXPECT_FALSE(world.Find("Menu"));
    EXPECT_EQ(world.ErrorCount(), 1);
}

TEST_F(RemoteContentTest, AFailedFetchIsOneErrorLineAndLeavesTheLoadedScenes) {
    auto op = SceneManager::LoadSceneAsync("Terrain 3", LoadSceneMode::Single);
    server.Deliver(0);
    // The other file has already arrived, so the load fails on a single file. The operation still
    // finishes, otherwise a caller waiting for isDone would wait forever.
    server.fetches[1].done("the page's server answered 404 Not Found");
    world.StepFrames(2);
    EXPECT_TRUE(op->isDone());
    ASSERT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("\"Terrain 3\" could not be fetched"));
    EXPECT_TRUE(world.Logged("tiles/Terrain 3.ground: the page's server answered 404"));
    EXPECT_TRUE(world.Find("Menu"));
    EXPECT_FALSE(SceneManager::IsLoaded("Terrain 3"));

    // Asked again, only the file that failed is fetched again.
    auto again = SceneManager::LoadSceneAsync("Terrain 3", LoadSceneMode::Single);
    // Two fetches from the first try and one from the second, since the delivered scene file is
    // kept.
    ASSERT_EQ(server.fetches.size(), 3u);
    EXPECT_EQ(server.fetches[2].relative, "tiles/Terrain 3.ground");
    server.Deliver(2);
    EXPECT_TRUE(world.StepUntil([&] { return again->isDone(); }, 3));
    EXPECT_TRUE(world.Find("Terrain 3 Data"));
    EXPECT_EQ(world.ErrorCount(), 1);
}

TEST_F(RemoteContentTest, ADamagedListIsOneErrorLineAndNothingIsFetched) {
    // In turn: scenes is an array instead of an object, the text is not JSON, a path climbs out of
    // the content directory, and an entry has no size. One bad entry refuses the whole list.
    for (const char* list :
         {"{\"scenes\": [1, 2]}", "not json",
          R"({"scenes": {"Terrain 3": [{"file": "../../etc/passwd", "size": 1}]}})",
          R"({"scenes": {"Terrain 3": [{"file": "scenes/Terrain 3.json"}]}})"}) {
        SCOPED_TRACE(list);
        // The world and the server are shared by all four cases, so both records are emptied for
        // the counts to start from zero.
        world.ClearLog();
        server.fetches.clear();
        WriteList(list);
        EXPECT_EQ(world.ErrorCount(), 1);
        EXPECT_TRUE(world.Logged("not a list of fetched content"));
        EXPECT_EQ(world.scenes().remoteContent()->sceneCount(), 0);
        EXPECT_FALSE(world.scenes().remoteContent()->Pending("Terrain 3"));
        // With no usable list there is nothing to tell the loader that the scene has files
        // elsewhere, so not even the bad path is asked for.
        SceneManager::LoadSceneAsync("Terrain 3", LoadSceneMode::Additive);
        EXPECT_TRUE(server.fetches.empty());
    }
}

}  // namespace
