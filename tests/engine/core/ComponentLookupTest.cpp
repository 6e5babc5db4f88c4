// Lookups by type through the component type index give what dynamic_cast gives: bases, derived
// classes, interfaces beside Component, unrelated types, and components asked to be destroyed.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace eng;

namespace {

class Sensor {  // an interface that is not a component
  public:
    virtual ~Sensor() = default;
    virtual int Reading() const = 0;
};
class Lamp : public Component {};
class Headlamp : public Lamp {};
class FogLamp : public Lamp, public Sensor {
  public:
    int Reading() const override { return 7; }
};
class Horn : public Component, public Sensor {
  public:
    int Reading() const override { return 3; }
};
class Wiper : public Component {};

TEST(ComponentLookup, AnswersAsDynamicCastDoesForEveryPairOfClassAndAskedType) {
    Engine engine;
    GameObject* bus = engine.CreateObject("Bus");
    Lamp* lamp = bus->AddComponent<Lamp>();
    Headlamp* head = bus->AddComponent<Headlamp>();
    FogLamp* fog = bus->AddComponent<FogLamp>();
    Horn* horn = bus->AddComponent<Horn>();

    // Asked twice: the second answer comes from what the first one remembered.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(bus->GetComponent<Lamp>(), lamp);
        EXPECT_EQ(bus->GetComponent<Headlamp>(), head);
        EXPECT_EQ(bus->GetComponent<FogLamp>(), fog);
        EXPECT_EQ(bus->GetComponent<Wiper>(), nullptr);
        EXPECT_EQ(bus->GetComponents<Lamp>(), (std::vector<Lamp*>{lamp, head, fog}));
        EXPECT_EQ(bus->GetComponents<Component>().size(), 4u);
        std::vector<Sensor*> sensors = bus->GetComponents<Sensor>();
        ASSERT_EQ(sensors.size(), 2u);
        // The interface pointer is adjusted like a dynamic_cast's, not reinterpreted.
        EXPECT_EQ(sensors[0], static_cast<Sensor*>(fog));
        EXPECT_EQ(sensors[0]->Reading(), 7);
        EXPECT_EQ(sensors[1]->Reading(), 3);
        EXPECT_EQ(ComponentCast<Sensor>(horn), static_cast<Sensor*>(horn));
        EXPECT_EQ(ComponentCast<Lamp>(horn), nullptr);
        EXPECT_EQ(ComponentCast<const Lamp>(head), head);
        EXPECT_EQ(ComponentCast<Lamp>(nullptr), nullptr);
    }

    // One class has one id wherever it is attached; different classes differ.
    GameObject* car = engine.CreateObject("Car");
    EXPECT_EQ(car->AddComponent<Lamp>()->classId(), lamp->classId());
    EXPECT_NE(head->classId(), lamp->classId());
    EXPECT_NE(lamp->classId(), 0);

    Destroy(head);
    EXPECT_EQ(bus->GetComponent<Headlamp>(), nullptr) << "asked to go, so no longer found";
    EXPECT_EQ(bus->GetComponents<Lamp>(), (std::vector<Lamp*>{lamp, fog}));
}

}  // namespace
