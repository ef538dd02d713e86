/*
 * Checks which hooks the kit calls when the player or an enemy is hit, in what order, and what the
 * hit does to hit points. A test puts recording lambdas into kitHooks(), builds a scene from the
 * KitScene fixture, then deals damage directly through applyDamage or by firing the gun. The
 * lambdas write to locals of the test, which are compared with the expected calls afterwards. The
 * died events of the player and the enemy are separate from the hooks, so several tests record
 * both to pin their order.
 */
#include <string>
#include <vector>

#include "tests/kit/kit_fixture.h"

namespace sl::test {
namespace {

using Calls = std::vector<std::string>;

// --- the player's damage routine -------------------------------------------------------------

struct PlayerHit {
    const char* name;
    float hitPoints;
    bool invulnerable;
    bool blocking;
    float amount;
    // Holds hook calls only; the died event is flagged by `dies` and appended by the test.
    Calls hooks;
    float hitPointsAfter;
    bool dies;
};

class PlayerDamage : public KitScene, public ::testing::WithParamInterface<PlayerHit> {};

// Hooks and the died listener write to one list, so a single comparison checks both which calls
// came and their order.
TEST_P(PlayerDamage, CallsTheGameInTheOrderItExpects) {
    const PlayerHit& c = GetParam();
    Calls calls;
    kitHooks().playerHurt = [&] { calls.push_back("hurt"); };
    kitHooks().playerFatal = [&] { calls.push_back("fatal"); };
    SceneObject& attacker = engine.createObject("Attacker");
    Shooter s = shooter({0, 1.65f, 0});
    s.character->hitPoints = c.hitPoints;
    s.character->invulnerable = c.invulnerable;
    s.character->blocking = c.blocking;
    s.character->died.add([&] { calls.push_back("died"); });

    s.character->applyDamage(c.amount, &attacker.transform(), false);

    Calls expected = c.hooks;
    if (c.dies) expected.push_back("died");  // the death sequence comes after the fatal hook
    EXPECT_EQ(calls, expected);
    EXPECT_FLOAT_EQ(s.character->hitPoints, c.hitPointsAfter);
    // Death starts below 1 hit point, not at 0: a player left with 0.5 is dead.
    EXPECT_EQ(s.character->dead(), c.hitPointsAfter < 1);
}

// 10 - 9.5 leaves 0.5, which is below 1 and so fatal; 10 - 80 stops at 0 rather than going
// negative. A blocked hit calls nothing, while an invulnerable player still gets the hurt hook but
// keeps all 5 points. Starting at 0.5 means already dead, so neither a hook nor the died event may
// follow.
INSTANTIATE_TEST_SUITE_P(
    Hits, PlayerDamage,
    ::testing::Values(PlayerHit{"Survived", 50, false, false, 20, {"hurt"}, 30, false},
                      PlayerHit{"BelowOne", 10, false, false, 9.5f, {"hurt", "fatal"}, 0.5f, true},
                      PlayerHit{"Overkill", 10, false, false, 80, {"hurt", "fatal"}, 0, true},
                      PlayerHit{"Blocked", 50, false, true, 100, {}, 50, false},
                      PlayerHit{"AlreadyDown", 0.5f, false, false, 10, {}, 0.5f, false},
                      PlayerHit{"Invulnerable", 5, true, false, 100, {"hurt"}, 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Hooks belong to one engine: a second engine in the process starts without them, and the
// kit of the first still calls the first's, even while the second is the newest.
TEST_F(KitScene, TheKitCallsTheHooksOfItsOwnEngine) {
    Calls calls;
    kitHooks().playerHurt = [&] { calls.push_back("hurt"); };
    kitHooks().headShot = [&](SceneObject&) { calls.push_back("head"); };
    Shooter s = shooter({0, 1.65f, 0});
    floor();
    SceneObject& target = enemy({0, 0, 6});

    // From here on kitHooks() without an argument gives the hooks of this newer engine; those of
    // the first are reached by kitHooks(engine).
    Engine other;
    EXPECT_FALSE(kitHooks().playerHurt) << "a new engine starts with no hooks";
    kitHooks().playerHurt = [&] { calls.push_back("other hurt"); };
    kitHooks().headShot = [&](SceneObject&) { calls.push_back("other head"); };

    s.character->applyDamage(20, nullptr, false);
    hooks::headShot(part(target, "Head").object());
    // Had either call looked up the newest engine instead of its own object's, an "other" entry
    // would stand here.
    EXPECT_EQ(calls, (Calls{"hurt", "head"}));
    EXPECT_TRUE(kitHooks(engine).playerHurt);
}

TEST_F(KitScene, APlayerWhoDiesLosesControlAndIsNotHurtAgain) {
    int hurt = 0;
    kitHooks().playerHurt = [&] { ++hurt; };
    Shooter s = shooter({0, 1.65f, 0});
    // Added before the fatal hit, so that the death has an input to switch off.
    auto& input = s.player->addComponent<PlayerInput>();
    s.character->hitPoints = 5;
    s.character->applyDamage(10, nullptr, true);
    EXPECT_FALSE(input.inputEnabled);
    // The player is at 5 - 10, already dead, so this hit must not raise the count.
    s.character->applyDamage(10, nullptr, true);
    EXPECT_EQ(hurt, 1);
}

// --- the weapon's hit routine: head shots ----------------------------------------------------

struct Shot {
    const char* name;
    const char* part;
    bool enemyDead;
    // How often the hook is expected for one shot, 0 or 1.
    int headShots;
    float hitPointsLost;
};

class HeadShots : public KitScene, public ::testing::WithParamInterface<Shot> {};

TEST_P(HeadShots, CountOnlyHeadsOfTheLiving) {
    const Shot& c = GetParam();
    std::vector<SceneObject*> heads;
    kitHooks().headShot = [&](SceneObject& part) { heads.push_back(&part); };
    floor();
    SceneObject& target = enemy({0, 0, 6});
    auto& damage = *target.getComponent<EnemyDamage>();
    if (c.enemyDead) damage.applyDamage({.amount = 500});
    // Read after the optional kill, so the difference at the end is the loss from the shot alone.
    const float before = damage.hitPoints;
    Shooter s = shooter({0, 1.65f, 0});
    s.gun->damage = 10;
    SceneObject& aimed = *target.find(std::string("Model/") + c.part);
    s.aimAt(aimed.transform().position());

    ASSERT_TRUE(s.gun->fire());

    // Stops the test on a wrong count, so front() below is never called on an empty list.
    ASSERT_EQ(heads.size(), static_cast<std::size_t>(c.headShots));
    if (c.headShots > 0) {
        // The hook receives the body part that was hit, not the enemy's root object.
        EXPECT_EQ(heads.front(), &aimed);
    }
    EXPECT_FLOAT_EQ(before - damage.hitPoints, c.hitPointsLost);
}

// With a damage of 10 the head takes four times as much (40), the torso the plain amount (10) and
// a leg half (5). A dead enemy loses nothing, and its head no longer counts.
INSTANTIATE_TEST_SUITE_P(Hits, HeadShots,
                         ::testing::Values(Shot{"HeadOfTheLiving", "Head", false, 1, 40},
                                           Shot{"HeadOfTheDead", "Head", true, 0, 0},
                                           Shot{"Torso", "Torso", false, 0, 10},
                                           Shot{"Limb", "Leg L", false, 0, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// An enemy starts with 100 hit points, so three head hits of 40 take it to 60, 20 and then below
// 0.
TEST_F(KitScene, TheKillingHeadShotCountsAndSoDoesEveryHeadShotBeforeIt) {
    int heads = 0;
    kitHooks().headShot = [&](SceneObject&) { ++heads; };
    floor();
    SceneObject& target = enemy({0, 0, 6});
    Shooter s = shooter({0, 1.65f, 0});
    s.gun->damage = 10;  // 40 a head hit: the third one kills
    s.gun->fireRate = 0;
    s.aimAt(target.find("Model/Head")->transform().position());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(s.gun->fire());
        frames(1);  // the next shot may go
    }
    EXPECT_TRUE(target.getComponent<EnemyDamage>()->dead());
    EXPECT_EQ(heads, 3);
    // The body stays where it fell, and shooting its head again counts nothing.
    frames(60);
    // The fall has moved the head, so the aim has to be taken again from its present position.
    s.aimAt(target.find("Model/Head")->transform().position());
    ASSERT_TRUE(s.gun->fire());
    EXPECT_EQ(heads, 3);
}

// --- body parts: the player's hits reach the game --------------------------------------------

TEST_F(KitScene, OnlyThePlayersHitsOnABodyPartReachTheGame) {
    std::vector<SceneObject*> reported;
    kitHooks().playerHitEnemy = [&](SceneObject& o) { reported.push_back(&o); };
    SceneObject& target = enemy({0, 0, 6});
    BodyPartDamage& torso = part(target, "Torso");
    SceneObject& other = enemy({3, 0, 6});

    // A hit from another enemy, with byPlayer not set: it costs hit points but must not be
    // reported.
    torso.applyDamage({.amount = 10,
                       .attackerPosition = other.transform().position(),
                       .attacker = &other.transform()});
    EXPECT_TRUE(reported.empty());
    torso.applyDamage({.amount = 10, .byPlayer = true});
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported.front(), &target);  // the object with the AI, not the body part
    // Both hits count: 100 - 10 - 10 = 80, though one was reported.
    EXPECT_FLOAT_EQ(target.getComponent<EnemyDamage>()->hitPoints, 80);
}

TEST_F(KitScene, OnAKillingHitTheDeathComesBeforeThePlayerHitReport) {
    Calls calls;
    SceneObject& target = enemy({0, 0, 6});
    // Shares the list with the hook below, so the order of the two shows in it.
    target.getComponent<EnemyDamage>()->died.add([&] { calls.push_back("died"); });
    kitHooks().playerHitEnemy = [&](SceneObject&) { calls.push_back("hit"); };
    part(target, "Head").applyDamage({.amount = 30, .byPlayer = true});  // 120 after the multiplier
    EXPECT_EQ(calls, (Calls{"died", "hit"}));
}

// --- the enemy's death -----------------------------------------------------------------------

TEST_F(KitScene, PelletsThatKillTogetherRaiseTheDeathOnceBeforeTheDeathHandling) {
    floor();
    SceneObject& target = enemy({0, 0, 5});
    auto& damage = *target.getComponent<EnemyDamage>();
    auto& ai = *target.getComponent<EnemyAI>();
    int deaths = 0;
    bool aiEnabledAtDeath = false;
    // Samples the AI inside the event itself: listeners must still find it enabled, and it is
    // disabled by the time fire() returns. The counter catches a second death raised by the
    // pellets left over after the fifth.
    damage.died.add([&] {
        ++deaths;
        aiEnabledAtDeath = ai.isEnabled();
    });
    Shooter s = shooter({0, 1.65f, 0});
    s.gun->pelletsPerShot = 8;
    s.gun->damage = 20;  // 160 on the torso: dead by the fifth pellet
    s.aimAt(target.find("Model/Torso")->transform().position());

    ASSERT_TRUE(s.gun->fire());

    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(aiEnabledAtDeath);
    EXPECT_TRUE(damage.dead());
    EXPECT_FALSE(ai.isEnabled());
    EXPECT_EQ(ai.state(), EnemyAI::State::Dead);
    EXPECT_LE(damage.hitPoints, 0);
    // Further damage is ignored whatever its source.
    const float left = damage.hitPoints;
    damage.applyDamage({.amount = 50, .explosion = true});
    EXPECT_EQ(deaths, 1);
    EXPECT_FLOAT_EQ(damage.hitPoints, left);
}

TEST_F(KitScene, ADeadEnemyFallsButKeepsItsBodyParts) {
    floor();
    SceneObject& target = enemy({0, 0, 5});
    auto& damage = *target.getComponent<EnemyDamage>();
    // 200 is more than the 100 hit points, and the direction along +z is the way the body should
    // fall.
    damage.applyDamage({.amount = 200, .direction = {0, 0, 1}, .byPlayer = true});
    frames(60);
    // Fallen away from the shot: the head is near the floor, beyond the feet.
    const Vec3 head = target.find("Model/Head")->transform().position();
    EXPECT_LT(head.y, 0.6f);
    // The feet stood at z = 5, so a head past 6 shows the body lying along +z.
    EXPECT_GT(head.z, 6.0f);
    RaycastHit hit;
    // Starts 2 m above the head and reaches 1 m below it; the mask keeps to the enemy layer, so
    // the ray has to meet a collider of the fallen body.
    ASSERT_TRUE(PhysicsWorld::of(engine).raycast(head + Vec3{0, 2, 0}, Vec3::down(), hit, 3,
                                                 layerBit(kEnemyLayer)));
    EXPECT_NE(hit.object->getComponent<BodyPartDamage>(), nullptr);
}

}  // namespace
}  // namespace sl::test
