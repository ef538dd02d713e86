/*
 * Checks the world's queries (single rays, all-hit rays, sphere casts and overlaps) against a
 * fixed row of boxes and against Bullet itself. The fixture builds the row, and the tests then
 * cast along +Z, mostly from the origin, so a hit's distance equals the z of the face it meets.
 * Two tests reach into the underlying Bullet world, run the same ray there and compare order or
 * hit and miss. Others move objects or change layers and state whether the next query or only the
 * next frame must show it.
 */
#include <algorithm>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/world_local.h"
#include "tests/physics/physics_scene.h"

namespace sl::test {
namespace {

// Three boxes 1 m wide along +Z on layers 0, 8 and 9, a trigger and an "ignore raycast" box
// in front of them.
class Raycasts : public PhysicsScene {
protected:
    // Each box is 1 m deep, so the front faces lie at z = 1.5 (Shy), 3 (Zone), 4.5 (Near), 9.5
    // (Middle) and 14.5 (Far). The expected distances below rest on these numbers. The frames at
    // the end let the trigger flag, set after its collider was added, take effect before a test
    // casts.
    Raycasts() {
        box("Near", {0, 0, 5}, {1, 1, 1}, 0);
        box("Middle", {0, 0, 10}, {1, 1, 1}, 8);
        box("Far", {0, 0, 15}, {1, 1, 1}, 9);
        box("Shy", {0, 0, 2}, {1, 1, 1}, kIgnoreRaycastLayer);
        box("Zone", {0, 0, 3.5f}, {3, 3, 1}).getComponent<BoxCollider>()->isTrigger = true;
        frames(2);
    }
    // Keeps the order of the hits, which the query order test relies on; tests that don't care
    // about order sort the result.
    static std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits)
            out.push_back(h.object->name());
        return out;
    }
};

struct NearestCase {
    const char* label;
    LayerMask mask;
    float maxDistance;
    // Empty when the ray must miss; the distance is then not looked at.
    std::optional<const char*> hit;
    float distance;
};

TEST_F(Raycasts, NearestHitOnTheMask) {
    const float inf = std::numeric_limits<float>::infinity();
    const NearestCase cases[] = {
        {"default mask", kDefaultRaycastLayers, inf, "Near", 4.5f},
        {"every layer sees the shy box", kAllLayers, inf, "Shy", 1.5f},
        {"near layer masked out", kDefaultRaycastLayers & ~layerBit(0), inf, "Middle", 9.5f},
        {"only layer 9", layerBit(9), inf, "Far", 14.5f},
        {"within reach", kDefaultRaycastLayers, 4.6f, "Near", 4.5f},
        {"short of the first box", kDefaultRaycastLayers, 4.4f, std::nullopt, 0},
        {"no layer", 0, inf, std::nullopt, 0},
    };
    for (const NearestCase& c : cases) {
        SCOPED_TRACE(c.label);
        RaycastHit hit;
        // The direction has length 2 on purpose: distances and the reach are still expected in
        // metres, so Near is found at 4.5 and not at 2.25.
        bool got = world().raycast({0, 0, 0}, {0, 0, 2}, hit, c.maxDistance, c.mask);
        ASSERT_EQ(got, c.hit.has_value());
        if (!got) {
            EXPECT_EQ(hit.collider, nullptr);
            continue;
        }
        EXPECT_EQ(hit.object->name(), *c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        EXPECT_EQ(hit.collider, hit.object->getComponent<BoxCollider>());
        EXPECT_EQ(hit.transform(), &hit.object->transform());
        EXPECT_EQ(hit.rigidBody, nullptr);
    }
}

TEST_F(Raycasts, UnusableRaysHitNothing) {
    RaycastHit hit;
    // The counter shows that an unusable ray is turned away before it is counted as cast. Zero
    // length, zero or negative reach and a NaN direction must leave it alone, while the one good
    // ray at the end raises it by exactly 1.
    std::uint64_t before = world().rayCount();
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, hit, 0));
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, hit, -3));
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, NAN}, hit));
    EXPECT_TRUE(world().raycastAll({0, 0, 0}, {}, 100).empty());
    EXPECT_EQ(world().rayCount(), before);
    EXPECT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(world().rayCount(), before + 1);
}

