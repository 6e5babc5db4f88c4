// The headless game every fuzz target runs inputs against: the engine and game types, the assets
// made by code and the built templates, with a private content folder for the scene files the
// targets write. Made once per process; inputs must leave it as they found it.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace eng {
class Engine;
class Runtime;
}  // namespace eng

namespace trayek::fuzz {

class FuzzWorld {
  public:
    /// The process's world, started on first use.
    static FuzzWorld& Get();
    ~FuzzWorld();

    eng::Runtime& runtime() { return *runtime_; }
    eng::Engine& engine();
    /// Writes <content>/scenes/<name>.json.
    void WriteScene(const std::string& name, std::string_view text) const;
    /// Loads the empty scene singly, so that nothing an input made survives it.
    void Reset();
    /// A new game in place of the old one (after an input made it quit).
    void Restart();
    const std::filesystem::path& tempDir() const { return temp_; }

  private:
    FuzzWorld();
    void Start();
    std::filesystem::path temp_;
    std::unique_ptr<eng::Runtime> runtime_;
};

}  // namespace trayek::fuzz
