// The enemies' articulated figures: the stride's planted foot, the death fall and the hit
// zones that move with the limbs, on the game's own enemy templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "content/enemies.h"
#include "platform/core/engine.h"
#include "platform/core/mesh_renderer.h"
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
    // Frames of the body carried forward at a walk.
    void walk(int frames) {
        for (int i = 0; i < frames; ++i) {
            Vec3 at = root.transform().position();
            at.z += 1.8f * kFrame;
            root.transform().setPosition(at);
            engine.frame(kFrame);
        }
    }
    // The sole under a knee: the end of the shin.
    Vec3 sole(const char* side) const {
        const SceneObject* knee = model->find(std::string("Hip ") + side + "/Knee " + side);
        return knee->transform().transformPoint({0, -figure->shin, 0});
    }
    SceneObject& part(const std::string& path) const { return *model->find(path); }
    // The joints in FigureAnimator::Joint order.
    std::array<SceneObject*, FigureAnimator::kJointCount> joints() const {
        auto& j = figure->joints;
        return {j.spine.get(),    j.head.get(),     j.shoulder[0].get(), j.shoulder[1].get(),
                j.elbow[0].get(), j.elbow[1].get(), j.hip[0].get(),      j.hip[1].get(),
                j.knee[0].get(),  j.knee[1].get()};
    }
    void kill() {
        root.getComponent<EnemyDamage>()->applyDamage({.amount = 10000,
                                                       .direction = Vec3::forward(),
                                                       .attackerPosition = {0, 1.6f, -5},
                                                       .byPlayer = true});
        setState(EnemyAI::kAnimDead);
    }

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

// A figure in one state for a while, walked along +Z, maybe firing once or hit once, and the
// pose its joints reached then, as the figure posed it before it skipped the writes that
// change nothing (local rotations in FigureAnimator::Joint order, and the pelvis height).
struct PoseCase {
    struct {
        const char* name;
        EnemyKind kind;
        int state;
        float speed;  // metres a second
        int frames;
        int flashAt;  // the frame the muzzle flash shows in, or -1
        int hitAt;    // the frame a small hit lands in, or -1
        bool killed;
    } play;
    float pelvis;
    std::array<Quat, FigureAnimator::kJointCount> joints;
};

// The angle between two rotations from their chord: exact for the small angles compared here,
// where an arc cosine of their dot product loses a tenth of a degree to float rounding.
float degreesApart(Quat a, Quat b) {
    const float sign = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0 ? -1.0f : 1.0f;
    const float chord =
        std::sqrt(std::pow(a.x - sign * b.x, 2.0f) + std::pow(a.y - sign * b.y, 2.0f) +
                  std::pow(a.z - sign * b.z, 2.0f) + std::pow(a.w - sign * b.w, 2.0f));
    return 4.0f * std::asin(std::min(1.0f, chord / 2)) * kRadToDeg;
}

class PoseTest : public ::testing::TestWithParam<PoseCase> {};

// Every animation keeps its look: each joint within the written tolerance of the pose it had.
TEST_P(PoseTest, JointsReachThePosesTheyAlwaysHad) {
    const PoseCase& expected = GetParam();
    const auto& c = expected.play;
    Figure f(c.kind);
    if (c.killed) f.kill();
    f.setState(c.state);
    MeshRenderer* flash = f.figure->muzzleFlash.get();
    Vec3 at = f.root.transform().position();
    for (int i = 0; i < c.frames; ++i) {
        at.z += c.speed * kFrame;
        f.root.transform().setPosition(at);
        if (flash) flash->setEnabled(i == c.flashAt);
        if (i == c.hitAt) {
            f.root.getComponent<EnemyDamage>()->applyDamage({.amount = 1,
                                                             .direction = Vec3::forward(),
                                                             .attackerPosition = {0, 1.6f, -5},
                                                             .byPlayer = true});
        }
        f.engine.frame(kFrame);
    }
    // A joint's angles each lag by at most the tolerance: sqrt(3) of it for three of them.
    const float worst = 1.75f * FigureAnimator::kAngleTolerance + 0.01f;
    const auto joints = f.joints();
    for (int j = 0; j < FigureAnimator::kJointCount; ++j) {
        EXPECT_LT(degreesApart(joints[j]->transform().localRotation(), expected.joints[j]), worst)
            << c.name << ": " << joints[j]->name();
    }
    EXPECT_NEAR(joints[FigureAnimator::kSpine]->transform().localPosition().y, expected.pelvis,
                FigureAnimator::kHeightTolerance + 1e-5f)
        << c.name;
}

