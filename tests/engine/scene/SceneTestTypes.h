// Component types of the scene tests: one with a field of every kind scene files carry, small
// ones for references and lifecycle, and a singleton that removes its duplicate when it wakes.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/scene/Template.h"

namespace scenetest {

using namespace eng;

enum class Side { Left, Right };      // written by name
enum class Grade { Low, Mid, High };  // no names: written as an integer

}  // namespace scenetest

template <>
inline const std::vector<std::string>& eng::EnumNames<scenetest::Side>() {
    static const std::vector<std::string> names{"Left", "Right"};
    return names;
}

namespace scenetest {

using namespace eng;

struct Stop {
    std::string label;
    float wait = 0.0f;
    GameObject* marker = nullptr;
};

class TestClip : public Asset {};

/// Counts lifecycle calls of every component below, and what a component saw when it woke.
struct Counters {
    static inline int awake = 0, enable = 0, start = 0, disable = 0, destroy = 0;
    static inline int awakeWithReference = 0;  // Awake found its scene-set reference already set
    static void Reset() { awake = enable = start = disable = destroy = awakeWithReference = 0; }
};

class Counted : public Component {
  public:
    void Awake() override { ++Counters::awake; }
    void OnEnable() override { ++Counters::enable; }
    void Start() override { ++Counters::start; }
    void OnDisable() override { ++Counters::disable; }
    void OnDestroy() override { ++Counters::destroy; }
};

/// Something a component can offer without being known by its type.
class Listener {
  public:
    virtual ~Listener() = default;
    virtual int heard() const = 0;
};

/// A plain target for component references, and a Listener.
class Probe : public Counted, public Listener {
  public:
    int value = 0;
    int heard() const override { return value; }
};

/// Another component type, to be referred to where a Probe is expected.
class Other : public Counted {};

/// Every field kind of the game's components, and one callable method per argument kind.
class Kinds : public Counted {
  public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    double precise = 0.0;
    std::string label;
    Side side = Side::Left;
    Grade grade = Grade::Low;
    Vec2 size{0.0f};
    Vec3 offset{0.0f};
    Color tint{1.0f};
    Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<int> counts;
    std::vector<float> weights;
    std::vector<std::string> words;
    std::vector<Vec3> points;
    std::vector<Side> sides;
    GameObject* target = nullptr;
    Transform* pivot = nullptr;
    Probe* probe = nullptr;
    Ref<Probe> watched;
    std::vector<GameObject*> targets;
    std::vector<Transform*> pivots;
    std::vector<Probe*> probes;
    Listener* listener = nullptr;  // held by what it offers
    std::shared_ptr<TestClip> clip;
    std::shared_ptr<Template> prefab;
    std::vector<std::shared_ptr<Template>> prefabs;
    std::vector<Stop> stops;

    int honks = 0;
    void Honk() { ++honks; }
    void SetCount(int v) { count = v; }
    void SetSpeed(float v) { speed = v; }
    void SetLabel(const std::string& v) { label = v; }

    void Awake() override {
        Counted::Awake();
        if (target || probe) ++Counters::awakeWithReference;
    }
};

/// One instance across scene loads; a second one removes its whole object as it wakes.
class Singleton : public Counted {
  public:
    static inline Singleton* instance = nullptr;
    void Awake() override {
        Counted::Awake();
        if (instance && instance != this) {
            Destroy(&gameObject());
            return;
        }
        instance = this;
        DontDestroyOnLoad(&gameObject());
    }
    void OnDestroy() override {
        Counted::OnDestroy();
        if (instance == this) instance = nullptr;
    }
};

/// Not registered: writing it is an error.
class Unregistered : public Component {};

inline void RegisterTypes() {
    static bool once = false;  // record tables append on every registration
    if (once) return;
    once = true;
    ReflectStruct<Stop>()
        .Field("label", &Stop::label)
        .Field("wait", &Stop::wait)
        .Field("marker", &Stop::marker);
    Reflect<Probe>("Probe").Field("value", &Probe::value);
    Reflect<Other>("Other");
    Reflect<Singleton>("Singleton");
    Reflect<Kinds>("Kinds")
        .Field("flag", &Kinds::flag)
        .Field("count", &Kinds::count)
        .Field("speed", &Kinds::speed)
        .Field("precise", &Kinds::precise)
        .Field("label", &Kinds::label)
        .Field("side", &Kinds::side)
        .Field("grade", &Kinds::grade)
        .Field("size", &Kinds::size)
        .Field("offset", &Kinds::offset)
        .Field("tint", &Kinds::tint)
        .Field("turn", &Kinds::turn)
        .Field("counts", &Kinds::counts)
        .Field("weights", &Kinds::weights)
        .Field("words", &Kinds::words)
        .Field("points", &Kinds::points)
        .Field("sides", &Kinds::sides)
        .Field("target", &Kinds::target)
        .Field("pivot", &Kinds::pivot)
        .Field("probe", &Kinds::probe)
        .Field("watched", &Kinds::watched)
        .Field("targets", &Kinds::targets)
        .Field("pivots", &Kinds::pivots)
        .Field("probes", &Kinds::probes)
        .Field("listener", &Kinds::listener)
        .Field("clip", &Kinds::clip)
        .Field("prefab", &Kinds::prefab)
        .Field("prefabs", &Kinds::prefabs)
        .Field("stops", &Kinds::stops)
        .Method("Honk", &Kinds::Honk)
        .Method("SetCount", &Kinds::SetCount)
        .Method("SetSpeed", &Kinds::SetSpeed)
        .Method("SetLabel", &Kinds::SetLabel);
}

}  // namespace scenetest
