// The enemies' articulated figures: the stride's planted foot, the death fall and the hit
// zones that move with the limbs, on the game's own enemy templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/enemies.h"
#include "platform/core/engine.h"
#include "platform/kit/enemies/body_part_damage.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/enemies/figure_animator.h"
#include "platform/media/animator.h"
#include "platform/physics/physics_world.h"

namespace sl::content::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One enemy on its own, its brain switched off: the test walks it and sets its state.
struct Figure {
    explicit Figure(EnemyKind kind) : root(engine.instantiate(enemyTemplate(kind))) {
        root.getComponent<EnemyAI>()->setEnabled(false);
        model = root.find("Model");
        figure = model->getComponent<FigureAnimator>();
        engine.frame(kFrame);
    }
    void setState(int state) { model->getComponent<Animator>()->setInteger("AnimState", state); }
    // The sole under a knee: the end of the shin.
    Vec3 sole(const char* side) const {
        const SceneObject* knee = model->find(std::string("Hip ") + side + "/Knee " + side);
        return knee->transform().transformPoint({0, -figure->shin, 0});
    }
    SceneObject& part(const std::string& path) const { return *model->find(path); }

    Engine engine;
    SceneObject& root;
    SceneObject* model = nullptr;
    FigureAnimator* figure = nullptr;
};

struct Gait {
    const char* name;
    EnemyKind kind;
    int state;
    float speed;
    bool alwaysOneFootDown;  // a walk; a run has moments in the air
};

class StrideTest : public ::testing::TestWithParam<Gait> {};

