// The sample scene: the smallest complete use of objects, physics, rendering, UI and routines.
#include "app/SampleScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace trayek {
namespace {

/// Turns its object about the vertical axis; the button toggles it.
class SampleSpinner : public eng::Component {
  public:
    float degreesPerSecond = 90.0f;
    bool spinning = true;
    // Not owned and may be null; BuildSampleScene points it at the canvas label.
    eng::Text* label = nullptr;
    // Derived from the angle: each spinning frame overwrites it, so a value set from outside
    // doesn't last.
    int turns = 0;

    // Scales the turn by the frame's time, so the speed doesn't depend on the frame rate. The same
    // step is added to a separate running angle, because the count of turns can't be read back
    // from a rotation. At 90 degrees per second, 9 seconds give 810 degrees, and 810 / 360 = 2.25
    // is cut to 2 turns.
    void Update() override {
        if (!spinning) return;
        transform().Rotate({0, degreesPerSecond * eng::Time::deltaTime(), 0});
        angle_ += degreesPerSecond * eng::Time::deltaTime();
        turns = static_cast<int>(angle_ / 360.0f);
        if (label)
            label->SetText("Turns: " + std::to_string(turns) + (spinning ? "" : " (stopped)"));
    }
    /// Degrees turned so far.
    float angle() const { return angle_; }
    // Changes only the flag, so the angle and the turns carry on from where they stopped.
    void Toggle() {
        spinning = !spinning;
        eng::Log::Info(spinning ? "sample: spinning" : "sample: stopped");
    }

  private:
    // Never wrapped at 360, since the number of turns is worked out from it.
    float angle_ = 0.0f;
};

// Creates the object in the given scene through the current engine, so an engine must already
// exist. A null parent leaves it without one.
eng::GameObject* Child(eng::Scene& scene, const std::string& name, eng::GameObject* parent) {
    eng::GameObject* o = eng::Engine::Current().CreateObject(name, &scene);
    if (parent) o->transform().SetParent(&parent->transform(), false);
    return o;
}

void AddMesh(eng::GameObject* o, std::shared_ptr<eng::Mesh> mesh, eng::Color color) {
    o->AddComponent<eng::MeshFilter>()->SetMesh(std::move(mesh));
    o->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(eng::Material::Make(o->name(), color));
}

}  // namespace

// The names given here are text that other places repeat: the button's click in BuildSampleScene
// spells out "SampleSpinner" and "Toggle", so renaming either means changing both.
void RegisterSampleTypes() {
    eng::Reflect<SampleSpinner>("SampleSpinner")
        .Field("degreesPerSecond", &SampleSpinner::degreesPerSecond)
        .Field("spinning", &SampleSpinner::spinning)
        .Field("label", &SampleSpinner::label)
        .Field("turns", &SampleSpinner::turns)
        .Readout("angle", &SampleSpinner::angle)
        .Method("Toggle", &SampleSpinner::Toggle);
}

// Builds the box and its spinner before the canvas, because the label and the button are then tied
// to them: the spinner writes its turns into the label, and the button's click toggles the
// spinner.
void BuildSampleScene(eng::Scene& scene) {
    using namespace eng;
    GameObject* cam = Child(scene, "MainCamera", nullptr);
    cam->AddComponent<Camera>();
    cam->transform().SetPosition({0, 3, -7});
    // Aims at the box's centre; the position is set first because the direction depends on it.
    cam->transform().LookAt(Vec3(0, 0.5f, 0));

    GameObject* sun = Child(scene, "Sun", nullptr);
    sun->AddComponent<Light>();
    sun->transform().SetEulerAngles({50, -30, 0});

    GameObject* ground = Child(scene, "Ground", nullptr);
    AddMesh(ground, Primitives::Plane(20, 20, 1, 1), Color(0.3f, 0.55f, 0.25f, 1));
    // The drawn plane is flat, so the collider covers the same 20 by 20 with a thin height of 0.1.
    ground->AddComponent<BoxCollider>()->size = Vec3(20, 0.1f, 20);

    GameObject* box = Child(scene, "Box", nullptr);
    box->transform().SetPosition({0, 0.5f, 0});
    AddMesh(box, Primitives::Box(), Color(0.85f, 0.3f, 0.2f, 1));
    box->AddComponent<BoxCollider>();
    auto* spinner = box->AddComponent<SampleSpinner>();

    GameObject* canvas = Child(scene, "Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    RectTransform::Require(*canvas);

    GameObject* label = Child(scene, "Label", canvas);
    auto& lr = RectTransform::Require(*label);
    // Anchor and pivot are both the top left corner, and y grows upwards, so (20, -20) sets the
    // label 20 in from the left and 20 down.
    lr.SetAnchors({0, 1}, {0, 1});
    lr.SetPivot({0, 1});
    lr.SetAnchoredPosition({20, -20});
    lr.SetSizeDelta({400, 40});
    auto* text = label->AddComponent<Text>();
    text->fontSize = 28;
    // Shown until the spinner's first update replaces it.
    text->SetText("Turns: 0");
    spinner->label = text;

    GameObject* button = Child(scene, "ButtonSpin", canvas);
    auto& br = RectTransform::Require(*button);
    // The bottom right corner this time, so the inset has the opposite signs: -20 goes left and 20
    // goes up.
    br.SetAnchors({1, 0}, {1, 0});
    br.SetPivot({1, 0});
    br.SetAnchoredPosition({-20, 20});
    br.SetSizeDelta({200, 60});
    button->AddComponent<UiImage>()->color = Color(0.2f, 0.45f, 0.85f, 1);
    auto* b = button->AddComponent<Button>();
    // The target is the box, which holds the spinner, not the button itself.
    b->onClick.calls.push_back({box, "SampleSpinner", "Toggle"});
    GameObject* caption = Child(scene, "Caption", button);
    auto& cr = RectTransform::Require(*caption);
    // Anchors at opposite corners with a zero size delta stretch the caption over the whole
    // button, so it follows any change to the button's size.
    cr.SetAnchors({0, 0}, {1, 1});
    cr.SetSizeDelta({0, 0});
    auto* ct = caption->AddComponent<Text>();
    ct->fontSize = 24;
    ct->alignment = TextAnchor::MiddleCenter;
    ct->SetText("Spin");
}

}  // namespace trayek