const PoseCase kPoses[] = {
    {{"RiflemanIdle", EnemyKind::Rifleman, EnemyAI::kAnimIdle, 0, 50, -1, -1, false},
     0.82801f,
     {{{0.01046f, 0, 0, 0.99995f},
       {-0.00523f, 0, 0, 0.99999f},
       {-0.55654f, 0.13876f, 0.19817f, 0.79482f},
       {-0.4203f, -0.04418f, -0.09473f, 0.90134f},
       {-0.32557f, 0, 0, 0.94552f},
       {-0.51504f, 0, 0, 0.85717f},
       {-0.13319f, 0, 0, 0.99109f},
       {-0.13319f, 0, 0, 0.99109f},
       {0.2703f, 0, 0, 0.96278f},
       {0.2703f, 0, 0, 0.96278f}}}},
    {{"RiflemanWalk", EnemyKind::Rifleman, EnemyAI::kAnimWalk, 1.8f, 75, -1, -1, false},
     0.75721f,
     {{{0, -0.00676f, 0, 0.99998f},
       {0, 0.00541f, 0, 0.99999f},
       {-0.55331f, 0.13796f, 0.19873f, 0.79707f},
       {-0.42396f, -0.04456f, -0.09456f, 0.89963f},
       {-0.32557f, 0, 0, 0.94552f},
       {-0.51504f, 0, 0, 0.85717f},
       {0.12659f, 0, 0, 0.99195f},
       {-0.3199f, 0, 0, 0.94745f},
       {0.20259f, 0, 0, 0.97926f},
       {0.2008f, 0, 0, 0.97963f}}}},
    {{"GunnerRun", EnemyKind::Gunner, EnemyAI::kAnimRun, 3.4f, 80, -1, -1, false},
     0.6933f,
     {{{0.03664f, 0.00222f, -0.00008f, 0.99933f},
       {-0.01833f, -0.00178f, -0.00003f, 0.99983f},
       {-0.5576f, 0.13903f, 0.19799f, 0.79408f},
       {-0.4191f, -0.04405f, -0.09479f, 0.9019f},
       {-0.32557f, 0, 0, 0.94552f},
       {-0.51504f, 0, 0, 0.85717f},
       {-0.37755f, 0, 0, 0.92599f},
       {0.3443f, 0, 0, 0.93886f},
       {0.16294f, 0, 0, 0.98664f},
       {0.01525f, 0, 0, 0.99988f}}}},
    {{"RunnerSprint", EnemyKind::Runner, EnemyAI::kAnimRun, 5.2f, 70, -1, -1, false},
     0.6933f,
     {{{0.33354f, 0.03792f, -0.01343f, 0.94188f},
       {-0.1967f, -0.03155f, -0.00633f, 0.97994f},
       {-0.84082f, -0.0588f, -0.03754f, 0.5368f},
       {-0.80771f, 0.05648f, 0.04094f, 0.58544f},
       {-0.10453f, 0, 0, 0.99452f},
       {-0.10453f, 0, 0, 0.99452f},
       {-0.05222f, 0, 0, 0.99864f},
       {-0.56665f, 0, 0, 0.82396f},
       {0.48849f, 0, 0, 0.87257f},
       {0.58034f, 0, 0, 0.81437f}}}},
    {{"RiflemanAim", EnemyKind::Rifleman, EnemyAI::kAnimAttack, 0, 40, -1, -1, false},
     0.82835f,
     {{{0.00986f, 0, 0, 0.99995f},
       {-0.00493f, 0, 0, 0.99999f},
       {-0.62369f, 0.1555f, 0.18532f, 0.74329f},
       {-0.49726f, -0.05226f, -0.09052f, 0.86128f},
       {-0.13053f, 0, 0, 0.99144f},
       {-0.5f, 0, 0, 0.86603f},
       {-0.13247f, 0, 0, 0.99119f},
       {-0.13247f, 0, 0, 0.99119f},
       {0.26886f, 0, 0, 0.96318f},
       {0.26886f, 0, 0, 0.96318f}}}},
    {{"RiflemanFire", EnemyKind::Rifleman, EnemyAI::kAnimAttack, 0, 60, 57, -1, false},
     0.82819f,
     {{{-0.01023f, 0, 0, 0.99995f},
       {0.00511f, 0, 0, 0.99999f},
       {-0.589f, 0.14685f, 0.19225f, 0.77107f},
       {-0.45729f, -0.04806f, -0.09282f, 0.88315f},
       {-0.13053f, 0, 0, 0.99144f},
       {-0.5f, 0, 0, 0.86603f},
       {-0.1328f, 0, 0, 0.99114f},
       {-0.1328f, 0, 0, 0.99114f},
       {0.26952f, 0, 0, 0.96299f},
       {0.26952f, 0, 0, 0.96299f}}}},
    {{"RiflemanReload", EnemyKind::Rifleman, EnemyAI::kAnimReload, 0, 40, -1, -1, false},
     0.82835f,
     {{{0.00986f, 0, 0, 0.99995f},
       {-0.00493f, 0, 0, 0.99999f},
       {-0.33373f, 0.08321f, 0.22716f, 0.9111f},
       {-0.4203f, -0.04418f, -0.09473f, 0.90134f},
       {-0.76604f, 0, 0, 0.64279f},
       {-0.51504f, 0, 0, 0.85717f},
       {-0.13247f, 0, 0, 0.99119f},
       {-0.13247f, 0, 0, 0.99119f},
       {0.26886f, 0, 0, 0.96318f},
       {0.26886f, 0, 0, 0.96318f}}}},
    {{"RiflemanFlinch", EnemyKind::Rifleman, EnemyAI::kAnimAttack, 0, 60, -1, 54, false},
     0.82819f,
     {{{0.01008f, 0.1056f, -0.00107f, 0.99436f},
       {0.05536f, 0, 0, 0.99847f},
       {-0.67803f, 0.16905f, 0.17305f, 0.69408f},
       {-0.56087f, -0.05895f, -0.08632f, 0.82128f},
       {-0.13053f, 0, 0, 0.99144f},
       {-0.5f, 0, 0, 0.86603f},
       {-0.1328f, 0, 0, 0.99114f},
       {-0.1328f, 0, 0, 0.99114f},
       {0.26952f, 0, 0, 0.96299f},
       {0.26952f, 0, 0, 0.96299f}}}},
    {{"WalkerIdle", EnemyKind::Walker, EnemyAI::kAnimIdle, 0, 50, -1, -1, false},
     0.82801f,
     {{{0.21813f, 0, 0, 0.97592f},
       {-0.13052f, 0, 0, 0.99145f},
       {-0.74745f, -0.05227f, -0.0462f, 0.66065f},
       {-0.79717f, 0.05574f, 0.04194f, 0.59971f},
       {-0.10453f, 0, 0, 0.99452f},
       {-0.10453f, 0, 0, 0.99452f},
       {-0.13319f, 0, 0, 0.99109f},
       {-0.13319f, 0, 0, 0.99109f},
       {0.2703f, 0, 0, 0.96278f},
       {0.2703f, 0, 0, 0.96278f}}}},
    {{"WalkerMelee", EnemyKind::Walker, EnemyAI::kAnimAttack, 0, 20, -1, -1, false},
     0.83047f,
     {{{0.21393f, 0, 0, 0.97685f},
       {-0.12839f, 0, 0, 0.99172f},
       {-0.96474f, 0.01642f, 0.00447f, 0.26265f},
       {-0.7662f, 0.05358f, 0.04467f, 0.63881f},
       {-0.22961f, 0, 0, 0.97328f},
       {-0.10453f, 0, 0, 0.99452f},
       {-0.12796f, 0, 0, 0.99178f},
       {-0.12796f, 0, 0, 0.99178f},
       {0.25985f, 0, 0, 0.96565f},
       {0.25985f, 0, 0, 0.96565f}}}},
    {{"WalkerShamble", EnemyKind::Walker, EnemyAI::kAnimWalk, 1.0f, 90, -1, -1, false},
     0.82272f,
     {{{0.20923f, -0.02538f, 0.00543f, 0.97752f},
       {-0.12601f, 0.0206f, 0.00262f, 0.99181f},
       {-0.73143f, -0.05115f, -0.04743f, 0.67834f},
       {-0.85005f, 0.05944f, 0.03651f, 0.52207f},
       {-0.10453f, 0, 0, 0.99452f},
       {-0.10453f, 0, 0, 0.99452f},
       {-0.08382f, 0, 0, 0.99648f},
       {-0.18758f, 0, 0, 0.98225f},
       {0.40984f, 0, 0, 0.91216f},
       {0.27206f, 0, 0, 0.96228f}}}},
    {{"RiflemanDead", EnemyKind::Rifleman, EnemyAI::kAnimDead, 0, 120, -1, -1, true},
     0.83382f,
     {{{-0.13053f, 0, 0, 0.99144f},
       {-0.21315f, 0.16953f, 0.03758f, 0.96146f},
       {-0.7266f, -0.37824f, -0.26485f, 0.50877f},
       {-0.62721f, 0.32651f, 0.32651f, 0.62721f},
       {-0.21644f, 0, 0, 0.9763f},
       {-0.21644f, 0, 0, 0.9763f},
       {-0.21644f, 0, 0, 0.9763f},
       {-0.30071f, 0, 0, 0.95372f},
       {0.34202f, 0, 0, 0.93969f},
       {0.46175f, 0, 0, 0.88701f}}}},
    {{"RunnerDead", EnemyKind::Runner, EnemyAI::kAnimDead, 0, 120, -1, -1, true},
     0.83382f,
     {{{-0.04711f, 0, 0, 0.99889f},
       {-0.21315f, 0.16953f, 0.03758f, 0.96146f},
       {-0.7266f, -0.37824f, -0.26485f, 0.50877f},
       {-0.62721f, 0.32651f, 0.32651f, 0.62721f},
       {-0.21644f, 0, 0, 0.9763f},
       {-0.21644f, 0, 0, 0.9763f},
       {-0.21644f, 0, 0, 0.9763f},
       {-0.30071f, 0, 0, 0.95372f},
       {0.34202f, 0, 0, 0.93969f},
       {0.46175f, 0, 0, 0.88701f}}}},
};