// Walked along +Z at a steady speed: a foot on the ground stays where it landed until it
// lifts, each foot is planted for part of the stride and swings clear for the rest, and the
// figure's stride follows the speed it measures.
TEST_P(StrideTest, ThePlantedFootStaysWhereItLanded) {
    const Gait& g = GetParam();
    Figure f(g.kind);
    f.setState(g.state);
    Vec3 at = f.root.transform().position();
    // Two seconds to get into the stride, then two seconds watched.
    for (int i = 0; i < 120; ++i) {
        at.z += g.speed * kFrame;
        f.root.transform().setPosition(at);
        f.engine.frame(kFrame);
    }
    EXPECT_NEAR(f.figure->measuredSpeed(), g.speed, 0.05f) << g.name;
    constexpr float kGround = 0.01f;
    for (const char* side : {"L", "R"}) {
        int plantedFrames = 0;
        float highest = 0, worstSlip = 0;
        bool wasDown = false;
        Vec3 landed;
        for (int i = 0; i < 120; ++i) {
            at.z += g.speed * kFrame;
            f.root.transform().setPosition(at);
            f.engine.frame(kFrame);
            const Vec3 sole = f.sole(side);
            highest = std::max(highest, sole.y);
            const bool down = sole.y < kGround;
            EXPECT_GT(sole.y, -kGround) << g.name << ": the sole sinks into the floor";
            if (down && !wasDown) landed = sole;
            if (down) {
                ++plantedFrames;
                worstSlip =
                    std::max(worstSlip, Vec3{sole.x - landed.x, 0, sole.z - landed.z}.length());
            }
            wasDown = down;
            if (g.alwaysOneFootDown) {
                EXPECT_LT(std::min(f.sole("L").y, f.sole("R").y), kGround)
                    << g.name << ": both feet in the air at frame " << i;
            }
        }
        EXPECT_LT(worstSlip, 0.02f) << g.name << " " << side << ": the planted foot slides";
        EXPECT_GT(plantedFrames, 120 * 3 / 10) << g.name << " " << side;
        EXPECT_LT(plantedFrames, 120 * 7 / 10) << g.name << " " << side;
        EXPECT_GT(highest, 0.04f) << g.name << " " << side << ": the foot never lifts";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Gaits, StrideTest,
    ::testing::Values(Gait{"RiflemanWalk", EnemyKind::Rifleman, EnemyAI::kAnimWalk, 1.8f, true},
                      Gait{"WalkerShamble", EnemyKind::Walker, EnemyAI::kAnimWalk, 1.0f, true},
                      Gait{"RunnerSprint", EnemyKind::Runner, EnemyAI::kAnimRun, 5.2f, false},
                      Gait{"GunnerRun", EnemyKind::Gunner, EnemyAI::kAnimRun, 3.4f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Standing still, the stride gives way to breathing: both feet stay down.
TEST(FigureAtRest, BothFeetStayDownAndTheChestMoves) {
    Figure f(EnemyKind::Rifleman);
    f.setState(EnemyAI::kAnimIdle);
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 240; ++i) {
        f.engine.frame(kFrame);
        EXPECT_LT(std::max(f.sole("L").y, f.sole("R").y), 0.02f);
        const float chest = f.part("Upper Body/Torso").transform().position().y;
        lowest = std::min(lowest, chest);
        highest = std::max(highest, chest);
    }
    EXPECT_GT(highest - lowest, 0.004f) << "breathing";
    EXPECT_LT(highest - lowest, 0.03f);
}

class DeathTest : public ::testing::TestWithParam<EnemyKind> {};

// Killed, the body falls and comes to rest lying on the floor: every hit zone low, none
// through the ground.
TEST_P(DeathTest, TheFallEndsOnTheGround) {
    Figure f(GetParam());
    auto* damage = f.root.getComponent<EnemyDamage>();
    damage->applyDamage({.amount = 10000,
                         .direction = Vec3::forward(),
                         .attackerPosition = {0, 1.6f, -5},
                         .byPlayer = true});
    ASSERT_TRUE(damage->dead());
    f.setState(EnemyAI::kAnimDead);
    f.engine.runFrames(120, kFrame);
    for (auto* part : f.root.getComponentsInChildren<BodyPartDamage>()) {
        const Vec3 p = part->transform().position();
        EXPECT_LT(p.y, 0.6f) << part->object().name() << " still up";
        EXPECT_GT(p.y, -0.05f) << part->object().name() << " under the floor";
    }
    const Vec3 head = f.part("Upper Body/Head").transform().position();
    EXPECT_GT(Vec3(head.x, 0, head.z).length(), 1.0f) << "the head lands away from the feet";
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeathTest,
                         ::testing::Values(EnemyKind::Rifleman, EnemyKind::Gunner,
                                           EnemyKind::Walker, EnemyKind::Runner),
                         [](const auto& info) { return std::string(enemyName(info.param)); });

// A zombie's swipe raises its arm: the forearm's hit zone goes with it, so a shot where the
// forearm now is hits it, and a shot where it hung before passes by.
TEST(FigureColliders, FollowTheLimbsTheyBelongTo) {
    Figure f(EnemyKind::Walker);
    f.setState(EnemyAI::kAnimIdle);
    f.engine.runFrames(10, kFrame);
    SceneObject& forearm = f.part("Upper Body/Shoulder L/Elbow L/Forearm L");
    const Vec3 before = forearm.transform().position();
    f.setState(EnemyAI::kAnimAttack);
    // A quarter of a second into the swipe the arm is raised high.
    f.engine.runFrames(16, kFrame);
    const Vec3 after = forearm.transform().position();
    ASSERT_GT((after - before).length(), 0.25f) << "the swipe raises the arm";

    auto shotAt = [&](Vec3 point) -> SceneObject* {
        // From the figure's left side, level with the point.
        const Vec3 from = point + Vec3{-3, 0, 0};
        RaycastHit hit;
        if (!PhysicsWorld::of(f.engine).raycast(from, Vec3{1, 0, 0}, hit, 6)) return nullptr;
        return hit.object;
    };
    EXPECT_EQ(shotAt(after), &forearm);
    EXPECT_NE(shotAt(before), &forearm);
}

}  // namespace
}  // namespace sl::content::test
