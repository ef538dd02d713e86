/*
 * Drives the arena's player through the shared input actions and checks walking, crouching,
 * leaning, aiming, death and firing. The fixture builds a bare arena and keeps pointers to the
 * main parts; a test sets an action, runs frames so that the player's components act on it, and
 * reads the outcome. Actions stay set until they are changed, so held buttons are released and
 * one-frame turns cleared by hand.
 */
#include "platform/kit/player/camera_control.h"
#include "platform/kit/props/lean_collider_damage.h"
#include "platform/kit/weapons/weapons_manager.h"
#include "platform/media/input.h"
#include "platform/media/settings.h"
#include "tests/kit/kit_fixture.h"

namespace sl::test {
namespace {

// The whole player of the arena, on a floor: movement, input, character, camera, weapons.
class Player : public KitScene {
protected:
    // Enemies, cover, props and the dividing wall are left out so that they can't get in a test's
    // way. The arena has to be built before the tags are looked up, since the objects found are
    // used without a null check.
    Player() {
        ArenaOptions options;
        options.enemies = 0;
        options.coverBoxes = 0;
        options.props = false;
        options.dividingWall = false;
        options.playerStart = {0, 0, 0};
        buildArena(engine.activeScene(), options);
        player = engine.findWithTag("Player");
        movement = player->getComponent<PlayerMovement>();
        camera = engine.findWithTag("MainCamera")->getComponent<CameraControl>();
        frames(2);
    }

