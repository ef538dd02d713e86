// The gameplay controls a new player tries first: the number keys, auto fire, the crosshair's
// colour behind cover and the double reward.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "_Scripts/GameManager.h"
#include "enemy/NPCAttack.h"
#include "platform/core/camera.h"
#include "platform/kit/enemies/body_part_damage.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/kit_scene.h"
#include "platform/kit/player/camera_control.h"
#include "platform/kit/weapons/hit_feedback.h"
#include "platform/kit/weapons/weapon_behaviour.h"
#include "platform/kit/weapons/weapons_manager.h"
#include "platform/media/input.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/content/content_fixture.h"

namespace sl::content::test {
namespace {

using game::GameManager;
// Slots as currentSlot() reports them, not the order of the keys: in mission 1 key 1 gives slot 3
// and key 2 gives slot 0, while in mission 4 key 2 gives slot 2.
constexpr int kKnife = 0, kGrenades = 1, kSniper = 2, kPistol = 3;

// Leaves the mission running with auto fire off and the weapon drawn. OnAutoFire() is a toggle, so
// a test that wants auto fire calls it once more after this.
void startMission(ContentFixture& f, int n) {
    f.startMission(n);
    f.frames(1);
    ASSERT_TRUE(GameManager::instance->autoFire) << "on from the start";
    // Off while the test sets the shot up; a shot's recoil would move the aim.
    GameManager::instance->OnAutoFire();
    f.frames(30);  // the weapon is drawn
}

WeaponsManager& weapons(ContentFixture& f) {
    return *f.engine.findComponent<WeaponsManager>();
}

// The action comes as a pointer to member, so one helper serves any bool of InputActions. It has
// to be set before the frame that is to read it, and Input::endFrame() closes the input only after
// that frame.
void press(ContentFixture& f, bool InputActions::*action) {
    Input::actions().*action = true;
    f.frames(1);
    Input::endFrame();
}

// `key` counts from 0, as in the table below: 0 is key 1 and 8 is key 9.
void numberKey(ContentFixture& f, int key) {
    Input::actions().weaponKey = key;
    f.frames(1);
    Input::endFrame();
}

TEST(NumberKeys, NameTheSameWeaponWhateverIsInHand) {
    struct Case {
        const char* name;
        int mission;
        int swaps;  // SWAP presses before the key
        int key;    // 0 for key 1
        int slot;
    };
    // The swaps change what is in hand before the key goes down, so a key that worked relative to
    // the current weapon would fail: key 1 must give slot 3 after two swaps and after three.
    const Case cases[] = {
        {"1 brings the pistol back from the knife", 1, 2, 0, kPistol},
        {"1 after any number of swaps", 1, 3, 0, kPistol},
        {"2 the knife", 1, 0, 1, kKnife},
        {"3 the grenades", 1, 1, 2, kGrenades},
        {"9 names nothing: the weapon stays", 1, 0, 8, kPistol},
        {"mission 4: 2 the sniper rifle", 4, 1, 1, kSniper},
        {"mission 4: 1 still the chosen gun", 4, 2, 0, kPistol},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentFixture f;  // a fresh engine: no key held from the case before
        startMission(f, c.mission);
        // The swap counts in the table only mean something from a known start, so each case must
        // begin with the pistol.
        ASSERT_EQ(weapons(f).currentSlot(), kPistol);
        for (int i = 0; i < c.swaps; ++i)
            press(f, &InputActions::nextWeapon);
        numberKey(f, c.key);
        EXPECT_EQ(weapons(f).currentSlot(), c.slot);
    }
}

// The first living enemy, stood `metres` ahead of the player, and the view turned onto its
// chest; optionally a wall halfway.
struct Sight {
    // Stays null when no enemy is alive. It points into the fixture's engine, so it must not
    // outlive the fixture.
    EnemyDamage* enemy = nullptr;
};

// The position of the torso part, or a point 1.2 above the enemy's origin when no part is marked
// as the torso.
Vec3 chestOf(EnemyDamage& enemy) {
    for (BodyPartDamage* part : enemy.object().getComponentsInChildren<BodyPartDamage>())
        if (part->kind == BodyPartDamage::Kind::Torso) return part->transform().position();
    return enemy.transform().position() + Vec3{0, 1.2f, 0};
}

// Turns the view onto `point` and waits for any kick or recoil to settle there.
void lookAt(ContentFixture& f, Vec3 point) {
    SceneObject* player = f.find("/Player");
    CameraControl* control = kitscene::cameraControlOf(f.engine, *player);
    Camera* camera = f.engine.findWithTag("MainCamera")->getComponent<Camera>();
    // Each pass measures the eye and view afresh, because the frame in between may move both.
    // After 120 frames it returns wherever the view then points.
    for (int i = 0; i < 120; ++i) {
        Vec3 eye, view;
        camera->viewportRay({0.5f, 0.5f}, eye, view);
        const Vec3 want = (point - eye).normalized();
        // A dot product of 0.99999 is an angle of about a quarter of a degree, or some 5 cm at 12
        // m.
        if (dot(view, want) > 0.99999f) return;
        // Yaw is measured from +z towards +x, so a wish of (0, 0, 1) gives 0 degrees and (1, 0, 0)
        // gives 90. The asin needs a unit vector, hence the normalized() above.
        control->setView(std::atan2(want.x, want.z) * kRadToDeg, std::asin(want.y) * kRadToDeg);
        f.frames(1);
    }
}

Sight enemyAhead(ContentFixture& f, float metres, bool wall) {
    Sight s;
    // With several alive, the last in the list is the one kept.
    for (EnemyDamage* e : f.engine.findComponents<EnemyDamage>())
        if (!e->dead()) s.enemy = e;
    if (!s.enemy) return s;
    // It holds its fire: a hit on the player would kick the view off the aim.
    if (auto* attack = s.enemy->object().getComponentInChildren<game::NPCAttack>(true))
        attack->setEnabled(false);
    Transform& me = f.find("/Player")->transform();
    Vec3 ahead = me.forward();
    // Dropping the tilt keeps the enemy at the player's own height and makes `metres` a distance
    // along the ground.
    ahead = Vec3{ahead.x, 0, ahead.z}.normalized();
    s.enemy->transform().setPosition(me.position() + ahead * metres);
    // The box is centred halfway between eye and chest, so the aim line runs through its middle,
    // about 6 m out for an enemy 12 m away. It goes up before lookAt so that the frames run there
    // already have it.
    if (wall) {
        const Vec3 eye = f.engine.findWithTag("MainCamera")->transform().position();
        SceneObject& cover = f.engine.createObject("Cover");
        cover.transform().setPosition((eye + chestOf(*s.enemy)) * 0.5f);
        cover.addComponent<BoxCollider>(Vec3{3, 3, 1});
    }
    lookAt(f, chestOf(*s.enemy));
    return s;
}

// Limits rather than one exact colour: white fails on its green of 1, while a shade not yet fully
// red can still pass.
bool red(ContentFixture& f) {
    const Color c = f.find("/Canvas/hud/Crosshair/Reticle")->getComponent<Image>()->color;
    return c.r > 0.7f && c.g < 0.5f;
}

TEST(Crosshair, TurnsRedOnlyWhenTheShotWouldMeetTheEnemyFirst) {
    for (bool wall : {false, true}) {
        SCOPED_TRACE(wall ? "behind cover" : "in the open");
        ContentFixture f;
        startMission(f, 1);
        Sight s = enemyAhead(f, 12, wall);
        ASSERT_NE(s.enemy, nullptr);
        f.frames(1);
        RaycastHit first;
        ASSERT_TRUE(weapons(f).current()->firstHitOfAim(first));
        // Behind cover the first object hit is the box, which has no EnemyDamage above it, so the
        // comparison gives false, the same as !wall.
        EXPECT_EQ(first.object && first.object->getComponentInParent<EnemyDamage>() == s.enemy,
                  !wall);
        f.frames(12);
        EXPECT_EQ(red(f), !wall);
    }
}

// The crosshair and auto fire share the frame's aim lines; a question asked between frames
// (the console, a test) sees the world as it is now.
TEST(Crosshair, AskedBetweenFramesSeesCoverPutUpSinceTheFrame) {
    ContentFixture f;
    startMission(f, 1);
    Sight s = enemyAhead(f, 12, false);
    ASSERT_NE(s.enemy, nullptr);
    f.frames(1);
    WeaponBehaviour& gun = *weapons(f).current();
    RaycastHit first;
    ASSERT_TRUE(gun.firstHitOfAim(first));
    ASSERT_EQ(first.object->getComponentInParent<EnemyDamage>(), s.enemy);
    ASSERT_TRUE(gun.aimsAtLivingEnemy());
    const Vec3 eye = f.engine.findWithTag("MainCamera")->transform().position();
    SceneObject& cover = f.engine.createObject("Cover");
    cover.transform().setPosition((eye + chestOf(*s.enemy)) * 0.5f);
    cover.addComponent<BoxCollider>(Vec3{3, 3, 1});
    // No frame may run between adding the box and this question: an answer kept from the last
    // frame would still name the enemy, and that is what the test is there to catch.
    ASSERT_TRUE(gun.firstHitOfAim(first));
    EXPECT_EQ(first.object, &cover);
    EXPECT_FALSE(gun.aimsAtLivingEnemy());
}

// Walking into an enemy who stands still: the player stops against his body head on, and
// glances off his side when a little aside, never coming into it.
TEST(Walking, IntoAnEnemyNeverEntersHisBody) {
    for (float aside : {0.0f, 0.35f}) {
        SCOPED_TRACE(aside);
        ContentFixture f;
        startMission(f, 1);
        Sight s = enemyAhead(f, 3, false);
        ASSERT_NE(s.enemy, nullptr);
        // With his AI running he could move by himself, and the distance measured below would no
        // longer come from the player's walking alone.
        s.enemy->object().getComponent<EnemyAI>()->setEnabled(false);
        Transform& me = f.find("/Player")->transform();
        const Vec3 start = me.position();
        Vec3 ahead = s.enemy->transform().position() - start;
        ahead = Vec3{ahead.x, 0, ahead.z}.normalized();
        const Vec3 right = cross(ahead, Vec3::up()).normalized();
        s.enemy->transform().setPosition(s.enemy->transform().position() + right * aside);
        float nearest = 1e9f;
        for (int i = 0; i < 150; ++i) {
            Input::actions().move = {0, 1};
            f.frames(1);
            const Vec3 to = s.enemy->transform().position() - me.position();
            // The smallest distance over all the frames is kept, so entering the body for a single
            // frame fails even if the player is pushed out again afterwards.
            nearest = std::min(nearest, Vec3{to.x, 0, to.z}.length());
        }
        // Input is shared by all the tests, not held by the fixture, so the walking must not carry
        // over into the next case.
        Input::reset();
        // The capsule's radius and half his chest's depth.
        EXPECT_GT(nearest, 0.35f + 0.15f);
        const float walked = dot(me.position() - start, ahead);
        // Only head on does the enemy bar the way; from the side the player may slide past.
        // Starting 3 m off and keeping more than 0.5 m away, he can walk at most 2.5 m, inside
        // both limits.
        if (aside == 0) {
            EXPECT_GT(walked, 1.5f) << "walked up to him";
            EXPECT_LT(walked, 3.0f) << "got past him";
        }
    }
}

Vec3 headOf(EnemyDamage& enemy) {
    for (BodyPartDamage* part : enemy.object().getComponentsInChildren<BodyPartDamage>())
        if (part->kind == BodyPartDamage::Kind::Head) return part->transform().position();
    return enemy.transform().position() + Vec3{0, 1.7f, 0};
}

// The enemy from behind: a wall a metre in front of it covers all but the top half of its head,
// and the view rests on what shows.
void peekOverAWall(ContentFixture& f, Sight& s) {
    const Vec3 feet = s.enemy->transform().position();
    const Vec3 head = headOf(*s.enemy);
    Transform& me = f.find("/Player")->transform();
    Vec3 toPlayer = me.position() - feet;
    toPlayer = Vec3{toPlayer.x, 0, toPlayer.z}.normalized();
    // The wall is as tall as the head's centre is high. With the head at 1.7, the box is 1.7 high
    // with its middle at 0.85, so its upper edge cuts the head in half and the aim, 0.07 above the
    // centre, passes over it.
    const float top = head.y - feet.y;
    SceneObject& wall = f.engine.createObject("Wall");
    wall.transform().setPosition(feet + toPlayer + Vec3{0, top * 0.5f, 0});
    wall.transform().setRotation(Quat::lookRotation(toPlayer, Vec3::up()));
    wall.addComponent<BoxCollider>(Vec3{3, top, 0.4f});
    lookAt(f, head + Vec3{0, 0.07f, 0});
}

TEST(Crosshair, AHeadPeekingOverCoverThatTakesMostShotsLeavesItWhite) {
    ContentFixture f;
    startMission(f, 1);
    Sight s = enemyAhead(f, 18, false);
    ASSERT_NE(s.enemy, nullptr);
    peekOverAWall(f, s);
    RaycastHit aim;
    WeaponBehaviour& gun = *weapons(f).current();
    // The middle of the aim must already be on the enemy. Otherwise a white crosshair would only
    // show that the aim line is blocked, which another test covers.
    ASSERT_TRUE(gun.firstHitOfAim(aim));
    ASSERT_EQ(aim.object->getComponentInParent<EnemyDamage>(), s.enemy) << "the aim line is on it";
    f.frames(12);
    EXPECT_FALSE(red(f));
    // Auto fire holds too: most of its shots would go into the wall.
    const int loaded = gun.bulletsInMagazine;
    // Switches auto fire back on, since startMission left it off; the magazine was counted just
    // before.
    GameManager::instance->OnAutoFire();
    f.frames(10);
    EXPECT_EQ(gun.bulletsInMagazine, loaded);
}

TEST(AutoFire, FiresWhileTheAimRestsOnALivingEnemyWithAClearLine) {
    struct Case {
        const char* name;
        bool on;
        bool wall;
        bool fires;
    };
    const Case cases[] = {
        {"on, clear line", true, false, true},
        {"on, behind cover", true, true, false},
        {"off", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentFixture f;
        startMission(f, 1);
        WeaponBehaviour& gun = *weapons(f).current();
        const int loaded = gun.bulletsInMagazine;
        Sight s = enemyAhead(f, 10, c.wall);
        ASSERT_NE(s.enemy, nullptr);
        if (c.on) GameManager::instance->OnAutoFire();
        f.frames(2);
        EXPECT_EQ(gun.bulletsInMagazine < loaded, c.fires);
    }
    // Looking at nothing fires nothing, and a dead enemy is no target.
    ContentFixture f;
    startMission(f, 1);
    WeaponBehaviour& gun = *weapons(f).current();
    Sight s = enemyAhead(f, 10, false);
    // Auto fire comes on and the enemy dies with no frame in between, so no shot can leave while
    // he is still a target. The magazine is counted only after that.
    GameManager::instance->OnAutoFire();
    Transform& me = f.find("/Player")->transform();
    s.enemy->applyDamage(
        {.amount = 1000, .attackerPosition = me.position(), .attacker = &me, .byPlayer = true});
    const int loaded = gun.bulletsInMagazine;
    f.frames(30);
    EXPECT_EQ(gun.bulletsInMagazine, loaded);
}

TEST(HitMarker, EachHitOnALivingEnemyMarksTheCrosshairAHeadShotApart) {
    struct Case {
        const char* name;
        bool head;
        bool wall;
        int hits;
    };
    const Case cases[] = {
        {"the chest", false, false, 1},
        {"the head", true, false, 1},
        {"the cover in front", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentFixture f;
        startMission(f, 1);
        Sight s = enemyAhead(f, 8, c.wall);
        ASSERT_NE(s.enemy, nullptr);
        if (c.head) lookAt(f, headOf(*s.enemy));
        WeaponBehaviour& gun = *weapons(f).current();
        // Without spread the shot follows the aim line exactly, so a head aimed at is a head hit
        // and the counts below do not hang on chance.
        gun.spread = 0;
        ASSERT_TRUE(gun.fire());
        const HitFeedback& hits = f.engine.service<HitFeedback>();
        EXPECT_EQ(hits.hits(), c.hits);
        EXPECT_EQ(hits.headHits(), c.head ? 1 : 0);
        // Read straight after fire() with no frame run, so the shot itself has to raise the
        // marker.
        EXPECT_EQ(hits.markerStrength() > 0.9f, c.hits > 0) << "up at once";
        // The extra 0.05 s carries the clock past the end of the marker, which lets the strength
        // be compared with exactly zero.
        f.runFor(HitFeedback::kMarkerTime + 0.05);
        EXPECT_EQ(hits.markerStrength(), 0.0f) << "and gone soon after";
    }
}

TEST(DoubleReward, PaysThisMissionsKillsOnceMoreThenGreysOut) {
    ContentFixture f;
    startMission(f, 1);
    Transform& me = f.find("/Player")->transform();
    // The condition does the killing too: it runs before each frame and strikes whoever is alive,
    // so enemies who turn up later are also dealt with. It gives up after 1200 frames.
    ASSERT_TRUE(f.runUntil(
        [&] {
            for (EnemyDamage* e : f.engine.findComponents<EnemyDamage>())
                if (!e->dead())
                    e->applyDamage({.amount = 1000,
                                    .attackerPosition = me.position(),
                                    .attacker = &me,
                                    .byPlayer = true});
            return f.shown("/Canvas/LevelComplete");
        },
        60 * 20));
    ASSERT_EQ(f.store().getInt("Kills"), 2);
    const int earned = f.store().getInt("HightScore");
    EXPECT_EQ(earned, 100);
    EXPECT_FALSE(f.shown("/Canvas/Objective_Complete")) << "the banner gives way to the panel";
    const std::string summary = "/Canvas/LevelComplete/Card/Summary";
    // A reference to the component's own text, so it is checked before the button is pressed; the
    // new text is fetched again afterwards.
    const std::string& line = f.find(summary)->getComponent<Text>()->text;
    EXPECT_TRUE(line.starts_with("TIME 0:")) << line;
    EXPECT_TRUE(line.ends_with("   KILLS 2   HEAD SHOTS 0   COINS +100")) << line;
    const std::string button = "/Canvas/LevelComplete/Card/Double Reward";
    f.press(button);
    f.frames(1);
    EXPECT_EQ(f.store().getInt("HightScore"), earned + 100);
    EXPECT_FALSE(f.find(button)->getComponent<Button>()->interactable);
    EXPECT_TRUE(f.find(summary)->getComponent<Text>()->text.ends_with("COINS +200"));
    // Calls the handler directly, past the button that no longer takes a press. The total went
    // from 100 to 200 with the first reward and has to stay at 200.
    GameManager::instance->OnDoubleReward();  // a second call, however it comes
    f.frames(1);
    EXPECT_EQ(f.store().getInt("HightScore"), earned + 100);
    EXPECT_TRUE(f.shown("/Canvas/LevelComplete"));
}

}  // namespace
}  // namespace sl::content::test
