#include <string>

#include "platform/kit/weapons/view_model_motion.h"
#include "platform/kit/weapons/weapons_manager.h"
#include "platform/media/input.h"
#include "tests/kit/kit_fixture.h"

namespace sl::test {
namespace {

// --- the first weapon ------------------------------------------------------------------------

struct Start {
    const char* name;
    int firstWeapon;
    bool flagOfFirst;  // the have-weapon flag of the first-weapon slot
    int slotInHand;
    bool warns;
};

class FirstWeapon : public KitScene, public ::testing::WithParamInterface<Start> {};

TEST_P(FirstWeapon, IsTakenInHandOnlyWhenThePlayerCarriesIt) {
    const Start& c = GetParam();
    Log::clear();
    SceneObject& rack = engine.createObject("Weapons");
    auto& manager = rack.addComponent<WeaponsManager>();
    for (int i = 0; i < 6; ++i) {
        auto& w = rack.createChild("Slot " + std::to_string(i)).addComponent<WeaponBehaviour>();
        w.haveWeapon = i == 0;
        manager.weapons.push_back(&w);
    }
    // As the game does when its scene is created: the flags and the slot, before any frame.
    if (c.firstWeapon >= 0 && c.firstWeapon < 6)
        manager.weapons[static_cast<std::size_t>(c.firstWeapon)]->haveWeapon = c.flagOfFirst;
    manager.firstWeapon = c.firstWeapon;

    frames(1);

    EXPECT_EQ(manager.currentSlot(), c.slotInHand);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rack.child(static_cast<std::size_t>(i)).activeSelf(), i == c.slotInHand) << i;
    EXPECT_EQ(Log::contains("first-weapon slot", LogLevel::Warning), c.warns);
    EXPECT_EQ(engine.errorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Slots, FirstWeapon,
                         ::testing::Values(Start{"Carried", 5, true, 5, false},
                                           Start{"NotCarried", 5, false, 0, false},
                                           Start{"BeyondTheLast", 6, true, 0, true},
                                           Start{"Negative", -1, true, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KitScene, OnlyCarriedWeaponsCanBeTakenInHand) {
    SceneObject& rack = engine.createObject("Weapons");
    auto& manager = rack.addComponent<WeaponsManager>();
    for (int i = 0; i < 4; ++i) {
        auto& w = rack.createChild("Slot " + std::to_string(i)).addComponent<WeaponBehaviour>();
        w.haveWeapon = i != 2;
        manager.weapons.push_back(&w);
    }
    frames(1);
    EXPECT_FALSE(manager.select(2));
    EXPECT_FALSE(manager.select(9));
    EXPECT_EQ(manager.currentSlot(), 0);
    EXPECT_TRUE(manager.cycle(+1));
    EXPECT_EQ(manager.currentSlot(), 1);
    EXPECT_TRUE(manager.cycle(+1));  // over the empty-handed slot 2
    EXPECT_EQ(manager.currentSlot(), 3);
    // A mission hands the rifle out: it can be taken from then on.
    manager.weapons[2]->haveWeapon = true;
    EXPECT_TRUE(manager.select(2));
    EXPECT_TRUE(rack.child(2).activeSelf());
    EXPECT_FALSE(rack.child(3).activeSelf());
}

// --- ammunition ------------------------------------------------------------------------------

TEST_F(KitScene, AnEmptyMagazineReloadsFromTheReserve) {
    Shooter s = shooter({0, 1.65f, 0});
    s.gun->magazineSize = 3;
    s.gun->bulletsInMagazine = 3;
    s.gun->ammo = 4;
    s.gun->fireRate = 0;
    s.gun->reloadTime = 0.5f;
    int shots = 0;
    for (int i = 0; i < 3; ++i) {
        shots += s.gun->fire() ? 1 : 0;
        frames(1);
    }
    EXPECT_EQ(shots, 3);
    EXPECT_TRUE(s.gun->reloading());
    EXPECT_FALSE(s.gun->fire());
    frames(40);
    EXPECT_FALSE(s.gun->reloading());
    EXPECT_EQ(s.gun->bulletsInMagazine, 3);
    EXPECT_EQ(s.gun->ammo, 1);
    EXPECT_EQ(s.gun->ammoCount(), 3);
}

// --- the weapon in view ------------------------------------------------------------------------

// The rack in the camera moves with what the weapon does: a shot pushes it back and lets it
// settle, a reload dips it, a change of weapon drops it out of sight and brings it back up, and
// a turn of the view leaves it trailing the other way.
TEST_F(KitScene, TheWeaponInViewKicksDipsDropsAndSways) {
    Shooter s = shooter({0, 1.65f, 0});
    SceneObject& rack = *s.camera->find("Weapons");
    rack.transform().setLocalPosition({0.2f, -0.2f, 0.4f});
    auto& manager = rack.addComponent<WeaponsManager>();
    auto& knife = rack.createChild("Knife").addComponent<WeaponBehaviour>();
    knife.haveWeapon = true;
    knife.isMelee = true;
    manager.weapons = {s.gun, &knife};
    auto& motion = rack.addComponent<ViewModelMotion>();
    s.gun->fireRate = 0;
    s.gun->magazineSize = s.gun->bulletsInMagazine = 2;
    s.gun->ammo = 10;
    s.gun->reloadTime = 1.0f;
    frames(30);
    const Vec3 rest = rack.transform().localPosition();

    ASSERT_TRUE(s.gun->fire());
    frames(1);
    EXPECT_LT(rack.transform().localPosition().z, rest.z - 0.02f) << "the kick pushes it back";
    EXPECT_GT(motion.kick(), 0.5f);
    frames(30);
    EXPECT_NEAR(rack.transform().localPosition().z, rest.z, 0.005f) << "and it settles";

    ASSERT_TRUE(s.gun->reload());
    frames(20);
    EXPECT_LT(rack.transform().localPosition().y, rest.y - 0.05f) << "a reload dips it";
    frames(60);
    EXPECT_NEAR(rack.transform().localPosition().y, rest.y, 0.01f);

    ASSERT_TRUE(manager.select(1));
    frames(2);
    EXPECT_GT(motion.lowered(), 0.8f) << "a new weapon starts out of sight";
    EXPECT_LT(rack.transform().localPosition().y, rest.y - 0.15f);
    frames(30);
    EXPECT_EQ(motion.lowered(), 0.0f);

    Input::actions().look = {6, 0};  // a turn to the right
    engine.frame(kFrame);
    engine.frame(kFrame);
    EXPECT_LT(rack.transform().localPosition().x, rest.x - 0.005f) << "it trails to the left";
    Input::actions().look = {};
    frames(40);
    EXPECT_NEAR(rack.transform().localPosition().x, rest.x, 0.002f);
}

}  // namespace
}  // namespace sl::test
