// Each of the ten missions starts on its own map, in its own light, with the player at its
// start facing the action, and every enemy it spawns can walk to the player.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "_Level_Scripts/Story_Levels.h"
#include "content/components/MissionLook.h"
#include "content/modes/story/missions.h"
#include "platform/core/camera.h"
#include "platform/core/light.h"
#include "platform/kit/enemies/body_part_damage.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/hooks.h"
#include "platform/kit/navigation/nav_grid.h"
#include "platform/kit/player/camera_control.h"
#include "platform/kit/player/player_movement.h"
#include "tests/content/content_fixture.h"

namespace sl::content::test {
namespace {

std::string mission(int n) {
    return "/Level_Mode/Mission " + std::to_string(n);
}
std::string map(int n) {
    return "/Map " + std::to_string(n);
}

class EachMission : public ::testing::TestWithParam<int> {};

TEST_P(EachMission, StartsOnItsOwnMapInItsOwnLight) {
    const int n = GetParam();
    ContentFixture f;
    f.store().setInt("Level_Mode", 1);
    f.store().setInt("Human_Selected", 1);
    f.store().setInt("Level_Number", n);
    ASSERT_TRUE(f.engine.loadSceneNow(1));
    f.frames(3);

    for (int other = 1; other <= kMissionCount; ++other) {
        EXPECT_EQ(f.shown(map(other)), other == n) << map(other);
        EXPECT_EQ(f.shown(mission(other)), other == n) << mission(other);
    }
    EXPECT_EQ(game::Story_Levels::instance->objective_text->text,
              missionTable()[static_cast<std::size_t>(n - 1)].objective);

    // Standing at the start point, facing the way it faces.
    SceneObject& start = *f.find("/Level_Mode/Story/Start " + std::to_string(n));
    SceneObject& player = *f.find("/Player");
    EXPECT_LT(distance(player.transform().position(), start.transform().position()), 0.5f);
    auto* view = f.find("/Player/Main Camera")->getComponent<CameraControl>();
    EXPECT_NEAR(wrapDegrees(view->yaw() - start.transform().eulerAngles().y + 180) - 180, 0, 1.0f);

    // The mission's look is on the sun and the sky.
    const auto* look = f.find(mission(n))->getComponent<MissionLook>();
    EXPECT_EQ(f.find("/Sun")->getComponent<Light>()->color, look->sunColour);
    EXPECT_EQ(f.find("/Player/Main Camera")->getComponent<Camera>()->skyHorizon, look->skyHorizon);
    EXPECT_EQ(f.engine.errorCount(), 0u);
}

TEST_P(EachMission, LetsEveryEnemyWalkToThePlayer) {
    const int n = GetParam();
    ContentFixture f;
    ASSERT_TRUE(f.engine.loadSceneNow(1));  // no mode stored: nothing of the story runs
    f.frames(1);
    SceneObject& shownMap = *f.find(map(n));
    shownMap.setActive(true);
    NavGrid& grid = f.engine.service<NavGrid>();
    grid.bakeLevel({});
    ASSERT_TRUE(grid.baked());
    // The grid's floor is the ground the enemies walk on.
    Vec3 groundLo, groundHi;
    shownMap.find("Floor")->getComponent<Collider>()->worldBounds(groundLo, groundHi);
    EXPECT_NEAR(grid.settings().min.y, groundHi.y, 1e-3f);

    const Vec3 start =
        f.find("/Level_Mode/Story/Start " + std::to_string(n))->transform().position();
    const float radius = EnemyAI().radius;
    EXPECT_TRUE(grid.walkable(start, radius)) << "the start point";
    for (Transform* point : f.find(mission(n))->transform().children()) {
        const Vec3 from = point->position();
        EXPECT_FALSE(grid.findPath(from, start, radius).empty())
            << point->object().name() << " cannot reach the start point";
    }
    // An objective must be reachable too.
    for (const char* objective : {"/File", "/Tank", "/Relay"}) {
        if (SceneObject* o = f.find(map(n) + objective)) {
            EXPECT_FALSE(grid.findPath(start, o->transform().position(), radius).empty())
                << objective << " cannot be reached";
        }
    }
}

// Plays like a player who never misses: each enemy falls as soon as it shows (one a frame),
// by head shots in mission 10, and the objective is walked up to and used.
class Player {
public:
    explicit Player(ContentFixture& f) : f_(f) {}