    SceneObject* player;
    PlayerMovement* movement;
    CameraControl* camera;
};

TEST_F(Player, WalksWhereItLooksAndIsStoppedByAWall) {
    block("Wall", {0, 1.5f, 5}, {10, 3, 0.5f});
    Input::actions().look = {90, 0};  // a quarter turn right: facing +x
    frames(1);
    // The look action turns the view on each frame it is set, so 90 left in place would keep the
    // player spinning.
    Input::actions().look = {};
    Input::actions().move = {0, 1};
    frames(60);
    Vec3 p = player->transform().position();
    EXPECT_NEAR(p.x, movement->walkSpeed, 0.5f);
    EXPECT_NEAR(p.z, 0, 0.05f);
    EXPECT_TRUE(movement->grounded());

    camera->setView(0, 0);  // facing the wall
    // The move action is still {0, 1}, so the player now walks along +z for two seconds. The
    // wall's near face is at 5 - 0.25 = 4.75, and the body's centre has to stop a radius short of
    // it, give or take 0.05.
    frames(120);
    p = player->transform().position();
    EXPECT_LT(p.z, 5 - 0.25f - movement->radius + 0.05f);
    EXPECT_GT(p.z, 3.5f);
}

TEST_F(Player, CannotStandUpUnderALowCeiling) {
    Input::actions().crouch = true;
    frames(1);
    // Letting go of the button doesn't raise the player; the crouch holds.
    Input::actions().crouch = false;
    ASSERT_TRUE(movement->crouched());
    block("Ceiling", {0, 1.5f, 0}, {4, 0.2f, 4});  // 1.4 m of room: enough crouched only
    EXPECT_FALSE(movement->setPose(PlayerMovement::Pose::Stand));
    EXPECT_TRUE(movement->crouched());
    frames(30);
    EXPECT_LT(movement->eyeHeight(), movement->standEye - 0.3f);
    engine.destroy(*engine.find("/Ceiling"));
    frames(1);
    EXPECT_TRUE(movement->setPose(PlayerMovement::Pose::Stand));
}

TEST_F(Player, TheLeanProxyPeeksOutAndItsHitsHurtThePlayer) {
    SceneObject& proxy = *movement->leanProxy;
    const float atRest = proxy.transform().position().x;
    Input::actions().leanRight = true;
    frames(30);
    EXPECT_NEAR(proxy.transform().position().x - atRest, movement->leanDistance, 0.05f);
    EXPECT_EQ(proxy.layer(), kLeanLayer);
    auto& character = *player->getComponent<PlayerCharacter>();
    proxy.getComponent<LeanColliderDamage>()->applyDamage(15);
    EXPECT_FLOAT_EQ(character.hitPoints, 85);

    // A wall beside the head cuts the lean short.
    Input::actions().leanRight = false;
    frames(30);
    // The near face is at x = 0.6 - 0.1 = 0.5. The wall goes up only after the proxy has had half
    // a second to come back to rest.
    block("Wall", {0.6f, 1.5f, 0}, {0.2f, 3, 2});
    Input::actions().leanRight = true;
    frames(30);
    EXPECT_LT(proxy.transform().position().x - atRest, 0.35f);
}

TEST_F(Player, AimingNarrowsTheViewAndDeathDropsIt) {
    const float base = camera->baseFieldOfView();
    Input::actions().aim = true;
    frames(60);
    auto* lens = camera->object().getComponent<Camera>();
    auto* weapons = player->getComponentInChildren<WeaponsManager>();
    ASSERT_NE(weapons->current(), nullptr);
    EXPECT_NEAR(lens->fieldOfView, weapons->current()->aimFieldOfView, 0.5f);
    Input::actions().aim = false;
    frames(60);
    EXPECT_NEAR(lens->fieldOfView, base, 0.5f);

    ASSERT_TRUE(weapons->object().activeInHierarchy());
    // One call takes far more than the player's points; the view then needs time to sink to the
    // ground, hence the two seconds of frames.
    player->getComponent<PlayerCharacter>()->applyDamage(500, nullptr, false);
    frames(120);
    EXPECT_LT(camera->transform().position().y, 0.5f);
    EXPECT_FALSE(player->getComponent<PlayerInput>()->inputEnabled);
    EXPECT_FALSE(weapons->object().activeInHierarchy()) << "no gun floats over the fallen view";
}

TEST_F(Player, TheFieldOfViewSettingShowsAtOnceAndAimingStillNarrowsIt) {
    auto* lens = camera->object().getComponent<Camera>();
    const float own = lens->fieldOfView;
    PlayerSettings s;
    s.fieldOfView = 90;
    Settings::set(s);
    frames(1);
    EXPECT_FLOAT_EQ(lens->fieldOfView, own) << "a camera that does not follow the settings";
    camera->fieldOfViewFromSettings = true;
    frames(1);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 90) << "no easing towards a new setting";
    Input::actions().aim = true;
    frames(60);
    EXPECT_LT(lens->fieldOfView, 60);
    Input::actions().aim = false;
    frames(60);
    EXPECT_NEAR(lens->fieldOfView, 90, 0.5f);
    // Settings::set is a static call that takes no engine, so the test ends the binding itself. An
    // ASSERT that failed above this line would return without reaching it.
    Settings::unbind();
}

TEST_F(Player, TheFireButtonFiresTheWeaponInHand) {
    auto* weapons = player->getComponentInChildren<WeaponsManager>();
    WeaponBehaviour* rifle = weapons->current();
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(weapons->currentSlot(), 4);
    const int before = rifle->bulletsInMagazine;
    frames(30);  // past the draw time
    Input::actions().fire = true;
    frames(30);  // half a second of automatic fire at 0.1 s a shot
    EXPECT_NEAR(before - rifle->bulletsInMagazine, 5, 1);
    // The button has to be up before the pistol is tried, so that setting fire again counts as a
    // new press.
    Input::actions().fire = false;
    // The pistol fires once a press.
    Input::actions().selectSlot = 3;
    frames(1);
    Input::actions().selectSlot = -1;
    WeaponBehaviour* pistol = weapons->current();
    ASSERT_EQ(weapons->currentSlot(), 3);
    frames(30);
    const int loaded = pistol->bulletsInMagazine;
    Input::actions().fire = true;
    frames(30);
    EXPECT_EQ(loaded - pistol->bulletsInMagazine, 1);
}

}  // namespace
}  // namespace sl::test
