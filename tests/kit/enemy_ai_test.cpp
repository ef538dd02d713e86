// The enemies' legs in a crowd: steps on open ground that skip the physics sweep must never
// carry a body into the level or the player, separation keeps bodies apart however many
// press together, and a friend in the line of fire holds the shot.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/kit/enemies/enemy_roster.h"
#include "platform/kit/navigation/nav_baker.h"
#include "platform/kit/navigation/nav_grid.h"
#include "tests/kit/kit_fixture.h"

namespace sl::test {
namespace {

float flatDistance(Vec3 a, Vec3 b) {
    return Vec3{a.x - b.x, 0, a.z - b.z}.length();
}

// A box of the level, turned about the vertical by `yaw` degrees.
struct Obstacle {
    Vec3 centre, size;
    float yaw = 0;
};

// How far a point is from the box (0 inside).
float distanceToBox(Vec3 p, const Obstacle& box) {
    const Vec3 local = Quat::euler(0, box.yaw, 0).inverse() * (p - box.centre);
    const Vec3 half = box.size * 0.5f;
    const Vec3 out{std::max(std::abs(local.x) - half.x, 0.0f),
                   std::max(std::abs(local.y) - half.y, 0.0f),
                   std::max(std::abs(local.z) - half.z, 0.0f)};
    return out.length();
}

// How deep the capsule of an enemy reaches into the box: its axis sampled finely.
float depthInBox(const EnemyAI& ai, const Obstacle& box) {
    const Vec3 low = ai.feet() + Vec3{0, ai.radius, 0};
    const float axis = ai.height - 2 * ai.radius;
    float nearest = 1e9f;
    for (int i = 0; i <= 40; ++i)
        nearest = std::min(nearest, distanceToBox(low + Vec3{0, axis * i / 40.0f, 0}, box));
    return ai.radius - nearest;
}

// What the pack goes round, presses on or steps over on its way from z = 8 to the player at
// the origin; and whether most of its steps there are on open ground.
struct Ground {
    const char* name;
    bool mostlyOpen;
};

// A floor of 40 m by 40 m, its top at y = 0.
void addFloor(Engine& engine) {
    SceneObject& ground = engine.createObject("Floor");
    ground.setLayer(kPropLayer);
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>(Vec3{40, 1, 40});
}

// The physics move itself may end a hair inside a box's corner.
constexpr float kSlack = 0.02f;

class PackRun : public KitScene, public ::testing::WithParamInterface<Ground> {
protected:
    void build(const std::string& ground) {
        if (ground == "wall") add({{0, 1.5f, 4}, {8, 3, 0.5f}});
        if (ground == "crates") {
            for (float x = -4.5f; x <= 4.5f; x += 1.5f)
                add({{x, 0.5f, 3}, {1, 1, 1}});
        }
        if (ground == "turned wall") add({{0, 1.5f, 4}, {7, 3, 0.5f}, 35});
        if (ground == "kerb") add({{0, 0.1f, 4}, {20, 0.2f, 1.5f}});
        if (ground == "pillars") {
            // Round ones, which the grid knows by their bounds only.
            for (float x : {-2.0f, 0.3f, 2.6f}) {
                SceneObject& pillar = engine.createObject("Pillar");
                pillar.setLayer(kPropLayer);
                pillar.transform().setPosition({x, 0, 4});
                pillar.addComponent<CapsuleCollider>(kPillarRadius, 3.0f, Vec3{0, 1.5f, 0});
                pillars_.push_back({x, 0, 4});
            }
        }
    }
    void add(const Obstacle& box) {
        block("Box", box.centre, box.size).transform().setRotation(Quat::euler(0, box.yaw, 0));
        boxes_.push_back(box);
    }
    // How deep the enemy is in the deepest of the level's pieces.
    float depthInLevel(const EnemyAI& ai) const {
        float deepest = -1e9f;
        for (const Obstacle& box : boxes_)
            deepest = std::max(deepest, depthInBox(ai, box));
        for (Vec3 axis : pillars_)
            deepest = std::max(deepest, ai.radius + kPillarRadius - flatDistance(ai.feet(), axis));
        return deepest;
    }

    // Zombies at these feet, set on the player.
    std::vector<EnemyAI*> hunters(const Shooter& s, const std::vector<Vec3>& feet) {
        std::vector<EnemyAI*> ais;
        for (Vec3 at : feet)
            ais.push_back(enemy(at, true).getComponent<EnemyAI>());
        frames(1);  // the grid is baked on the first frame
        for (EnemyAI* ai : ais)
            ai->hitBy(&s.player->transform(), s.player->transform().position());
        return ais;
    }

