#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "platform/physics/world_local.h"
#include "tests/core/recorder.h"
#include "tests/physics/physics_scene.h"

namespace sl::test {
namespace {

// A figure on a kinematic body, built like the game's enemies: a model under the root, the
// upper body on it, and an arm of two joints ending in a forearm, the one hit zone.
struct Figure {
    SceneObject* root;
    SceneObject* model;
    SceneObject* upper;
    SceneObject* shoulder;
    SceneObject* elbow;
    SceneObject* forearm;
};

class Carriers : public PhysicsScene {
protected:
    Figure figure(Vec3 at) {
        Figure f{};
        f.root = &object("Figure", at);
        auto& body = f.root->addComponent<RigidBody>();
        body.isKinematic = true;
        body.useGravity = false;
        f.model = &engine.createObject("Model", f.root);
        f.upper = &engine.createObject("Upper Body", f.model);
        f.upper->transform().setLocalPosition({0, 0.9f, 0});
        f.shoulder = &engine.createObject("Shoulder", f.upper);
        f.shoulder->transform().setLocalPosition({0.3f, 0.55f, 0});
        f.elbow = &engine.createObject("Elbow", f.shoulder);
        f.elbow->transform().setLocalPosition({0, -0.3f, 0});
        f.forearm = &engine.createObject("Forearm", f.elbow);
        f.forearm->transform().setLocalPosition({0, -0.15f, 0});
        f.forearm->transform().setLocalScale({0.12f, 0.3f, 0.12f});
        f.forearm->addComponent<BoxCollider>();
        f.forearm->setTag("Forearm");
        return f;
    }
    // A ray from `from` that ends just past the point: what it meets first. It stops short
    // of the body, so that it reaches the body only where the body's bounds reach out.
    SceneObject* hitAt(Vec3 point, Vec3 from) {
        RaycastHit hit;
        if (!world().raycast(from, point - from, hit, distance(point, from) + 0.1f)) return nullptr;
        return hit.object;
    }
    std::uint64_t& placed() { return world().impl().partsPlaced; }
};

struct Turn {
    const char* label;
    Quat shoulder, elbow, model, root;
};

// The parts are placed when a query reaches their body, not when they turn: wherever the
// joints turn them, the next query meets them there and no longer where they were.
TEST_F(Carriers, APartIsHitWhereverItsJointsTurnIt) {
    const Turn turns[] = {
        {"at rest", {}, {}, {}, {}},
        {"arm forward", Quat::euler(-90, 0, 0), {}, {}, {}},
        {"arm straight up", Quat::euler(180, 0, 0), {}, {}, {}},
        {"elbow bent back", Quat::euler(30, 0, 0), Quat::euler(100, 0, 0), {}, {}},
        {"fallen over", {}, {}, Quat::euler(90, 0, 0), {}},
        {"fallen over, arm up", Quat::euler(180, 0, 0), {}, Quat::euler(90, 0, 0), {}},
        {"turned round", Quat::euler(-90, 0, 0), {}, {}, Quat::euler(0, 137, 0)},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.label);
        Figure f = figure({0, 0, 0});
        frames(3);
        const Vec3 before = f.forearm->transform().position();
        ASSERT_EQ(hitAt(before, before + Vec3{0, 0, -3}), f.forearm);
        // Only what the case turns: a turn of the body itself is a move the world hears of.
        for (auto [o, q] : {std::pair{f.shoulder, t.shoulder}, std::pair{f.elbow, t.elbow},
                            std::pair{f.model, t.model}, std::pair{f.root, t.root}}) {
            if (q != Quat{}) o->transform().setLocalRotation(q);
        }
        const Vec3 now = f.forearm->transform().position();
        // Along the line of the body's sides, so that the ray cannot meet it from another side.
        const Vec3 side = Vec3{now.x, 0, now.z}.sqrLength() > 0.01f
                              ? Vec3{now.x, 0, now.z}.normalized()
                              : Vec3{0, 0, -1};
        EXPECT_EQ(hitAt(now, now + side * 3), f.forearm);
        if (distance(now, before) > 0.3f) {
            EXPECT_EQ(hitAt(before, before + Vec3{0, 0, -3}), nullptr);
        }
        engine.destroy(*f.root);
        frames(1);
    }
}

// A body that turns where it stands swings its parts round: its bounds follow them though
// its origin never moved.
TEST_F(Carriers, ABodyTurnedInPlaceIsMetWhereItsPartsSwungTo) {
    Figure f = figure({0, 0, 0});
    f.upper->transform().setLocalPosition({1.5f, 0.9f, 0});  // the arm well off the body's axis
    frames(3);
    const Vec3 before = f.forearm->transform().position();
    for (const float yaw : {20.0f, 90.0f, 180.0f}) {
        SCOPED_TRACE(yaw);
        f.root->transform().setLocalRotation(Quat::euler(0, yaw, 0));
        const Vec3 now = f.forearm->transform().position();
        const Vec3 out = Vec3{now.x, 0, now.z}.normalized();
        EXPECT_EQ(hitAt(now, now + out * 3), f.forearm);
        frames(1);
    }
    EXPECT_EQ(hitAt(before, before + Vec3{1, 0, 0} * 3), nullptr);
}

// Twenty figures wave their arms every frame: a ray that passes them by places no part, and
// a ray into one places that one's and no other's. A ray a little wide of a figure does not
// reach it: its bounds are about its anchors, not a sphere about its feet.
TEST_F(Carriers, AFigureIsPlacedOnlyWhenSomethingReachesIt) {
    std::vector<Figure> crowd;
    for (int i = 0; i < 20; ++i)
        crowd.push_back(figure({static_cast<float>(i) * 6, 0, 0}));
    frames(3);
    struct Look {
        const char* label;
        Vec3 from, to;
        std::uint64_t placed;  // the most parts the ray may place
        bool hits;
    };
    const Look looks[] = {
        {"far above them all", {-5, 20, 0}, {130, 20, 0}, 0, false},
        {"wide of figure 3", {18 + 2.5f, 1.2f, -5}, {18 + 2.5f, 1.2f, 5}, 0, false},
        // Inside the box the broadphase keeps round it, outside the spheres within.
        {"beside figure 3", {18 + 1.75f, 0.9f, -5}, {18 + 1.75f, 0.9f, 5}, 0, false},
        {"into figure 3's arm", {18.3f, 1.0f, -5}, {18.3f, 1.0f, 5}, 1, true},
        // Within the spheres, where the arm would be raised, over the arm hanging down.
        {"through figure 3's shoulder", {18.3f, 1.45f, -5}, {18.3f, 1.45f, 5}, 0, false},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.label);
        for (std::size_t i = 0; i < crowd.size(); ++i) {
            const float wave = std::sin(static_cast<float>(engine.clock().frameCount + i));
            crowd[i].shoulder->transform().setLocalRotation(Quat::euler(5 * wave, 0, 0));
        }
        placed() = 0;
        RaycastHit hit;
        EXPECT_EQ(world().raycast(look.from, look.to - look.from, hit, 20), look.hits);
        EXPECT_LE(placed(), look.placed);
        frames(1);
    }
}

