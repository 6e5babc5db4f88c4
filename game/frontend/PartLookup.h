// The name lookups of the bus assembly step: a part is the first active object with exactly its
// name in the loaded scenes; absent optional parts are bound to the model's placeholder "Dummy".
#pragma once

namespace eng {
class Component;
class GameObject;
class Renderer;
class Transform;
}  // namespace eng

namespace trayek {

class PartLookup {
  public:
    /// The model's placeholder part, standing in for every optional part a bus lacks.
    static constexpr const char* kDummy = "Dummy";

    /// `owner` and `component` name the assembly in messages.
    PartLookup(const eng::Component& owner, const char* component);

    /// `field` := the part's renderer; an absent part leaves it. True when it was set.
    bool Renderer(const char* part, eng::Renderer*& field);
    /// The same, binding the placeholder's renderer when the part is absent.
    void RendererOrDummy(const char* part, eng::Renderer*& field);
    /// `field` := the part itself; an absent part leaves it. True when it was set.
    bool Object(const char* part, eng::GameObject*& field);
    /// `field` := the part's transform; an absent part leaves it. True when it was set.
    bool Transform(const char* part, eng::Transform*& field);
    /// The same, binding the placeholder's transform when the part is absent.
    void TransformOrDummy(const char* part, eng::Transform*& field);

  private:
    bool RendererOf(eng::GameObject& object, const char* part, eng::Renderer*& field);
    eng::GameObject* Dummy(const char* part);

    const eng::Component& owner_;
    const char* component_;
    bool reportedNoDummy_ = false;
};

}  // namespace trayek