TEST_F(Raycasts, AllHitsOnTheMaskAndNoTriggers) {
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(sorted(names(world().raycastAll({0, 0, 0}, {0, 0, 1}, 100))),
              (Names{"Far", "Middle", "Near"}));
    EXPECT_EQ(sorted(names(world().raycastAll({0, 0, 0}, {0, 0, 1}, 100,
                                              kDefaultRaycastLayers & ~layerBit(8)))),
              (Names{"Far", "Near"}));
    // A reach of 12 takes in Middle's face at 9.5 but not Far's at 14.5. The full mask brings in
    // Shy, yet Zone stays out because triggers are skipped whatever the mask.
    EXPECT_EQ(sorted(names(world().raycastAll({0, 0, 0}, {0, 0, 1}, 12, kAllLayers))),
              (Names{"Middle", "Near", "Shy"}));
    for (const RaycastHit& h : world().raycastAll({0, 0, 0}, {0, 0, 1}, 100)) {
        EXPECT_NEAR(h.distance, h.object->transform().position().z - 0.5f, 1e-3f)
            << h.object->name();
    }
}

// Bullet's own hits, each with the collider it stands for.
struct BulletHits final : btCollisionWorld::AllHitsRayResultCallback {
    using AllHitsRayResultCallback::AllHitsRayResultCallback;
    // Runs once per hit, in the order Bullet finds them, so the names record that order. The base
    // class returns an unchanged closest fraction, which keeps Bullet from clipping the ray at the
    // first hit and dropping farther ones.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
        // For a compound shape Bullet passes the child's index in the triangle index field.
        // Without shape info the hit is on a whole object, marked here as -1.
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        names.push_back(entryOf(r.m_collisionObject)->colliderAt(part)->object().name());
        return AllHitsRayResultCallback::addSingleResult(r, inWorld);
    }
    std::vector<std::string> names;
};

// The game walks the hits in query order. Bullet's own order is not by distance for many
// rays; raycastAll must hand on exactly that order for what Bullet's broadphase holds, then
// the carriers' parts, each body's in the order Bullet walks its compound.
TEST_F(Raycasts, AllHitsKeepTheQueryOrder) {
    for (int i = 0; i < 12; ++i) {
        // Since 7 and 12 share no factor, the 12 boxes fill the 12 slots from z = 20 to 42 once
        // each, but out of creation order: box 0 stands at 20, box 1 at 34, box 2 at 24.
        float z = 20.0f + static_cast<float>((i * 7) % 12) * 2.0f;
        box("Row" + std::to_string(i), {0, 0, z}, {1, 1, 1});
    }
    SceneObject& soldier = object("Soldier", {0, 0, 50});
    soldier.addComponent<RigidBody>().isKinematic = true;
    for (int i = 0; i < 6; ++i) {
        SceneObject& part = soldier.createChild("Part" + std::to_string(i));
        // The same shuffle for the parts: offsets 0, 3, 2.4, 1.8, 1.2 and 0.6 m. At 0.4 m wide
        // they leave gaps of 0.2 m, so each part is a hit of its own.
        part.transform().setLocalPosition({0, 0, static_cast<float>((i * 5) % 6) * 0.6f});
        part.addComponent<BoxCollider>(Vec3{0.4f, 0.4f, 0.4f});
    }
    frames(2);
    // Starts beyond Far, whose back face is at 15.5, so only the 12 rows and 6 parts can be hit:
    // 18 in all.
    const Vec3 from{0, 0, 18};
    std::vector<RaycastHit> hits = world().raycastAll(from, {0, 0, 1}, 100);

    BulletHits bullet(toBt(from), toBt(from + Vec3{0, 0, 100}));
    auto& bulletWorld = world().impl().world;
    bulletWorld.rayTest(bullet.m_rayFromWorld, bullet.m_rayToWorld, bullet);
    btRigidBody& carrier = *soldier.getComponent<RigidBody>()->body()->body;
    const btTransform start(btQuaternion::getIdentity(), bullet.m_rayFromWorld);
    const btTransform end(btQuaternion::getIdentity(), bullet.m_rayToWorld);
    // The kinematic carrier is tested on its own after the world's ray, and into the same
    // callback, so its parts follow the rows in the expected list just as raycastAll must return
    // them.
    bulletWorld.rayTestSingle(start, end, &carrier, carrier.getCollisionShape(),
                              carrier.getWorldTransform(), bullet);
    EXPECT_EQ(names(hits), bullet.names);
    EXPECT_EQ(hits.size(), 18u);

    std::vector<float> distances;
    for (const RaycastHit& h : hits)
        distances.push_back(h.distance);
    // If the order happens to be sorted by distance, the comparison above can't tell query order
    // from a sort, so the test reports a skip instead of a pass.
    if (std::is_sorted(distances.begin(), distances.end()))
        GTEST_SKIP() << "Bullet happened to yield these hits by distance";
}