// A part grown since it was last placed, itself or by a joint above it, is met as far as it
// reaches now, not as far as the ball round it reached then.
TEST_F(Carriers, APartGrownUnseenIsMetAsFarAsItReachesNow) {
    for (const bool byItsElbow : {false, true}) {
        SCOPED_TRACE(byItsElbow ? "by its elbow" : "itself");
        Figure f = figure({0, 0, 0});
        frames(3);
        const Vec3 above = f.forearm->transform().position() + Vec3{0, 0.3f, 0};
        for (int i = 0; i < 3; ++i) {  // placed, its bounds made again, its ball known
            EXPECT_EQ(hitAt(above, above + Vec3{0, 0, -3}), nullptr);
            frames(1);
        }
        if (byItsElbow) {
            f.elbow->transform().setLocalScale({1, 3, 1});
            f.forearm->transform().setLocalPosition({0, -0.05f, 0});  // its centre stays put
        } else {
            f.forearm->transform().setLocalScale({0.12f, 0.9f, 0.12f});
        }
        EXPECT_EQ(hitAt(above, above + Vec3{0, 0, -3}), f.forearm);
        engine.destroy(*f.root);
        frames(1);
    }
}

// A transform on the part's way moved, not turned, far past what the bounds allowed: the very
// next query meets the part where it is now. The part itself makes the bounds again; the
// anchor (the upper body) and what carries it (the model) carry the bounds along.
TEST_F(Carriers, APartMovedFarIsMetByTheNextQuery) {
    struct Move {
        const char* label;
        SceneObject* Figure::*moved;
        Vec3 by;
    };
    const Move moves[] = {
        {"the forearm", &Figure::forearm, {0, 0, 6}},
        {"the upper body", &Figure::upper, {0, 1.5f, 0}},
        {"the model", &Figure::model, {4, 0, 0}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.label);
        Figure f = figure({0, 0, 0});
        frames(3);
        Transform& t = (f.*m.moved)->transform();
        t.setLocalPosition(t.localPosition() + m.by);
        const Vec3 now = f.forearm->transform().position();
        EXPECT_EQ(hitAt(now, now + Vec3{3, 0, 0}), f.forearm);
        frames(2);
        // And again, from there: a second move is heard of like the first.
        t.setLocalPosition(t.localPosition() + m.by);
        const Vec3 then = f.forearm->transform().position();
        EXPECT_EQ(hitAt(then, then + Vec3{3, 0, 0}), f.forearm);
        engine.destroy(*f.root);
        frames(1);
    }
}