INSTANTIATE_TEST_SUITE_P(States, PoseTest, ::testing::ValuesIn(kPoses),
                         [](const auto& info) { return std::string(info.param.play.name); });

// How many of the figure's joints had their transform written in each of `frames` frames.
std::vector<int> jointWrites(Figure& f, int frames) {
    const auto joints = f.joints();
    std::vector<int> writes;
    for (int i = 0; i < frames; ++i) {
        std::array<std::uint64_t, FigureAnimator::kJointCount> before{};
        for (int j = 0; j < FigureAnimator::kJointCount; ++j)
            before[j] = joints[j]->transform().version();
        f.engine.frame(kFrame);
        int n = 0;
        for (int j = 0; j < FigureAnimator::kJointCount; ++j)
            n += joints[j]->transform().version() != before[j];
        writes.push_back(n);
    }
    return writes;
}

// Every write stamps a joint's transform, and the physics world then looks again at the body
// parts under it: a figure lying dead writes nothing, and one standing at rest only the few
// joints its breathing moves, now and then — while it still visibly breathes (above).
TEST(FigureAtRest, WritesNothingOrNearlyNothing) {
    {
        // Fallen after a second; the body is taken away 5 s after the death.
        Figure f(EnemyKind::Rifleman);
        f.kill();
        f.engine.runFrames(60, kFrame);
        const auto writes = jointWrites(f, 180);
        EXPECT_EQ(std::count(writes.begin(), writes.end(), 0), 180) << "the dead moved a joint";
    }
    // A zombie's reaching arms sway at rest as well.
    struct Rest {
        EnemyKind kind;
        int mostWrites, fewestQuietFrames;
    };
    for (const Rest& r :
         {Rest{EnemyKind::Rifleman, 210, 210 / 3}, Rest{EnemyKind::Walker, 420, 0}}) {
        Figure f(r.kind);
        f.setState(EnemyAI::kAnimIdle);
        f.engine.runFrames(60, kFrame);
        // One breath: 3.5 s.
        const auto writes = jointWrites(f, 210);
        EXPECT_LT(std::accumulate(writes.begin(), writes.end(), 0), r.mostWrites)
            << enemyName(r.kind);
        EXPECT_GE(std::count(writes.begin(), writes.end(), 0), r.fewestQuietFrames)
            << enemyName(r.kind);
    }
    // Walking moves every limb, frame after frame.
    Figure f(EnemyKind::Rifleman);
    f.setState(EnemyAI::kAnimWalk);
    Vec3 at = f.root.transform().position();
    int walking = 0;
    for (int i = 0; i < 90; ++i) {
        at.z += 1.8f * kFrame;
        f.root.transform().setPosition(at);
        const auto writes = jointWrites(f, 1);
        if (i >= 30) walking += writes[0];
    }
    EXPECT_GT(walking, 60 * 4);
}