// Rays are tested exactly against boxes, spheres and capsules. A hit must lie on the surface,
// with the outward normal there; what is hit and missed agrees with Bullet's own ray test.
struct ShapeCase {
    const char* label;
    Vec3 centre;
    Quat rotation;
    // Signed distance of a local point from the surface, and the outward normal there.
    float (*distance)(Vec3 local, Vec3& normal);
};

float boxDistance(Vec3 q, Vec3& n) {  // a 1 x 2 x 3 box
    const Vec3 half{0.5f, 1.0f, 1.5f};
    Vec3 over{std::abs(q.x) - half.x, std::abs(q.y) - half.y, std::abs(q.z) - half.z};
    // The largest overshoot decides the distance and the face, and it is negative inside the box.
    // For (0.5, 0.2, 0.3) the overshoots are 0, -0.8 and -1.2, so the distance is 0 and the normal
    // is +X. Comparing floats with == works because d is a copy of one of them.
    float d = std::max({over.x, over.y, over.z});
    n = d == over.x   ? Vec3{q.x > 0 ? 1.0f : -1.0f, 0, 0}
        : d == over.y ? Vec3{0, q.y > 0 ? 1.0f : -1.0f, 0}
                      : Vec3{0, 0, q.z > 0 ? 1.0f : -1.0f};
    return d;
}
float ballDistance(Vec3 q, Vec3& n) {  // radius 0.7
    n = q.normalized();
    return q.length() - 0.7f;
}
float pillDistance(Vec3 q, Vec3& n) {  // radius 0.4, height 1.8: its segment is y in -0.5..0.5
    // The offset from the nearest point of the segment. At the top (0, 0.9, 0), y clamps to 0.5,
    // leaving 0.4 m, which is the radius, so the distance is 0.
    Vec3 off = q - Vec3{0, std::clamp(q.y, -0.5f, 0.5f), 0};
    n = off.normalized();
    return off.length() - 0.4f;
}

TEST_F(Raycasts, ExactShapesAreHitOnTheirSurface) {
    const ShapeCase cases[] = {
        {"box", {30, 1, 0}, Quat::euler(20, 35, 10), boxDistance},
        {"sphere", {40, 1, 0}, Quat::identity(), ballDistance},
        {"capsule", {50, 1, 0}, Quat::euler(60, 0, 25), pillDistance},
    };
    object("Crate", cases[0].centre).addComponent<BoxCollider>(Vec3{1, 2, 3});
    object("Ball", cases[1].centre).addComponent<SphereCollider>(0.7f);
    object("Pill", cases[2].centre).addComponent<CapsuleCollider>(0.4f, 1.8f);
    engine.find("/Crate")->transform().setRotation(cases[0].rotation);
    engine.find("/Pill")->transform().setRotation(cases[2].rotation);
    Random random(11);
    auto around = [&](float r) {
        return Vec3{random.range(-r, r), random.range(-r, r), random.range(-r, r)};
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.label);
        for (int i = 0; i < 100; ++i) {
            // Half the rays aim at a point inside the shape, half away from it.
            const bool aimed = i % 2 == 0;
            // 4 m from the centre is outside all three shapes; the farthest surface point is a box
            // corner at about 1.87 m.
            Vec3 from = c.centre + around(1).normalized() * 4.0f;
            // At most 0.35 m from the centre, which is less than the smallest half width (0.4, the
            // capsule's radius), so the point is inside whatever the rotation.
            Vec3 inside = c.centre + around(1).normalized() * random.range(0.0f, 0.35f);
            Vec3 dir = (aimed ? inside - from : from - inside).normalized();
            RaycastHit hit;
            ASSERT_EQ(world().raycast(from, dir, hit, 8, layerBit(0)), aimed) << "ray " << i;
            btCollisionWorld::ClosestRayResultCallback bullet(toBt(from), toBt(from + dir * 8));
            world().impl().world.rayTest(bullet.m_rayFromWorld, bullet.m_rayToWorld, bullet);
            ASSERT_EQ(bullet.hasHit(), aimed) << "ray " << i;
            if (!aimed) continue;
            Vec3 outward;
            // The distance functions work in the shape's own unrotated frame, so the hit point is
            // taken there, and the normal they give is rotated back for the comparison.
            Vec3 local = c.rotation.inverse() * (hit.point - c.centre);
            EXPECT_NEAR(c.distance(local, outward), 0.0f, 1e-4f) << "ray " << i;
            EXPECT_GT(dot(hit.normal, c.rotation * outward), 0.999f) << "ray " << i;
            EXPECT_NEAR(distance(hit.point, from + dir * hit.distance), 0.0f, 1e-4f);
            // Bullet's general ray test stops short, by up to a few centimetres at a slant.
            EXPECT_LE(bullet.m_closestHitFraction * 8, hit.distance + 1e-4f);
        }
    }
}