// A capsule or a ball meets an arm where its joints put it now, and no longer where it hung
// when the carrier's parts were last placed: the box round the parts, which spares a query
// the parts of a carrier it passes by, is made again whenever they are placed.
TEST_F(Carriers, ACapsuleOrABallMeetsAnArmWhereItsJointsPutItNow) {
    struct Query {
        const char* label;
        bool (*meets)(const PhysicsWorld& w, Vec3 at, const SceneObject& forearm);
    };
    const Query queries[] = {
        {"overlap",
         [](const PhysicsWorld& w, Vec3 at, const SceneObject& forearm) {
             const auto touched = w.overlapSphere(at, 0.05f);
             return touched.size() == 1 && &touched[0]->object() == &forearm;
         }},
        {"sphere cast",
         [](const PhysicsWorld& w, Vec3 at, const SceneObject& forearm) {
             RaycastHit hit;
             return w.sphereCast(at + Vec3{0, 0, -1}, 0.05f, {0, 0, 1}, hit, 2) &&
                    hit.object == &forearm;
         }},
        {"capsule move",
         [](const PhysicsWorld& w, Vec3 at, const SceneObject&) {
             const Vec3 end =
                 w.moveCapsule(at + Vec3{0, 0, -1}, 0.05f, 0.1f, {0, 0, 2}, kAllLayers, nullptr);
             return end.z < at.z - 0.1f;  // stopped at the forearm's face
         }},
    };
    for (const Query& q : queries) {
        SCOPED_TRACE(q.label);
        Figure f = figure({0, 0, 0});
        frames(3);
        const PhysicsWorld& w = world();
        const Vec3 hanging = f.forearm->transform().position();
        EXPECT_TRUE(q.meets(w, hanging, *f.forearm));
        f.shoulder->transform().setLocalRotation(Quat::euler(0, 0, 90));  // out to the side
        const Vec3 out = f.forearm->transform().position();
        ASSERT_GT(distance(out, hanging), 0.5f);
        EXPECT_TRUE(q.meets(w, out, *f.forearm));
        EXPECT_FALSE(q.meets(w, hanging, *f.forearm));
        engine.destroy(*f.root);
        frames(1);
    }
}

// A ball dropped onto an arm that turned out since anything last looked lands on it: the
// step places the parts before their contacts.
TEST_F(Carriers, ABallLandsOnAnArmThatTurnedUnseen) {
    floor();
    Figure f = figure({0, 0, 0});
    frames(3);
    f.shoulder->transform().setLocalRotation(Quat::euler(0, 0, 90));  // out to the side
    const Vec3 arm = f.forearm->transform().position();
    ASSERT_GT(arm.x, 0.6f);
    SceneObject& ball = object("Ball", arm + Vec3{0, 1, 0});
    ball.addComponent<SphereCollider>(0.1f);
    ball.addComponent<RigidBody>();
    frames(60);
    EXPECT_GT(ball.transform().position().y, arm.y);
}

// A trigger volume hears of a part that turned into it, with no query between.
TEST_F(Carriers, ATriggerHearsOfAPartThatTurnedIntoIt) {
    Figure f = figure({0, 0, 0});
    const Quat forward = Quat::euler(-90, 0, 0);
    f.shoulder->transform().setLocalRotation(forward);
    const Vec3 reached = f.forearm->transform().position();
    f.shoulder->transform().setLocalRotation({});
    SceneObject& zone = object("Zone", reached);
    zone.addComponent<BoxCollider>(Vec3{0.5f, 0.5f, 0.5f}).isTrigger = true;
    zone.addComponent<Recorder>(journal, "zone");
    frames(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "zone:enter Forearm"), 0);
    f.shoulder->transform().setLocalRotation(forward);
    frames(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "zone:enter Forearm"), 1);
}