    static constexpr float kPillarRadius = 0.6f;
    std::vector<Obstacle> boxes_;
    std::vector<Vec3> pillars_;
};

// Every frame of a pack's run round (or over) the ground to the player and of the scrum that
// follows: no body inside the level or the player; and most steps skip the physics sweep.
TEST_P(PackRun, NeverWalksIntoTheLevelOrThePlayer) {
    const std::string ground = GetParam().name;
    floor();
    build(ground);
    engine.createObject("Navigation").addComponent<NavBaker>();
    Shooter s = shooter({0, 1.65f, 0});
    s.character->invulnerable = true;
    s.player->addComponent<PlayerMovement>();
    std::vector<Vec3> start;
    for (float x = -3; x <= 3; x += 1.0f)
        start.push_back({x, 0, 8});
    std::vector<EnemyAI*> pack = hunters(s, start);
    const float playerRadius = 0.35f;

    for (int frame = 0; frame < 60 * 12; ++frame) {
        frames(1);
        const Vec3 player = s.player->transform().position();
        for (const EnemyAI* ai : pack) {
            const Vec3 feet = ai->feet();
            ASSERT_LT(depthInLevel(*ai), kSlack) << "frame " << frame << " at (" << feet.x << ", "
                                                 << feet.y << ", " << feet.z << ")";
            ASSERT_GE(flatDistance(feet, player), ai->radius + playerRadius - 0.03f)
                << "frame " << frame << " at (" << feet.x << ", " << feet.z << ")";
        }
    }
    std::uint64_t open = 0, swept = 0;
    for (const EnemyAI* ai : pack) {
        open += ai->steps().open;
        swept += ai->steps().swept;
        EXPECT_LT(flatDistance(ai->feet(), s.player->transform().position()), 3.0f)
            << "never got to the player";
    }
    // A kerb is stepped onto by the physics move: the pack crossing it is swept. The scrum
    // round the player is swept too, and how long it jostles there varies with the smallest
    // change in the physics: the run up is what stays open.
    if (GetParam().mostlyOpen) {
        EXPECT_GT(open, swept) << open << " open, " << swept << " swept";
    }
}

INSTANTIATE_TEST_SUITE_P(Grounds, PackRun,
                         ::testing::Values(Ground{"wall", true}, Ground{"crates", true},
                                           Ground{"turned wall", true}, Ground{"kerb", false},
                                           Ground{"pillars", true}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Zombies crowding the player from a start where some stand on top of each other: however many
// press in, no two bodies end up in one place, and the scrum round the player keeps its room.
TEST_F(KitScene, SeparationKeepsACrowdApartHoweverManyPressIn) {
    struct Crowd {
        const char* label;
        std::vector<Vec3> feet;
        float apart;  // the least room between two bodies at the end
    };
    std::vector<Vec3> crush;
    for (int i = 0; i < 24; ++i)
        crush.push_back({static_cast<float>(i % 6) * 0.3f - 0.75f, 0, 6 + (i / 6) * 0.3f});
    const Crowd crowds[] = {
        // Standing bodies part until their push falls under a walk: about 0.45 m apart.
        {"two on one spot", {{0, 0, 6}, {0, 0, 6}}, 0.35f},
        {"three in a row", {{-1, 0, 6}, {0, 0, 6}, {1, 0, 6}}, 0.35f},
        // The ones behind run on into the scrum: squeezed, never one on another.
        {"a crush of 24", crush, 0.12f},
    };
    for (const Crowd& crowd : crowds) {
        SCOPED_TRACE(crowd.label);
        Engine engine;
        engine.clock().fixedDeltaTime = kFrame;
        auto block = [&](Vec3 centre, Vec3 size) {
            SceneObject& o = engine.createObject("Floor");
            o.setLayer(kPropLayer);
            o.transform().setPosition(centre);
            o.addComponent<BoxCollider>(size);
        };
        block({0, -0.5f, 0}, {30, 1, 30});
        engine.createObject("Navigation").addComponent<NavBaker>();
        SceneObject& player = engine.createObject("Player");
        player.setTag("Player");
        player.setLayer(kPlayerLayer);
        player.addComponent<PlayerCharacter>().invulnerable = true;
        player.addComponent<CapsuleCollider>(0.35f, 1.8f, Vec3{0, 0.9f, 0});
        std::vector<EnemyAI*> ais;
        for (Vec3 at : crowd.feet)
            ais.push_back(engine.instantiate(arenaEnemyTemplate(true), at, Quat::euler(0, 180, 0))
                              .getComponent<EnemyAI>());
        engine.runFrames(1, kFrame);
        for (EnemyAI* ai : ais)
            ai->hitBy(&player.transform(), player.transform().position());
        engine.runFrames(60 * 8, kFrame);

        float closest = 1e9f;
        for (std::size_t i = 0; i < ais.size(); ++i) {
            for (std::size_t j = i + 1; j < ais.size(); ++j)
                closest = std::min(closest, flatDistance(ais[i]->feet(), ais[j]->feet()));
        }
        EXPECT_GT(closest, crowd.apart);
        for (const EnemyAI* ai : ais)
            EXPECT_LT(flatDistance(ai->feet(), {}), ais.size() > 3 ? 4.0f : 2.0f) << "got nowhere";
    }
}

// The grid's enemies along a segment are the ones a look at every enemy finds, on a table of
// crowds and lines: short and long, diagonal, of no length, far off; in the dense rows of a
// packed crowd, and in the table of cells once one enemy stands far off.
TEST(EnemyRosterGrid, FindsEveryEnemyAlongALine) {
    struct Line {
        const char* label;
        Vec3 a, b;
        float reach;
    };
    const Line lines[] = {
        {"across the crowd", {-20, 0, -3}, {20, 0, 5}, 1.6f},
        {"along a cell border", {0, 0, -25}, {0, 0, 25}, 0.9f},
        {"a short one", {1.1f, 0, 1.3f}, {1.9f, 0, 0.2f}, 1.2f},
        {"of no length", {3, 0, 3}, {3, 0, 3}, 2.5f},
        {"a wide reach", {-5, 0, 0}, {5, 0, 0}, 7.0f},
        {"far from everyone", {500, 0, 500}, {520, 0, 480}, 1.6f},
    };
    for (const bool oneFarOff : {false, true}) {
        SCOPED_TRACE(oneFarOff ? "one far off" : "a packed crowd");
        Engine engine;
        Random random(7);
        for (int i = 0; i < 600; ++i) {
            SceneObject& o = engine.createObject("Enemy");
            o.transform().setPosition(
                {random.range(-25.0f, 25.0f), 0, random.range(-25.0f, 25.0f)});
            o.addComponent<EnemyAI>();
        }
        if (oneFarOff) {
            SceneObject& o = engine.createObject("Enemy");
            o.transform().setPosition({4000, 0, -3000});
            o.addComponent<EnemyAI>();
        }
        EnemyRoster& roster = EnemyRoster::of(engine);
        for (const Line& line : lines) {
            SCOPED_TRACE(line.label);
            std::vector<const EnemyAI*> expected, found;
            for (const EnemyAI* ai : roster.members()) {
                const Vec3 p = ai->feet();
                const Vec3 d = line.b - line.a;
                const float t = d.sqrLength() > 0
                                    ? std::clamp(dot(p - line.a, d) / d.sqrLength(), 0.0f, 1.0f)
                                    : 0.0f;
                if (flatDistance(p, line.a + d * t) <= line.reach) expected.push_back(ai);
            }
            // A few further ones may come too: every one within reach must.
            roster.forAlong(line.a, line.b, line.reach, [&](EnemyAI& ai) {
                found.push_back(&ai);
                return true;
            });
            std::sort(found.begin(), found.end());
            EXPECT_TRUE(std::adjacent_find(found.begin(), found.end()) == found.end()) << "twice";
            for (const EnemyAI* ai : expected)
                EXPECT_TRUE(std::binary_search(found.begin(), found.end(), ai))
                    << "missed (" << ai->feet().x << ", " << ai->feet().z << ")";
            // Stops when told to.
            int calls = 0;
            roster.forAlong(line.a, line.b, line.reach, [&](EnemyAI&) { return ++calls < 1; });
            EXPECT_EQ(calls, expected.empty() ? 0 : 1);
        }
    }
}

// A rifleman with a friend standing near the line to the player holds the first shot and steps
// aside; a friend beside the line, behind the player or behind the rifleman holds nothing.
TEST_F(KitScene, AFriendInTheLineOfFireHoldsTheShot) {
    struct Friend {
        const char* label;
        Vec3 at;
        bool holds;
    };
    const Friend friends[] = {
        {"halfway along the line", {0, 0, 5}, true},
        {"near the player, off the line by the spread", {0.9f, 0, 1.5f}, true},
        {"well beside the line", {3, 0, 5}, false},
        {"behind the player", {0, 0, -3}, false},
        {"behind the rifleman", {0, 0, 12}, false},
    };
    for (const Friend& f : friends) {
        SCOPED_TRACE(f.label);
        Engine engine;
        engine.clock().fixedDeltaTime = kFrame;
        addFloor(engine);
        SceneObject& player = engine.createObject("Player");
        player.setTag("Player");
        player.setLayer(kPlayerLayer);
        player.addComponent<PlayerCharacter>().invulnerable = true;
        player.addComponent<CapsuleCollider>(0.35f, 1.8f, Vec3{0, 0.9f, 0});
        auto soldier = [&](Vec3 at) -> EnemyAI& {
            return *engine.instantiate(arenaEnemyTemplate(false), at, Quat::euler(0, 180, 0))
                        .getComponent<EnemyAI>();
        };
        EnemyAI& rifleman = soldier({0, 0, 10});
        EnemyAI& other = soldier(f.at);
        other.viewDistance = 0;  // stands where it is put
        // A crowd well off to the side, so the line is read from a grid of many.
        for (int i = 0; i < 40; ++i)
            soldier({12.0f + static_cast<float>(i % 5), 0, static_cast<float>(i / 5) * 1.5f})
                .viewDistance = 0;
        bool attacked = false;
        Vec3 firstShotFrom;
        rifleman.attack.add([&] {
            if (!attacked) firstShotFrom = rifleman.feet();
            attacked = true;
        });
        for (int frame = 0; frame < 60 * 4 && !attacked; ++frame)
            engine.runFrames(1, kFrame);
        ASSERT_TRUE(attacked);
        const float aside = std::abs(firstShotFrom.x);
        if (f.holds) {
            EXPECT_GT(aside, 0.5f) << "shot through the friend";
        } else {
            EXPECT_LT(aside, 0.05f) << "held the shot for nothing";
        }
    }
}

// An enemy turns on from the heading its root shows, whoever turned it last: the enemy keeps
// its heading between turns, and a turn of its root or of what it stands on from outside must
// not leave it turning from the old one.
TEST(EnemyHeading, TurnsOnFromWhereverItWasTurnedLast) {
    struct Turn {
        const char* label;
        bool onDeck;  // the enemy stands on a deck object, its parent
        float rootYaw, deckYaw;
    };
    const Turn turns[] = {
        {"its own turns only", false, 0, 0},
        {"its root turned from outside", false, 20, 0},
        {"its deck turned", true, 0, 90},
        {"its root on a deck turned from outside", true, 300, 0},
    };
    const Vec3 goal{10, 0, 0};
    auto yawOf = [](const Transform& t) {
        const Vec3 f = t.forward();
        return std::atan2(f.x, f.z) * kRadToDeg;
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.label);
        Engine engine;
        engine.clock().fixedDeltaTime = kFrame;
        addFloor(engine);
        SceneObject& deck = engine.createObject("Deck");
        SceneObject& enemy = engine.instantiate(
            arenaEnemyTemplate(false), {}, Quat::euler(0, 180, 0), turn.onDeck ? &deck : nullptr);
        EnemyAI& ai = *enemy.getComponent<EnemyAI>();
        ai.walkSpeed = 0.05f;  // turns all but on the spot
        engine.runFrames(2, kFrame);
        ai.alert(goal);
        engine.runFrames(3, kFrame);
        Transform& root = enemy.transform();
        if (turn.rootYaw != 0) root.setRotation(Quat::euler(0, turn.rootYaw, 0));
        if (turn.deckYaw != 0) deck.transform().setRotation(Quat::euler(0, turn.deckYaw, 0));
        for (int frame = 0; frame < 3; ++frame) {
            const Vec3 to = goal - ai.feet();
            const float wanted = std::atan2(to.x, to.z) * kRadToDeg;
            const float before = yawOf(root);
            const float step = ai.turnSpeed * kFrame;
            const float expected =
                before + std::clamp(wrapDegrees(wanted - before + 180.0f) - 180.0f, -step, step);
            engine.runFrames(1, kFrame);
            EXPECT_NEAR(wrapDegrees(yawOf(root) - expected + 180.0f) - 180.0f, 0.0f, 0.01f)
                << "frame " << frame;
        }
    }
}

}  // namespace
}  // namespace sl::test
