// Named assets (meshes, materials, textures, clips, fonts, templates) made by code and found by
// name from scene files. Each engine keeps its own library.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Asset {
  public:
    virtual ~Asset() = default;
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

  private:
    std::string name_;
};

class AssetLibrary {
  public:
    /// Adds or replaces the asset of the same name and kind.
    void Add(std::shared_ptr<Asset> asset);
    template <class T>
    std::shared_ptr<T> Find(const std::string& name) const {
        auto it = byName_.find(name);
        if (it == byName_.end()) return nullptr;
        for (const auto& a : it->second)
            if (auto t = std::dynamic_pointer_cast<T>(a)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<std::shared_ptr<T>> All() const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& [n, list] : byName_)
            for (const auto& a : list)
                if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(t);
        return out;
    }
    size_t size() const;
    void Clear() { byName_.clear(); }

  private:
    std::map<std::string, std::vector<std::shared_ptr<Asset>>> byName_;
};

}  // namespace eng