// What a step can bring to a carrier, a dynamic body or a trigger volume, meets it wherever
// it waited: a carrier nothing of the kind was near has no bounds in Bullet's broadphase.
class CarrierMeetings;
struct Meeting {
    const char* label;
    // What the figure meets, built after the figure has stood alone a while.
    SceneObject& (CarrierMeetings::*build)();
    bool figureWalks;  // else the other comes to it
    bool (CarrierMeetings::*met)(SceneObject& other) const;
};

class CarrierMeetings : public Carriers, public ::testing::WithParamInterface<Meeting> {
public:
    SceneObject& crateAtRest() {
        SceneObject& crate = box("Crate", {3.6f, 0.6f, 0}, {0.6f, 1.2f, 0.6f});
        crate.addComponent<RigidBody>();
        frames(200);  // long enough for Bullet to put it to sleep
        EXPECT_FALSE(crate.getComponent<RigidBody>()->body()->body->isActive());
        return crate;
    }
    SceneObject& ballThrown() {
        SceneObject& ball = object("Ball", {4, 1.2f, 0});
        ball.addComponent<SphereCollider>(0.15f);
        auto& body = ball.addComponent<RigidBody>();
        body.useGravity = false;
        body.setVelocity({-6, 0, 0});
        return ball;
    }
    SceneObject& zoneAhead() { return zone({2, 1, 0}); }
    SceneObject& zoneMovedOnto() {
        SceneObject& z = zone({6, 1, 0});
        frames(30);
        z.transform().setPosition({0, 1, 0});
        return z;
    }

    bool pushed(SceneObject& crate) const { return crate.transform().position().x > 4.5f; }
    // Stopped at the torso's front (0.15 m out), not flown through it.
    bool stopped(SceneObject& ball) const { return ball.transform().position().x > 0.25f; }
    bool entered(SceneObject&) const {
        return std::find(journal.begin(), journal.end(), "zone:enter Torso") != journal.end();
    }

private:
    SceneObject& zone(Vec3 at) {
        SceneObject& z = object("Zone", at);
        z.addComponent<BoxCollider>(Vec3{0.6f, 2, 0.6f}).isTrigger = true;
        z.addComponent<Recorder>(journal, "zone");
        return z;
    }
};

TEST_P(CarrierMeetings, WhatAStepBringsMeetsAWaitingCarrier) {
    const Meeting& m = GetParam();
    floor();
    Figure f = figure({0, 0, 0});
    // A torso the size of a soldier's, on the upper body.
    SceneObject& torso = engine.createObject("Torso", f.upper);
    torso.addComponent<BoxCollider>(Vec3{0.5f, 0.8f, 0.3f});
    torso.setTag("Torso");
    frames(60);
    SceneObject& other = (this->*m.build)();
    for (int i = 0; i < 120; ++i) {
        if (m.figureWalks) f.root->transform().translateWorld({0.04f, 0, 0});
        frames(1);
    }
    EXPECT_TRUE((this->*m.met)(other));
}

void PrintTo(const Meeting& m, std::ostream* out) {
    *out << m.label;
}

