// Everything is built inside one engine batch, as in an editing scene: no component wakes, so the
// assembly finds every part switched on and the trip controller does not start its trip while
// its scene is being written.
#include "content/ContentBuilder.h"

#include <fmt/format.h>

#include "content/BusAssembly.h"
#include "content/BusLineup.h"
#include "content/ContentAssets.h"
#include "content/DrivingScene.h"
#include "content/FinishMarker.h"
#include "content/ModelKit.h"
#include "content/PassengerStop.h"
#include "content/frontend/MenuScene.h"
#include "content/hud/HudArt.h"
#include "content/play/AmbienceAssets.h"
#include "content/play/TrafficCars.h"
#include "content/world/TerrainTile.h"
#include "content/world/WorldPlan.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneWriter.h"
#include "engine/scene/Template.h"
#include "game/common/SceneNames.h"
#include "game/frontend/PartLookup.h"

namespace trayek::content {
namespace {

// Builds the driving content piece by piece in short-lived scenes and writes each piece as JSON.
// BuildDrivingContent first makes the templates in a workshop scene, then hands them to the
// driving and menu scenes, and then writes the terrain tiles, pictures and sounds. Every template
// and scene goes through one Writer, whose ok_ flag stays false after the first failure. Later
// writes then do nothing, so the caller can test the flag between stages instead of after each
// call.
class Writer {
  public:
    Writer(eng::Engine& engine, std::string dir) : engine_(engine), dir_(std::move(dir)) {}

    // Writes the hierarchy as templates/<name>.json and returns it as a template asset.
    std::shared_ptr<eng::Template> Template(eng::GameObject* root) {
        // After a failure the part is left where it is; unloading the workshop scene removes it.
        if (!ok_) return nullptr;
        if (!root) return Fail("a template part was not built");
        eng::SceneWriter writer(eng::WriteOptions{false});
        auto json = writer.WriteHierarchy(*root);
        const std::string path = dir_ + "/templates/" + root->name() + ".json";
        if (!json)
            return Fail(
                fmt::format("template \"{}\" cannot be written: {}", root->name(), writer.error()));
        if (!eng::SceneWriter::SaveFile(*json, path)) return Stop();  // the writer said which file
        // The asset is read back from the very JSON that was saved, so the scenes built next use
        // what the file holds and not the live parts.
        auto asset = eng::Template::FromJson(*json, path);
        if (!asset) return Fail("the written template " + path + " does not read back");
        engine_.assets().Add(asset);
        // The name is used above, so the part goes last. It has to go at once: the next bus is
        // assembled by looking parts up by name and would otherwise find this one's.
        engine_.DestroyImmediate(root);
        return asset;
    }

    // The file takes the scene's own name, so the name given to CreateScene decides where it is
    // written. The pointers from Fail and Stop are dropped here; the flag carries the result.
    bool Scene(eng::Scene& scene) {
        if (!ok_) return false;
        eng::SceneWriter writer(eng::WriteOptions{false});
        auto json = writer.WriteScene(scene);
        const std::string path = dir_ + "/scenes/" + scene.name() + ".json";
        if (!json)
            Fail(fmt::format("scene \"{}\" cannot be written: {}", scene.name(), writer.error()));
        else if (!eng::SceneWriter::SaveFile(*json, path))
            Stop();
        return ok_;
    }

    bool ok() const { return ok_; }
    // For failures found outside the writer, so that they stop the later stages too.
    void Refuse(const std::string& why) { Fail(why); }

  private:
    // Gives up without a message, for failures already reported. It returns a null template so
    // that Template can return it directly.
    std::shared_ptr<eng::Template> Stop() {
        ok_ = false;
        return nullptr;
    }
    // Logs only while the flag is still set, which keeps the output to one error line from this
    // class.
    std::shared_ptr<eng::Template> Fail(const std::string& what) {
        if (ok_) eng::Log::Error("content: " + what);
        ok_ = false;
        return nullptr;
    }

    eng::Engine& engine_;
    std::string dir_;
    bool ok_ = true;
};

}  // namespace

// Both checks come before anything is registered or built, so a refusal there leaves the engine as
// it was. A failure further on leaves the files written so far on disk.
bool BuildDrivingContent(eng::Engine& engine, const std::string& contentDir) {
    if (engine.FindObject(PartLookup::kDummy)) {
        eng::Log::Error(
            "content: an active \"Dummy\" part is already loaded; the bus cannot be assembled by "
            "name "
            "beside another bus model");
        return false;
    }
    std::string worldError;
    if (!WorldPlan::Load(WorldPlan::BuiltPath(), worldError)) {
        eng::Log::Error("content: " + worldError);
        return false;
    }
    RegisterContentAssets(engine);
    Writer out(engine, contentDir);
    DrivingTemplates templates;
    const std::vector<BusOffer> lineup = BusLineup();

    // No return stands between here and EndBatch; a stage that fails is skipped instead. Keep it
    // so, or the batch would stay open.
    engine.BeginBatch();
    eng::Scene* workshop = engine.CreateScene("Bengkel");
    {
        // A failed bus still adds a null entry, so buses[i] keeps matching lineup[i].
        ModelKit kit(engine, workshop);
        // One bus at a time: the assembly looks its parts up by name.
        for (size_t i = 0; i < lineup.size(); ++i)
            templates.buses.push_back(
                out.Template(AssembleBus(kit, static_cast<int>(i), lineup[i].layout)));
        templates.stopKiri =
            out.Template(BuildPassengerStop(kit, {"HalteKiri", LajurTraffic::LajurKiri}));
        templates.stopKanan =
            out.Template(BuildPassengerStop(kit, {"HalteKanan", LajurTraffic::LajurKanan}));
        templates.finish = out.Template(BuildFinishMarker(kit));
        // Cars are numbered from 1, so car n ends up at cars[n - 1].
        for (int n = 1; n <= kTrafficCarCount; ++n)
            templates.cars.push_back(out.Template(BuildTrafficCar(kit, n)));
    }
    engine.UnloadSceneNow(workshop);

    // The scenes need complete templates, and after a failure some of them are null.
    if (out.ok()) {
        eng::Scene* play = engine.CreateScene(kDrivingScene);
        ModelKit kit(engine, play);
        BuildDrivingScene(kit, templates);
        out.Scene(*play);
        engine.UnloadSceneNow(play);
    }
    if (out.ok()) {
        eng::Scene* menu = engine.CreateScene(kMenuScene);
        ModelKit kit(engine, menu);
        // The menu gets the lineup and the templates as parallel lists.
        if (BuildMenuScene(kit, lineup, templates.buses))
            out.Scene(*menu);
        else
            out.Refuse("the menu scene binds handlers that are not registered");
        engine.UnloadSceneNow(menu);
    }
    // Each tile is unloaded before the next is made, so only one is held at a time, and the first
    // failure ends the loop.
    for (int n = 1; n <= kTileCount && out.ok(); ++n) {
        eng::Scene* tile = engine.CreateScene(SceneNames::Terrain(n));
        ModelKit kit(engine, tile);
        BuildTerrainTile(kit, n);
        out.Scene(*tile);
        engine.UnloadSceneNow(tile);
    }
    // All scenes made above are unloaded by now, so ending the batch finds none of their parts
    // left to wake.
    engine.EndBatch();
    // Painted and synthesised once here so that the game only reads them.
    if (!out.ok() || !hud::WriteHudArt(contentDir) || !WriteAmbienceTextures(contentDir) ||
        !WriteSounds(contentDir))
        return false;
    eng::Log::Info("content: driving content written to " + contentDir);
    return true;
}

}  // namespace trayek::content
