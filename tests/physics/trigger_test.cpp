#include <algorithm>

#include "tests/core/recorder.h"
#include "tests/physics/physics_scene.h"

namespace sl::test {
namespace {

using Reports = std::vector<std::string>;

// A kill zone: hides whatever enters and, the first time, drops a marker inside itself.
class KillZone : public Component {
protected:
    void triggerEnter(SceneObject& other) override {
        other.setActive(false);
        if (dropped) return;
        dropped = true;
        SceneObject& marker = engine().createObject("Marker");
        marker.setTag("Marker");
        marker.addComponent<SphereCollider>(0.2f);
    }
    bool dropped = false;
};

// A trigger volume at the origin and a runner that is moved by its transform, as the player's
// capsule is by the movement code.
class Triggers : public PhysicsScene {
protected:
    Triggers() {
        gate = &object("Gate", {0, 0, 0});
        gate->setTag("Gate");
        gate->addComponent<BoxCollider>(Vec3{2, 2, 2}).isTrigger = true;
        gate->addComponent<Recorder>(journal, "gate");
        runner = &object("Runner", kOutside);
        runner->setTag("Player");
        runner->addComponent<CapsuleCollider>(0.4f, 1.8f);
        runner->addComponent<Recorder>(journal, "runner");
        frames(3);
        reports();
    }
    // The trigger calls received since the last look, in order.
    Reports reports() {
        Reports out;
        for (const std::string& line : journal) {
            if (line.find(":enter ") != std::string::npos ||
                line.find(":exit ") != std::string::npos)
                out.push_back(line);
        }
        journal.clear();
        return out;
    }
    void place(SceneObject& o, Vec3 p) { o.transform().setPosition(p); }

    static constexpr Vec3 kOutside{-6, 0, 0};
    SceneObject* gate = nullptr;
    SceneObject* runner = nullptr;
};

TEST_F(Triggers, EnterAndExitReachBothObjectsOnce) {
    place(*runner, {0.5f, 0, 0});
    frames(3);
    EXPECT_EQ(reports(), (Reports{"gate:enter Player", "runner:enter Gate"}));
    place(*runner, {-0.5f, 0.2f, 0});  // moving about inside is no news
    frames(3);
    EXPECT_EQ(reports(), Reports{});
    place(*runner, kOutside);
    frames(3);
    EXPECT_EQ(reports(), (Reports{"gate:exit Player", "runner:exit Gate"}));
}

TEST_F(Triggers, HiddenTriggerReportsNothingAndLooksAfreshWhenShown) {
    gate->setActive(false);
    place(*runner, {0.5f, 0, 0});
    frames(3);
    place(*runner, kOutside);
    frames(3);
    place(*runner, {0.5f, 0, 0});
    frames(3);
    EXPECT_EQ(reports(), Reports{});

    gate->setActive(true);  // the runner is inside when the trigger comes back
    frames(3);
    EXPECT_EQ(reports(), (Reports{"gate:enter Player", "runner:enter Gate"}));
}

TEST_F(Triggers, ColliderLeavingTheWorldInsideIsForgottenWithoutExit) {
    place(*runner, {0.5f, 0, 0});
    frames(3);
    reports();
    runner->getComponent<CapsuleCollider>()->setEnabled(false);
    frames(3);
    EXPECT_EQ(reports(), Reports{});
    runner->getComponent<CapsuleCollider>()->setEnabled(true);
    frames(3);
    EXPECT_EQ(reports(), (Reports{"gate:enter Player", "runner:enter Gate"}));

    // Destroyed inside: no exit either, and nothing dangles.
    engine.destroy(*runner);
    frames(3);
    EXPECT_EQ(reports(), Reports{});
}

TEST_F(Triggers, ReportsFollowRegistrationOrderAndLayerRules) {
    world().setLayerCollision(0, 13, false);
    SceneObject& b = object("B", kOutside);
    b.setTag("B");
    b.addComponent<SphereCollider>(0.3f);
    SceneObject& ghost = object("Ghost", kOutside, 13);  // a layer the gate does not see
    ghost.setTag("Ghost");
    ghost.addComponent<SphereCollider>(0.3f);
    frames(2);
    // All three arrive in the same step; B was registered after the runner.
    place(b, {0, 0, 0.5f});
    place(ghost, {0, 0, -0.5f});
    place(*runner, {0.5f, 0, 0});
    frames(3);
    Reports got = reports();
    Reports gateSide;
    std::copy_if(got.begin(), got.end(), std::back_inserter(gateSide),
                 [](const std::string& s) { return s.starts_with("gate:"); });
    EXPECT_EQ(gateSide, (Reports{"gate:enter Player", "gate:enter B"}));
}

// Reports already worked out for a step go to colliders still in the world; what a report
// adds to the world is seen from the next step.
TEST_F(Triggers, ReportsThatChangeTheWorldAreSafe) {
    gate->addComponent<KillZone>();
    place(*runner, {0.5f, 0, 0});
    frames(4);
    // The runner was hidden by the gate's report, so its own never came; the marker came in
    // a later step.
    EXPECT_EQ(reports(), (Reports{"gate:enter Player", "gate:enter Marker"}));
    EXPECT_FALSE(runner->activeSelf());
    EXPECT_FALSE(engine.find("/Marker")->activeSelf());
}

TEST_F(Triggers, FallingBodyIsReportedByTheColliderThatPassesThrough) {
    box("Ground", {0, -5.5f, 0}, {20, 1, 20});
    SceneObject& crate = object("Crate", {0, 4, 0});
    crate.addComponent<RigidBody>();
    SceneObject& lid = crate.createChild("Lid");  // a collider of the crate's body
    lid.setTag("Lid");
    lid.addComponent<BoxCollider>(Vec3{0.6f, 0.6f, 0.6f});
    frames(120);  // down through the gate onto the ground below it
    EXPECT_EQ(reports(), (Reports{"gate:enter Lid", "gate:exit Lid"}));
    EXPECT_LT(crate.transform().position().y, -4.0f);
}

}  // namespace
}  // namespace sl::test