INSTANTIATE_TEST_SUITE_P(
    Carriers, CarrierMeetings,
    ::testing::Values(Meeting{"a crate at rest it walks into", &CarrierMeetings::crateAtRest, true,
                              &CarrierMeetings::pushed},
                      Meeting{"a ball thrown at it", &CarrierMeetings::ballThrown, false,
                              &CarrierMeetings::stopped},
                      Meeting{"a trigger it walks into", &CarrierMeetings::zoneAhead, true,
                              &CarrierMeetings::entered},
                      Meeting{"a trigger moved onto it", &CarrierMeetings::zoneMovedOnto, false,
                              &CarrierMeetings::entered}),
    [](const ::testing::TestParamInfo<Meeting>& info) {
        std::string name = info.param.label;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Every kind of query finds a carrier's part through the carrier index, on the layers of its
// mask only: a figure on layer 13 two metres ahead, its torso the one part in the way.
TEST_F(Carriers, EveryQueryMeetsACarrierOnItsMasksLayers) {
    Figure f = figure({0, 0, 2});
    for (SceneObject* o : {f.root, f.model, f.upper, f.shoulder, f.elbow, f.forearm})
        o->setLayer(13);
    SceneObject& torso = engine.createObject("Torso", f.upper);
    torso.setLayer(13);
    torso.addComponent<BoxCollider>(Vec3{0.5f, 0.8f, 0.3f});
    frames(3);
    struct Query {
        const char* label;
        bool (*meets)(PhysicsWorld& w, LayerMask mask, const SceneObject& torso);
    };
    const Query queries[] = {
        {"nearest ray",
         [](PhysicsWorld& w, LayerMask mask, const SceneObject& torso) {
             RaycastHit hit;
             return w.raycast({0, 0.9f, 0}, {0, 0, 1}, hit, 5, mask) && hit.object == &torso;
         }},
        {"all hits",
         [](PhysicsWorld& w, LayerMask mask, const SceneObject& torso) {
             const auto hits = w.raycastAll({0, 0.9f, 0}, {0, 0, 1}, 5, mask);
             return hits.size() == 1 && hits[0].object == &torso;
         }},
        {"sphere cast",
         [](PhysicsWorld& w, LayerMask mask, const SceneObject& torso) {
             RaycastHit hit;
             return w.sphereCast({0, 0.9f, 0}, 0.2f, {0, 0, 1}, hit, 5, mask) &&
                    hit.object == &torso;
         }},
        {"overlap",
         [](PhysicsWorld& w, LayerMask mask, const SceneObject& torso) {
             const auto touched = w.overlapSphere({0, 0.9f, 1.8f}, 0.2f, mask);
             return touched.size() == 1 && &touched[0]->object() == &torso;
         }},
        {"capsule move",
         [](PhysicsWorld& w, LayerMask mask, const SceneObject&) {
             const Vec3 end = w.moveCapsule({0, 0.9f, 0}, 0.3f, 1.8f, {0, 0, 3}, mask, nullptr);
             return end.z < 1.6f;  // stopped at the torso's front, 1.85 m out
         }},
    };
    PhysicsWorld& w = world();
    for (const Query& q : queries) {
        SCOPED_TRACE(q.label);
        EXPECT_TRUE(q.meets(w, layerBit(13), torso));
        EXPECT_FALSE(q.meets(w, kAllLayers & ~layerBit(13), torso));
    }
}

// A carrier made dynamic has its parts where its joints put them, turned unseen, and from
// then on they are watched like any body's: each turn is met by the next query.
TEST_F(Carriers, ACarrierMadeDynamicHasItsPartsWhereTheJointsPutThem) {
    Figure f = figure({0, 0, 0});
    frames(3);
    f.shoulder->transform().setLocalRotation(Quat::euler(-90, 0, 0));
    auto& body = *f.root->getComponent<RigidBody>();
    body.isKinematic = false;
    body.useGravity = false;
    frames(1);
    for (const Quat turn : {Quat::euler(-90, 0, 0), Quat::euler(180, 0, 0), Quat::euler(0, 0, 0)}) {
        f.shoulder->transform().setLocalRotation(turn);
        const Vec3 now = f.forearm->transform().position();
        EXPECT_EQ(hitAt(now, now + Vec3{3, 0, 0}), f.forearm);
    }
}

// A step reads a crowd's kinds only once some body's flag was set: a parked carrier made
// dynamic falls from the next step, its neighbours stay where they are, and made kinematic
// again it holds where it is put.
TEST_F(Carriers, ACarrierMadeDynamicFallsAndMadeKinematicHolds) {
    std::vector<Figure> crowd;
    for (int i = 0; i < 4; ++i)
        crowd.push_back(figure({2.0f * static_cast<float>(i), 5, 0}));
    frames(3);
    auto& body = *crowd[1].root->getComponent<RigidBody>();
    body.isKinematic = false;
    body.useGravity = true;
    frames(20);
    EXPECT_LT(crowd[1].root->transform().position().y, 4.5f);
    for (int i : {0, 2, 3})
        EXPECT_EQ(crowd[static_cast<std::size_t>(i)].root->transform().position().y, 5.0f);

    body.isKinematic = true;
    crowd[1].root->transform().setPosition({2, 5, 0});
    frames(20);
    EXPECT_EQ(crowd[1].root->transform().position().y, 5.0f);
}

}  // namespace
}  // namespace sl::test
