#include <string>

#include "platform/kit/weapons/weapons_manager.h"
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

}  // namespace
}  // namespace sl::test