// The figure keeps plain pointers to its parts between removals: a joint destroyed on its own
// is posed no more (and never touched once gone), and a joint handle given another object
// poses that one from the next frame.
TEST(FigureParts, FollowTheirHandles) {
    Figure f(EnemyKind::Rifleman);
    f.setState(EnemyAI::kAnimWalk);
    f.walk(30);
    const std::size_t errors = f.engine.errorCount();
    f.engine.destroy(f.part("Hip L"));
    f.walk(30);
    EXPECT_EQ(f.model->find("Hip L"), nullptr);
    EXPECT_EQ(f.engine.errorCount(), errors);

    // Standing, so the pose no longer changes: the stand-in is posed all the same.
    f.setState(EnemyAI::kAnimDead);
    f.engine.runFrames(30, kFrame);
    SceneObject& stand = f.model->createChild("Stand-in");
    f.figure->joints.knee[FigureAnimator::kRight] = &stand;
    f.engine.frame(kFrame);
    EXPECT_NEAR(stand.transform().localEulerAngles().x, 55.0f, 0.01f) << "a dead right knee";
    EXPECT_EQ(f.engine.errorCount(), errors);
}

// A part moved out of the figure's tree, and a handle given an object elsewhere: their
// removals are seen all the same (the address checks catch a touch of either once gone).
TEST(FigureParts, OutsideTheFiguresTreeAreFollowedToo) {
    Figure f(EnemyKind::Rifleman);
    f.setState(EnemyAI::kAnimWalk);
    f.walk(30);
    const std::size_t errors = f.engine.errorCount();
    SceneObject& away = f.engine.createObject("Away");
    SceneObject& hip = f.part("Hip R");
    hip.transform().setParent(&away.transform());
    const std::uint64_t stamp = hip.transform().version();
    f.walk(10);
    EXPECT_GT(hip.transform().version(), stamp) << "the right hip is posed where it went";
    f.engine.destroy(away);
    f.walk(10);

    SceneObject& elsewhere = f.engine.createObject("Elsewhere");
    f.figure->joints.knee[FigureAnimator::kLeft] = &elsewhere;
    f.walk(10);
    EXPECT_NE(elsewhere.transform().localRotation(), Quat{}) << "the left knee is posed";
    f.engine.destroy(elsewhere);
    f.walk(10);
    EXPECT_EQ(f.engine.errorCount(), errors);
}

