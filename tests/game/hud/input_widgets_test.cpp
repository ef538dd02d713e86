/*
 * Checks the input-driven helpers of the HUD: turning and enlarging the gun by drag, switching
 * between walking and driving, delayed trails, and showing or hiding panels. The gun control, the
 * mode switch and the trail delay work while frames run, so their tests call a handler and then
 * advance the engine. Hiding trails and the panel helpers take effect within the call. The base
 * scene gives each test a new engine, and the fixtures add their own objects to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "_Scripts/GunInteraction.h"
#include "_Scripts/PlayManager.h"
#include "_Scripts/TrailsOnOff.h"
#include "_Scripts/gameobjectOff.h"
#include "_Scripts/object_on.h"
#include "hud_fixture.h"
#include "platform/media/input.h"
#include "platform/ui/binding.h"
#include "platform/ui/button.h"

namespace game::test {
namespace {

// Turn about the up axis, degrees in (-180, 180].
float yaw(const sl::SceneObject& o) {
    // Angles above 180 are folded to the negative side, 350 to -10, so a slight turn the other way
    // compares as near 0.
    float y = o.transform().localEulerAngles().y;
    return y > 180 ? y - 360 : y;
}

// --- press-and-drag gun control --------------------------------------------------------------

class GunInteractionTest : public HudScene {
protected:
    GunInteractionTest() {
        button = &object("Gun Button").addComponent<sl::Button>();
        button->transform().setLocalScale({2, 2, 1});
        gun = &object("Gun");
        control = &object("Gun Control").addComponent<GunInteraction>();
        control->gunButton = button;
        control->gunparent = gun;
        sl::Input::setPointer({400, 300}, false);
        frames(1);  // first frame: the button's size is taken here
    }
    float scaleX() const { return button->transform().localScale().x; }
    // Moves the pointer by `dx` pixels per frame for `count` frames.
    void drag(float dx, int count) {
        for (int i = 0; i < count; ++i) {
            sl::Vec2 p = sl::Input::pointerPosition();
            // Also moves 7 pixels vertically, which must not tilt the gun. The pointer is reported
            // as pressed even after OnUp(), so a control that watched the pointer instead of
            // isZoomed would keep turning.
            sl::Input::setPointer({p.x + dx, p.y + 7}, true);
            frames(1);
        }
    }

    sl::Button* button = nullptr;
    sl::SceneObject* gun = nullptr;
    GunInteraction* control = nullptr;
};

// The other tests calculate with these defaults; changing one breaks their expected numbers.
TEST_F(GunInteractionTest, DefaultsAndFirstFrameSize) {
    EXPECT_FLOAT_EQ(control->zoomScale, 1.5f);
    EXPECT_FLOAT_EQ(control->zoomSpeed, 3.0f);
    EXPECT_FLOAT_EQ(control->rotationSpeed, 5.0f);
    EXPECT_FALSE(control->isZoomed);
    EXPECT_EQ(control->originalScale, (sl::Vec3{2, 2, 1}));
}

TEST_F(GunInteractionTest, PressWithoutMovingOnlyEnlargesTheButton) {
    control->OnDown();
    EXPECT_TRUE(control->isZoomed);
    EXPECT_EQ(control->lastMousePosition, (sl::Vec3{400, 300, 0}));
    frames(1);
    // One step of frame time x zoomSpeed towards 2 x 1.5.
    EXPECT_NEAR(scaleX(), 2 + (3 - 2) * kFrame * 3, 1e-5);
    frames(300);
    // Each step covers a share of the remaining gap, so the size nears 3 without quite landing on
    // it; hence the tolerance.
    EXPECT_NEAR(scaleX(), 3, 1e-3);
    EXPECT_NEAR(button->transform().localScale().z, 1.5f, 1e-3);
    EXPECT_NEAR(yaw(*gun), 0, 1e-4);
}

TEST_F(GunInteractionTest, HorizontalDragTurnsTheGunAboutItsUpAxis) {
    control->OnDown();
    drag(10, 6);  // 60 px right in 6 frames
    // The turn is pixels times rotationSpeed times frame time, summed over the frames. Going 30
    // pixels back leaves a net 30, so half the turn remains.
    EXPECT_NEAR(yaw(*gun), 60 * 5 * kFrame, 1e-3);
    EXPECT_NEAR(gun->transform().localEulerAngles().x, 0, 1e-3);
    drag(-10, 3);
    EXPECT_NEAR(yaw(*gun), 30 * 5 * kFrame, 1e-3);
    // The stored position moves along with the pointer; measured from the press instead, the same
    // pixels would count again in later frames.
    EXPECT_EQ(control->lastMousePosition.x, sl::Input::pointerPosition().x);
}

TEST_F(GunInteractionTest, ReleaseShrinksBackAtTheSameRateAndStopsTurning) {
    control->OnDown();
    drag(10, 30);
    const float turned = yaw(*gun);
    const float held = scaleX();
    control->OnUp();
    EXPECT_FALSE(control->isZoomed);
    drag(25, 1);
    EXPECT_NEAR(scaleX(), held + (2 - held) * kFrame * 3, 1e-5);
    drag(25, 299);
    EXPECT_NEAR(yaw(*gun), turned, 1e-4);
    EXPECT_NEAR(scaleX(), 2, 1e-3);
}

TEST_F(GunInteractionTest, PointerEventsOfTheButtonDriveIt) {
    sl::bindEvent(button->onPointerDown, *control, &GunInteraction::OnDown);
    sl::bindEvent(button->onPointerUp, *control, &GunInteraction::OnUp);
    button->pointerWentDown();
    EXPECT_TRUE(control->isZoomed);
    button->pointerWentUp();
    EXPECT_FALSE(control->isZoomed);
}

TEST_F(GunInteractionTest, PausedTimeFreezesSizeAndTurn) {
    control->OnDown();
    // Size and turn are both scaled by the frame time, which is 0 here, so 100 pixels of drag
    // change nothing.
    sl::Time::setTimeScale(0);
    drag(10, 10);
    EXPECT_FLOAT_EQ(scaleX(), 2);
    EXPECT_NEAR(yaw(*gun), 0, 1e-5);
}

// --- on foot and in the vehicle --------------------------------------------------------------

class PlayManagerTest : public HudScene {
protected:
    PlayManagerTest() {
        manager = &object("Play Manager").addComponent<PlayManager>();
        // The order matters: index 2 is the one whose place is shared with the vehicle; the tests
        // expect the other two just to be shown and hidden.
        for (const char* name : {"Body", "Arms", "FPS Player"}) {
            players.push_back(&object(name));
            manager->players.push_back(players.back());
        }
        manager->vehicle = vehicle = &object("Vehicle");
        manager->vehicleCam = vehicleCam = &object("Vehicle Cam");
        manager->vehicleCanvess = vehicleCanvas = &object("Vehicle Canvas");
        manager->FPSCanves = fpsCanvas = &object("FPS Canvas");
    }
    void expectMode(bool inVehicle) {
        for (sl::SceneObject* p : players)
            EXPECT_EQ(p->activeSelf(), !inVehicle) << p->name();
        for (sl::SceneObject* o : {vehicle, vehicleCam, vehicleCanvas})
            EXPECT_EQ(o->activeSelf(), inVehicle) << o->name();
        EXPECT_EQ(fpsCanvas->activeSelf(), !inVehicle);
    }
    static void expectSamePlace(const sl::SceneObject& a, const sl::SceneObject& b) {
        EXPECT_NEAR(distance(a.transform().position(), b.transform().position()), 0, 1e-4);
        EXPECT_NEAR(sl::angleBetween(a.transform().rotation(), b.transform().rotation()), 0, 1e-2);
    }

    PlayManager* manager = nullptr;
    std::vector<sl::SceneObject*> players;
    sl::SceneObject *vehicle = nullptr, *vehicleCam = nullptr, *vehicleCanvas = nullptr,
                    *fpsCanvas = nullptr;
};

TEST_F(PlayManagerTest, OnFootTheVehicleFollowsThePlayerEveryFrame) {
    vehicle->transform().setPosition({50, 0, 50});
    frames(1);
    expectMode(false);
    expectSamePlace(*vehicle, *players[2]);
    players[2]->transform().setPositionAndRotation({3, 1, -4}, sl::Quat::euler(0, 90, 0));
    frames(1);
    expectSamePlace(*vehicle, *players[2]);
}

TEST_F(PlayManagerTest, SwitchingTakesEffectNextFrameAndResumesWhereTheOtherLeftOff) {
    players[2]->transform().setPosition({5, 0, 5});
    frames(1);
    // True selects the vehicle. The call merely records it; the objects change in the next frame.
    manager->FPSOn(true);
    EXPECT_FALSE(vehicle->activeSelf());
    frames(1);
    expectMode(true);

    // While driving, the roles swap: the hidden player copies the vehicle, which is why walking
    // resumes at (20, 0, 30).
    vehicle->transform().setPositionAndRotation({20, 0, 30}, sl::Quat::euler(0, 45, 0));
    frames(1);
    expectSamePlace(*players[2], *vehicle);

    manager->FPSOn(false);
    frames(1);
    expectMode(false);
    EXPECT_NEAR(distance(players[2]->transform().position(), {20, 0, 30}), 0, 1e-4);
    manager->VehicleOn();
    frames(1);
    expectMode(false);
}

// Objects switched on from outside do not stay on against the mode, since the next frame puts them
// back.
TEST_F(PlayManagerTest, ModeIsReappliedEveryFrame) {
    manager->j = true;
    frames(1);
    players[0]->setActive(true);
    fpsCanvas->setActive(true);
    frames(1);
    expectMode(true);
}

// With two players there is no index 2 to place, which is reported as an error, but hiding and
// showing must not depend on it.
TEST_F(PlayManagerTest, TooFewPlayersIsReportedAndTheSwitchStillApplies) {
    manager->players.resize(2);
    manager->j = true;
    frames(2);
    EXPECT_GE(engine.errorCount(), 1u);
    EXPECT_FALSE(players[0]->activeSelf());
    EXPECT_TRUE(vehicle->activeSelf());
}

// --- trails ----------------------------------------------------------------------------------

class TrailsTest : public HudScene {
protected:
    TrailsTest() {
        trails = &object("Trails Switch").addComponent<TrailsOnOff>();
        for (const char* name : {"Trail L", "Trail R", "Trail C"}) {
            sl::SceneObject& t = object(name);
            t.setActive(false);
            objects.push_back(&t);
            trails->trailsObj.push_back(&t);
        }
        frames(1);
    }
    int shownCount() const {
        int n = 0;
        for (sl::SceneObject* o : objects)
            n += o->activeSelf() ? 1 : 0;
        return n;
    }

    TrailsOnOff* trails = nullptr;
    std::vector<sl::SceneObject*> objects;
};

// The delay is half a second: nothing at 0.45, all three at 0.55. TrailOff() is checked without a
// frame in between.
TEST_F(TrailsTest, OnAfterHalfASecondOffAtOnce) {
    trails->TrailOn2();
    runFor(0.45);
    EXPECT_EQ(shownCount(), 0);
    runFor(0.1);
    EXPECT_EQ(shownCount(), 3);
    trails->TrailOff();
    EXPECT_EQ(shownCount(), 0);
}

// TrailOff() hides what is shown now and leaves a pending request running: 0.2 + 0.25 is still
// before the delay ends, and 0.1 more brings the trails back.
TEST_F(TrailsTest, OffDuringTheDelayDoesNotCancelIt) {
    for (sl::SceneObject* o : objects)
        o->setActive(true);
    trails->TrailOn2();
    runFor(0.2);
    trails->TrailOff();
    EXPECT_EQ(shownCount(), 0);
    runFor(0.25);
    EXPECT_EQ(shownCount(), 0);
    runFor(0.1);
    EXPECT_EQ(shownCount(), 3);
}

// The requests come due at 0.5 and 0.8. Trails seen at 0.55 come from the first; after they are
// hidden, the second shows them again by 0.85.
TEST_F(TrailsTest, EachRequestRunsItsOwnDelay) {
    trails->TrailOn2();
    runFor(0.3);
    trails->TrailOn2();
    EXPECT_EQ(trails->runningRoutines(), 2);
    runFor(0.25);
    EXPECT_EQ(shownCount(), 3);
    trails->TrailOff();
    runFor(0.3);
    EXPECT_EQ(shownCount(), 3);
}

// A pending delay belongs to the switch object and ends when that object is deactivated, so
// nothing appears even 1.2 seconds after the request.
TEST_F(TrailsTest, HidingTheSwitchEndsThePendingDelay) {
    trails->TrailOn2();
    runFor(0.2);
    trails->object().setActive(false);
    runFor(1.0);
    EXPECT_EQ(shownCount(), 0);
}

TEST_F(TrailsTest, DestroyedTrailIsSkipped) {
    engine.destroy(*objects[0]);
    frames(1);
    // The test drops its plain pointer, which no longer refers to a live object; the switch still
    // lists the trail and has to skip it.
    objects.erase(objects.begin());
    trails->TrailOn2();
    runFor(0.6);
    EXPECT_EQ(shownCount(), 2);
    EXPECT_EQ(engine.errorCount(), 0u);
}

// --- show and hide on request ----------------------------------------------------------------

TEST_F(HudScene, GameobjectOffHidesOnlyItsOwnObject) {
    sl::SceneObject& panel = object("Panel");
    sl::SceneObject& popup = object("Popup", &panel);
    auto& off = popup.addComponent<gameobjectOff>();
    off.OffObject();
    EXPECT_FALSE(popup.activeSelf());
    EXPECT_TRUE(panel.activeSelf());
}

// The banner disappears by way of its parent: its own flag stays on, but it is inactive in the
// hierarchy.
TEST_F(HudScene, ObjectOnShowsItsObjectAndHidesItsParent) {
    sl::SceneObject& next = object("Next Panel");
    next.setActive(false);
    sl::SceneObject& group = object("Intro");
    sl::SceneObject& banner = object("Banner", &group);
    auto& on = banner.addComponent<object_on>();
    on.obj = &next;
    on.OnComplete();
    EXPECT_TRUE(next.activeSelf());
    EXPECT_FALSE(group.activeSelf());
    EXPECT_TRUE(banner.activeSelf());
    EXPECT_FALSE(banner.activeInHierarchy());
}

// Showing the object must not depend on the parent, so it happens even though hiding the parent
// fails. The call goes through a button; the engine counts the error, and press() still returns
// true.
TEST_F(HudScene, ObjectOnWithoutAParentShowsItsObjectAndReports) {
    sl::SceneObject& next = object("Next Panel");
    next.setActive(false);
    sl::SceneObject& banner = object("Banner");
    auto& on = banner.addComponent<object_on>();
    on.obj = &next;
    auto& button = object("Done").addComponent<sl::Button>();
    sl::bind(button, on, &object_on::OnComplete);
    frames(1);
    EXPECT_TRUE(button.press());
    EXPECT_TRUE(next.activeSelf());
    EXPECT_TRUE(banner.activeSelf());
    EXPECT_EQ(engine.errorCount(), 1u);
}

}  // namespace
}  // namespace game::test
