/*
 * Plays the demolition and file-picking objectives from the player entering a volume to the
 * mission's flag being set. A test builds the mission, wires the objective while its object is
 * inactive, then activates it and runs a frame, because that frame binds the Pick button. Trigger
 * events are handed straight to the engine, so positions play no part. Pressing Pick starts a
 * timed sequence, which the tests check just before and just after each expected change.
 */
#include <gtest/gtest.h>

#include "_Level_Scripts/Comunication_Equipment_Destroy.h"
#include "_Level_Scripts/Destroy_Tank.h"
#include "_Level_Scripts/pick_file.h"
#include "platform/core/mesh_renderer.h"
#include "tests/game/story_fixture.h"

namespace game::test {
namespace {

class Objectives : public StoryFixture, public ::testing::Test {
protected:
    sl::SceneObject& player() { return *manager->FPS_Player; }
    sl::SceneObject& pickButton() { return director->Pick->object(); }
    void enter(sl::SceneObject& volume, sl::SceneObject& body) {
        engine.deliverTrigger(volume, body, true);
    }
    void leave(sl::SceneObject& volume, sl::SceneObject& body) {
        engine.deliverTrigger(volume, body, false);
    }

    // A demolition objective of the given class beside a target, in a running mission.
    template <class T>
    T& demolition(int mission) {
        build(mission);
        engine.frame(kFrame);
        sl::SceneObject& site = engine.createObject("Site");
        // Inactive while the references are filled in, so the objective does not start with empty
        // fields.
        site.setActive(false);
        T& objective = site.addComponent<T>();
        objective.blast_particles = &engine.createObject("Blast");
        objective.blast_particles->setActive(false);
        objective.particles = &engine.createObject("Smoke");
        objective.Object_To_Destroy = &engine.createObject("Target");
        site.setActive(true);
        engine.frame(kFrame);  // its first frame binds the Pick button
        return objective;
    }
};

TEST_F(Objectives, DemolitionSequence) {
    auto& objective = demolition<Comunication_Equipment_Destroy>(8);
    sl::SceneObject& site = objective.object();
    // A sl::Ref because the sequence destroys this object: the handle then tests false, where a
    // plain reference would dangle.
    sl::Ref<sl::SceneObject> target(*objective.Object_To_Destroy);

    sl::SceneObject& stranger = engine.createObject("Crate");
    stranger.setTag("Untagged");
    enter(site, stranger);
    EXPECT_FALSE(pickButton().activeSelf());
    EXPECT_TRUE(objective.particles->activeSelf());

    enter(site, player());
    EXPECT_TRUE(pickButton().activeSelf());
    EXPECT_FALSE(objective.particles->activeSelf());
    leave(site, player());
    EXPECT_FALSE(pickButton().activeSelf());
    EXPECT_FALSE(objective.particles->activeSelf());  // hidden for good
    enter(site, player());
    ASSERT_TRUE(director->Pick->press());
    EXPECT_FALSE(pickButton().activeSelf());
    EXPECT_EQ(director->objective_text->text, "Bomb Attached, Move away");
    leave(site, player());  // walking away does not stop the charge

    // Brackets the fuse: no blast 2.95 s after the press, blast by 3.05 s. The flag is bracketed
    // likewise, unset at about 4.9 s and set just past 5 s.
    runFor(2.95);
    EXPECT_FALSE(objective.blast_particles->activeSelf());
    runFor(0.1);
    EXPECT_TRUE(objective.blast_particles->activeSelf());
    engine.frame(kFrame);
    EXPECT_FALSE(target);
    runFor(1.85);
    EXPECT_FALSE(Level_8::instance->Com_Destroyed);
    runFor(0.1);
    EXPECT_TRUE(Level_8::instance->Com_Destroyed);

    // A second press runs it all again, the target already gone.
    Level_8::instance->Com_Destroyed = false;
    // Clears what the first run left behind, so the checks below can pass only if the second run
    // sets it again.
    objective.blast_particles->setActive(false);
    director->objective_text->text = "";
    enter(site, player());
    ASSERT_TRUE(director->Pick->press());
    EXPECT_EQ(director->objective_text->text, "Bomb Attached, Move away");
    runFor(5.1);
    EXPECT_TRUE(objective.blast_particles->activeSelf());
    EXPECT_TRUE(Level_8::instance->Com_Destroyed);
}

TEST_F(Objectives, TankSetsMissionSixsFlagAndPauseHoldsTheFuse) {
    auto& objective = demolition<Destroy_Tank>(6);
    enter(objective.object(), player());
    director->Pick->press();
    runFor(1);
    // The fuse has burnt 1 s. The 600 frames at scale 0 must add nothing to it, and the 4.1 s
    // afterwards bring it to 5.1 s, past the 5 s the sequence takes.
    sl::Time::setTimeScale(0);
    engine.runFrames(600, kFrame);
    EXPECT_FALSE(objective.blast_particles->activeSelf());
    sl::Time::setTimeScale(1);
    runFor(4.1);
    EXPECT_TRUE(Level_6::instance->Tank_Destroyed);
}

TEST_F(Objectives, FileVanishesAtOnceAndIsHiddenWhenPicked) {
    build(5);
    engine.frame(kFrame);
    sl::SceneObject& file = *Level_5::instance->File;
    // Picking disables this renderer at once but leaves the object active. The object is switched
    // off along with the flag being set, between 2.9 and 3.1 s.
    auto& mesh = file.addComponent<sl::MeshRenderer>();
    sl::SceneObject& desk = engine.createObject("Desk");
    desk.setActive(false);
    desk.addComponent<pick_file>().file = &file;
    desk.setActive(true);
    engine.frame(kFrame);
    enter(desk, player());
    ASSERT_TRUE(director->Pick->press());
    EXPECT_EQ(director->objective_text->text, "File Picked");
    EXPECT_FALSE(mesh.isEnabled());
    EXPECT_TRUE(file.activeSelf());
    runFor(2.9);
    EXPECT_FALSE(Level_5::instance->File_Picked);
    EXPECT_TRUE(file.activeSelf());
    runFor(0.2);
    EXPECT_TRUE(Level_5::instance->File_Picked);
    EXPECT_FALSE(file.activeSelf());
}

}  // namespace
}  // namespace game::test