// Hears of every turn of the joints it is given: with it, a figure writes their turns at once
// instead of holding them until they are read.
struct TurnEars final : LocalWatcher {
    void localChanged(Transform&, std::uint32_t, LocalChange) override {}
};

// A figure holds the turns of the head, the arms and the knees until one of them is read. Two
// figures walk and shoot side by side, one made to write every turn at once: whenever the
// other's joints are read, every fourth frame or so, they are where the first one's are, to
// the bit. Destroyed while it holds turns, the figure writes them and lets its joints go; a
// joint destroyed while it is held is written no more (the address checks catch a touch).
TEST(FigureParts, HeldTurnsAreWhereTheyWouldHaveBeenWritten) {
    for (const EnemyKind kind : {EnemyKind::Rifleman, EnemyKind::Walker}) {
        SCOPED_TRACE(enemyName(kind));
        Figure held(kind), eager(kind);
        TurnEars ears;
        for (SceneObject* j : eager.joints())
            j->transform().setLocalWatcher(&ears, 0, true);
        auto same = [&](const char* when) {
            const auto a = held.joints(), b = eager.joints();
            for (int j = 0; j < FigureAnimator::kJointCount; ++j) {
                EXPECT_EQ(a[j]->transform().localRotation(), b[j]->transform().localRotation())
                    << when << ", joint " << j;
            }
            EXPECT_EQ(held.part("Hip L/Knee L").transform().transformPoint({0, -0.4f, 0}),
                      eager.part("Hip L/Knee L").transform().transformPoint({0, -0.4f, 0}))
                << when;
        };
        for (Figure* f : {&held, &eager})
            f->setState(EnemyAI::kAnimWalk);
        for (int i = 0; i < 60; ++i) {
            held.walk(1);
            eager.walk(1);
            if (i % 4 == 3) same("walking");
        }
        for (Figure* f : {&held, &eager})
            f->setState(EnemyAI::kAnimAttack);
        held.walk(7);
        eager.walk(7);
        same("aiming");
        // A held joint destroyed, then the figure itself with turns still held.
        const std::size_t errors = held.engine.errorCount();
        held.engine.destroy(*held.figure->joints.elbow[FigureAnimator::kLeft].get());
        held.walk(5);
        eager.walk(5);
        const auto joints = held.joints();
        held.engine.destroy(*held.figure);  // gone at the frame's end, after its tick
        held.walk(1);
        eager.walk(1);
        for (int j : {FigureAnimator::kHead, FigureAnimator::kShoulderR, FigureAnimator::kKneeL}) {
            EXPECT_EQ(joints[j]->transform().localRotation(),
                      eager.joints()[j]->transform().localRotation())
                << "written when the figure went, joint " << j;
        }
        held.walk(3);
        EXPECT_EQ(held.engine.errorCount(), errors);
    }
}

class DeathTest : public ::testing::TestWithParam<EnemyKind> {};

// Killed, the body falls and comes to rest lying on the floor: every hit zone low, none
// through the ground.
TEST_P(DeathTest, TheFallEndsOnTheGround) {
    Figure f(GetParam());
    f.kill();
    ASSERT_TRUE(f.root.getComponent<EnemyDamage>()->dead());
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