struct MovedCase {
    const char* label;
    bool kinematicBody;
};

TEST_F(Raycasts, MovedCollidersAreHitWhereTheyAreNow) {
    const MovedCase cases[] = {{"static collider", false}, {"kinematic body", true}};
    float x = 10;
    for (const MovedCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases use x = 20 and x = 30, so the first door, left 3 m to the side, stays out of
        // the second one's ray.
        x += 10;
        SceneObject& door = object(std::string("Door ") + c.label, {x, 0, 5});
        if (c.kinematicBody) door.addComponent<RigidBody>().isKinematic = true;
        door.addComponent<BoxCollider>(Vec3{1, 1, 1});
        RaycastHit hit;
        // Found at once, before any step...
        ASSERT_TRUE(world().raycast({x, 0, 0}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
        frames(30);  // ...and once it has settled in.
        // Moved by its transform in the middle of a frame: the next ray sees it there.
        door.transform().setPosition({x, 0, 8});
        ASSERT_TRUE(world().raycast({x, 0, 0}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
        EXPECT_EQ(hit.object, &door);
        door.transform().setPosition({x + 3, 0, 8});
        // No frame has run since the move, so this also checks that the old place is empty at
        // once. The door now begins 2.5 m to the side of the ray.
        EXPECT_FALSE(world().raycast({x, 0, 0}, {0, 0, 1}, hit, 20));
        frames(2);
        EXPECT_TRUE(world().raycast({x + 3, 0, 0}, {0, 0, 1}, hit, 20));
        // Covers both cases: the static door has no body, so both sides are null.
        EXPECT_EQ(hit.rigidBody, door.getComponent<RigidBody>());
    }
}

TEST_F(Raycasts, LayerChangesAreSeenAfterTheFrame) {
    engine.find("/Near")->setLayer(9);
    frames(1);
    RaycastHit hit;
    // Bit 9 is cleared to hide Near on its new layer. Bit 2 is cleared too, or Shy at 1.5 would
    // answer before Middle.
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~layerBit(9) & ~layerBit(2)));
    EXPECT_EQ(hit.object->name(), "Middle");
}

TEST_F(Raycasts, SphereCastAndOverlap) {
    RaycastHit hit;
    ASSERT_TRUE(world().sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.object->name(), "Near");
    // The distance is how far the sphere's centre travels: the face at 4.5 less the radius 0.5. A
    // reach of 3.9 therefore ends just short of contact.
    EXPECT_NEAR(hit.distance, 4.0f, 0.02f);
    EXPECT_FALSE(world().sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 3.9f));

    // The sphere covers z = 3 to 5, which reaches Near (4.5 to 5.5) and Zone (3 to 4) but not Shy,
    // which ends at 2.5.
    std::vector<Collider*> touching = world().overlapSphere({0, 0, 4}, 1.0f);
    ASSERT_EQ(touching.size(), 1u);  // the trigger zone is left out
    EXPECT_EQ(touching[0]->object().name(), "Near");
    EXPECT_TRUE(world().overlapSphere({0, 0, 4}, 1.0f, layerBit(8)).empty());
}

TEST_F(Raycasts, BadLayersAreReportedAndChangeNothing) {
    Log::clear();
    world().setLayerCollision(40, 1, false);
    EXPECT_TRUE(Log::contains("setLayerCollision(40, 1): layers are 0..31", LogLevel::Error));
    EXPECT_FALSE(world().layersCollide(-1, 3));
    EXPECT_TRUE(world().layersCollide(31, 1));
    world().setLayerCollision(31, 1, false);
    // Set as (31, 1) and read as (1, 31): the pair has no order. 31 is also the highest valid
    // layer.
    EXPECT_FALSE(world().layersCollide(1, 31));
}

}  // namespace
}  // namespace sl::test