    void shootOne(bool headShots) {
        for (EnemyDamage* enemy : f_.engine.findComponents<EnemyDamage>()) {
            if (enemy->dead()) continue;
            Transform& me = f_.find("/Player")->transform();
            if (headShots) {
                headShot(*enemy, me);
            } else {
                enemy->applyDamage({.amount = 1000,
                                    .attackerPosition = me.position(),
                                    .attacker = &me,
                                    .byPlayer = true});
            }
            return;
        }
    }

    // Walks up to the objective (standing at `at` on its map's plan) and presses the button
    // it brings up.
    void carryOut(const std::string& map, const std::string& objective, Vec3 at) {
        ASSERT_NE(f_.find(map + objective), nullptr) << objective;
        const Vec3 world = f_.find(map)->transform().transformPoint(at);
        f_.find("/Player")->getComponent<PlayerMovement>()->teleport(world);
        ASSERT_TRUE(f_.runUntil([&] { return f_.shown("/Canvas/hud/Pick"); }, 30))
            << "the objective's button did not come up at " << objective;
        f_.press("/Canvas/hud/Pick");
    }

private:
    // What the weapon's hit routine does on a head: the damage to the part as the player's,
    // then the head-shot hook, only while the enemy lives.
    void headShot(EnemyDamage& enemy, Transform& me) {
        for (BodyPartDamage* part : enemy.object().getComponentsInChildren<BodyPartDamage>()) {
            if (part->kind != BodyPartDamage::Kind::Head || !part->enemyAlive()) continue;
            part->applyDamage({.amount = 10,
                               .attackerPosition = me.position(),
                               .attacker = &me,
                               .byPlayer = true});
            hooks::headShot(part->object());
            return;
        }
    }

    ContentFixture& f_;
};

struct Objective {
    int mission;
    const char* path;
    Vec3 approach;  // where a player stands to use it: beside the target, in the volume
};

TEST_P(EachMission, IsWonByPlayingIt) {
    const int n = GetParam();
    ContentFixture f;
    f.store().setInt("Level_Mode", 1);
    f.store().setInt("Human_Selected", 1);
    f.store().setInt("Level_Number", n);
    ASSERT_TRUE(f.engine.loadSceneNow(1));
    f.frames(2);

    Player player(f);
    const Objective objectives[] = {
        {5, "/File", {12, 0, 20}}, {6, "/Tank", {3, 0, 18}}, {8, "/Relay", {6, 0, 17}}};
    for (const Objective& o : objectives) {
        if (o.mission == n) player.carryOut(map(n), o.path, o.approach);
    }
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const bool won = f.runUntil(
        [&] {
            player.shootOne(n == 10);
            return f.shown("/Canvas/LevelComplete");
        },
        60 * 30);
    ASSERT_TRUE(won) << "Kills " << f.store().getInt("Kills") << ", HeadShot "
                     << f.store().getInt("HeadShot");
    EXPECT_FALSE(f.shown("/Canvas/LevelOver"));
    EXPECT_EQ(f.store().getInt("Level_Number"), n + 1);
    EXPECT_EQ(f.engine.errorCount(), 0u);

    // After the last mission the story starts over.
    if (n == kMissionCount) {
        f.press("/Canvas/LevelComplete/Card/Next");
        ASSERT_TRUE(f.runUntil([&] { return f.shown("/Level_Mode/Mission 1"); }, 120));
        EXPECT_EQ(f.store().getInt("Level_Number"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Story, EachMission, ::testing::Range(1, kMissionCount + 1),
                         [](const auto& info) { return "Mission" + std::to_string(info.param); });

}  // namespace
}  // namespace sl::content::test
