// How hard the enemies fight: a new player standing in the open in mission 1 has time to find
// the guard and answer; each later mission's enemies are quicker, harder-hitting and surer.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "_Scripts/GameManager.h"
#include "content/components/MissionDifficulty.h"
#include "enemy/NPCAttack.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/player/player_character.h"
#include "tests/content/content_fixture.h"

namespace sl::content::test {
namespace {

// `now` is quicker, harder-hitting and surer than `before` in every field.
void expectHarder(const MissionDifficulty::Skill& before, const MissionDifficulty::Skill& now) {
    EXPECT_LT(now.reactionTime, before.reactionTime);
    EXPECT_GT(now.damageScale, before.damageScale);
    EXPECT_LT(now.intervalScale, before.intervalScale);
    EXPECT_LT(now.spreadPerMetre, before.spreadPerMetre);
}

TEST(MissionDifficulty, EachMissionFightsHarderThanTheOneBefore) {
    for (int n = 2; n <= 10; ++n) {
        SCOPED_TRACE(n);
        expectHarder(MissionDifficulty::skillFor(n - 1), MissionDifficulty::skillFor(n));
    }
    // Numbers outside the story take the nearest mission.
    EXPECT_EQ(MissionDifficulty::skillFor(0).reactionTime,
              MissionDifficulty::skillFor(1).reactionTime);
    EXPECT_EQ(MissionDifficulty::skillFor(99).damageScale,
              MissionDifficulty::skillFor(10).damageScale);
    EXPECT_LE(MissionDifficulty::skillFor(10).damageScale, 1.0f) << "never past the template";
}

TEST(MissionDifficulty, EachStepOfAModeFightsHarderFromAGentlerStart) {
    for (int n = 2; n <= MissionDifficulty::kHardestStep; ++n) {
        SCOPED_TRACE(n);
        expectHarder(MissionDifficulty::skillForStep(n - 1), MissionDifficulty::skillForStep(n));
    }
    // Several enemies fight at once beyond the story: its first step is gentler than mission 1
    // in every field, and its hardest step stays short of the story's last mission.
    const auto first = MissionDifficulty::skillForStep(1);
    expectHarder(first, MissionDifficulty::skillFor(1));
    const auto hardest = MissionDifficulty::skillForStep(MissionDifficulty::kHardestStep);
    EXPECT_LT(hardest.damageScale, MissionDifficulty::skillFor(10).damageScale);
    EXPECT_EQ(MissionDifficulty::skillForStep(0).reactionTime, first.reactionTime);
    EXPECT_EQ(MissionDifficulty::skillForStep(500).damageScale, hardest.damageScale);
}

// Puts the guard `metres` ahead of the player, in plain sight and facing him.
void placeAhead(ContentFixture& f, EnemyAI& guard, float metres) {
    Transform& me = f.find("/Player")->transform();
    Vec3 ahead = me.forward();
    ahead = Vec3{ahead.x, 0, ahead.z}.normalized();
    guard.transform().setPosition(me.position() + ahead * metres);
    guard.transform().setRotation(Quat::lookRotation(ahead * -1.0f, Vec3::up()));
}

// Seconds until the fail panel for a player who stands in the open, the mission's first
// guard `metres` ahead in plain sight, and does not shoot back.
double secondsUnderFire(int mission, float metres) {
    ContentFixture f;
    f.startMission(mission);
    f.frames(1);
    game::GameManager::instance->OnAutoFire();  // off
    placeAhead(f, *f.engine.findComponent<EnemyAI>(), metres);
    const double start = f.engine.clock().time;
    f.runUntil([&] { return f.shown("/Canvas/LevelOver"); }, 60 * 240);
    return f.engine.clock().time - start;
}

TEST(MissionDifficulty, ANewPlayerHasTimeToAnswerInMissionOne) {
    const double first = secondsUnderFire(1, 20);
    EXPECT_GT(first, 50.0) << "a rifleman 20 m off takes close to a minute or more";
    EXPECT_LT(first, 240.0) << "but he does fight";
}

// The spread the guard's next shot is given, the guard `metres` ahead of the player.
float spreadOfNextShot(ContentFixture& f, EnemyAI& guard, float metres) {
    placeAhead(f, guard, metres);
    auto* gun = guard.object().getComponent<game::NPCAttack>();
    auto spread = std::make_shared<float>(-1.0f);  // outlives this call, as the listener does
    guard.attack.add([spread, gun] {
        if (*spread < 0) *spread = gun->inaccuracy;
    });
    EXPECT_TRUE(f.runUntil([&] { return *spread >= 0; }, 60 * 30)) << "no shot from " << metres;
    return *spread;
}

TEST(MissionDifficulty, EnemiesTakeTheirTimeAndTheirDamageFromTheMission) {
    for (int mission : {1, 5, 10}) {
        SCOPED_TRACE(mission);
        ContentFixture f;
        f.startMission(mission);
        f.frames(2);
        const auto skill = MissionDifficulty::skillFor(mission);
        auto* ai = f.engine.findComponent<EnemyAI>();
        ASSERT_NE(ai, nullptr);
        EXPECT_FLOAT_EQ(ai->reactionTime, skill.reactionTime);
        auto* attack = ai->object().getComponent<game::NPCAttack>();
        EXPECT_FLOAT_EQ(attack->damage, 10 * skill.damageScale);
        // The spread of a shot widens with the range, whether the guard's first attack (the
        // spread worked out as it aims) or one of a guard already attacking (kept up to date).
        game::GameManager::instance->OnAutoFire();  // off
        const float near = spreadOfNextShot(f, *ai, 6);
        const float far = spreadOfNextShot(f, *ai, 24);
        const float nearAgain = spreadOfNextShot(f, *ai, 6);
        EXPECT_GT(near, 0);
        EXPECT_NEAR(far - near, skill.spreadPerMetre * 18, skill.spreadPerMetre * 2);
        EXPECT_NEAR(nearAgain, near, skill.spreadPerMetre * 2);
    }
}

}  // namespace
}  // namespace sl::content::test
