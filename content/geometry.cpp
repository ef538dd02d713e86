/*
 * Builds the pieces of a map as child objects, in steps: visual draws a shape, block and pillar
 * add a collider to it, and the named props are put together from those. Sizes become the object's
 * scale on a unit shape, so whatever is placed below such an object is measured in shares of it. A
 * position called centre is the middle of the piece, while base is the point on the ground below
 * it. The colour also chooses the surface, through surfaceFor.
 */
#include "content/geometry.h"

#include <cmath>

#include "content/palette.h"
#include "platform/core/object.h"
#include "platform/kit/layers.h"
#include "platform/kit/props/explosive_object.h"
#include "platform/physics/physics.h"

namespace sl::content::geometry {
namespace p = palette;

// Searches from the top and takes the first match, so if two palette names share a colour the
// earlier row decides for both.
MeshRenderer::Surface surfaceFor(unsigned colour) {
    using S = MeshRenderer::Surface;
    struct Pair {
        unsigned colour;
        S surface;
    };
    static constexpr Pair kSurfaces[] = {
        {p::kCrate, S::Wood},
        {p::kCrateDark, S::Wood},
        {p::kWood, S::Wood},
        {p::kWoodDark, S::Wood},
        {p::kSandbag, S::Plaster},
        {p::kDrum, S::Metal},
        {p::kConcrete, S::Concrete},
        {p::kConcreteDark, S::Concrete},
        {p::kConcreteLight, S::Plaster},
        {p::kBrick, S::Brick},
        {p::kRoof, S::Asphalt},
        {p::kMetal, S::Metal},
        {p::kMetalDark, S::Metal},
        {p::kRust, S::Metal},
        {p::kDirt, S::Dirt},
        {p::kAsphalt, S::Asphalt},
        {p::kGrass, S::Grass},
        {p::kSand, S::Dirt},
        {p::kTiles, S::Plaster},
        {p::kRock, S::Concrete},
        {p::kLeaves, S::Grass},
        {p::kArmyGreen, S::Metal},
        {p::kArmyGreenDark, S::Metal},
        {p::kTyre, S::Asphalt},
        {p::kOlive, S::Cloth},
        {p::kKhaki, S::Cloth},
        {p::kHelmet, S::Metal},
        {p::kSkin, S::Skin},
        {p::kOfficerGrey, S::Cloth},
        {p::kZombieSkin, S::Skin},
        {p::kZombieCloth, S::Cloth},
        {p::kTornRed, S::Cloth},
        {p::kGunMetal, S::Metal},
        {p::kBarrierRed, S::Plaster},
        {p::kBarrierWhite, S::Plaster},
    };
    for (const Pair& pair : kSurfaces)
        if (pair.colour == colour) return pair.surface;
    // A colour without a row is drawn plain and is no error.
    return S::Plain;
}

// Draws only: nothing collides with the result until a collider is added.
SceneObject& visual(SceneObject& parent, std::string name, Shape shape, unsigned colour,
                    Vec3 centre, Vec3 size, float yaw) {
    SceneObject& o = parent.createChild(std::move(name));
    o.transform().setLocalPosition(centre);
    o.transform().setLocalScale(size);
    if (yaw != 0) o.transform().setLocalRotation(Quat::euler(0, yaw, 0));
    auto& mesh = o.addComponent<MeshRenderer>(shape, Color::hex(colour));
    mesh.surface = surfaceFor(colour);
    // Road markings, patches and other flat pieces lie on the ground: nothing to shade.
    if (std::abs(size.y) <= 0.05f) mesh.castShadows = false;
    o.setLayer(kPropLayer);
    return o;
}

SceneObject& block(SceneObject& parent, std::string name, Vec3 centre, Vec3 size, unsigned colour,
                   float yaw) {
    SceneObject& o = visual(parent, std::move(name), Shape::Box, colour, centre, size, yaw);
    // With its collider on the prop layer, the block is among the things the enemies' sight mask
    // takes in.
    o.addComponent<BoxCollider>();
    return o;
}

// A drum of radius 0.3 and height 0.95 has its centre 0.475 above the base and a scale of 0.6,
// 0.475, 0.6. The height is halved because the unit shape is already 2 tall.
SceneObject& pillar(SceneObject& parent, std::string name, Vec3 base, float radius, float height,
                    unsigned colour) {
    // The unit cylinder is 1 across and 2 tall, like the capsule collider's unit shape.
    SceneObject& o =
        visual(parent, std::move(name), Shape::Cylinder, colour, base + Vec3{0, height * 0.5f, 0},
               {radius * 2, height * 0.5f, radius * 2});
    o.addComponent<CapsuleCollider>(0.5f, 2.0f);
    return o;
}

SceneObject& glow(SceneObject& parent, std::string name, Shape shape, unsigned colour, Vec3 centre,
                  Vec3 size) {
    SceneObject& o = visual(parent, std::move(name), shape, colour, centre, size);
    auto* mesh = o.getComponent<MeshRenderer>();
    mesh->material = MeshRenderer::Material::Emissive;
    mesh->castShadows = false;
    return o;
}

// Width and depth are the free space inside, since the walls stand outside it. At a width of 40
// the east wall is centred at 20.3 and runs from 20 to 20.6, and the floor, 41.2 wide, ends flush
// with its outer side. The floor's top is at height 0.
void arena(SceneObject& map, float width, float depth, unsigned floorColour, unsigned wallColour,
           float wallHeight) {
    constexpr float kThick = 0.6f;
    const float hx = width * 0.5f, hz = depth * 0.5f;
    // Everything stands on the floor: its shadow would fall on nothing, and without a GPU
    // drawing it into the sun's map costs a whole map of pixels.
    block(map, "Floor", {0, -0.1f, 0}, {width + 2 * kThick, 0.2f, depth + 2 * kThick}, floorColour)
        .getComponent<MeshRenderer>()
        ->castShadows = false;
    const float y = wallHeight * 0.5f;
    // The north and south walls are longer by two thicknesses and close the corners; the east and
    // west walls fit between them.
    block(map, "Wall North", {0, y, hz + kThick * 0.5f}, {width + 2 * kThick, wallHeight, kThick},
          wallColour);
    block(map, "Wall South", {0, y, -hz - kThick * 0.5f}, {width + 2 * kThick, wallHeight, kThick},
          wallColour);
    block(map, "Wall East", {hx + kThick * 0.5f, y, 0}, {kThick, wallHeight, depth}, wallColour);
    block(map, "Wall West", {-hx - kThick * 0.5f, y, 0}, {kThick, wallHeight, depth}, wallColour);
}

SceneObject& crate(SceneObject& parent, Vec3 base, float size, float yaw) {
    return block(parent, "Crate", base + Vec3{0, size * 0.5f, 0}, {size, size, size}, p::kCrate,
                 yaw);
}

// The crates hang from an unscaled holder, so the yaw turns the stack as a whole and their sizes
// stay plain lengths. The holder is what is returned, and it has no mesh or collider of its own.
SceneObject& crateStack(SceneObject& parent, Vec3 base, float yaw) {
    SceneObject& stack = parent.createChild("Crate Stack");
    stack.transform().setLocalPosition(base);
    stack.transform().setLocalRotation(Quat::euler(0, yaw, 0));
    block(stack, "Crate", {-0.65f, 0.6f, 0}, {1.2f, 1.2f, 1.2f}, p::kCrate);
    block(stack, "Crate", {0.65f, 0.6f, 0.1f}, {1.2f, 1.2f, 1.2f}, p::kCrateDark);
    // The lower crates are 1.2 high, so a crate 1.0 high rests on them with its centre at 1.7.
    block(stack, "Crate", {0, 1.7f, 0}, {1.0f, 1.0f, 1.0f}, p::kCrate, 20);
    return stack;
}

SceneObject& sandbags(SceneObject& parent, Vec3 base, float length, float yaw) {
    SceneObject& o =
        block(parent, "Sandbags", base + Vec3{0, 0.5f, 0}, {length, 1.0f, 0.7f}, p::kSandbag, yaw);
    // A darker top row reads as a second layer of bags.
    visual(o, "Top Row", Shape::Box, 0xa58b5d, {0, 0.45f, 0}, {0.96f, 0.12f, 0.9f});
    return o;
}

SceneObject& drum(SceneObject& parent, Vec3 base) {
    return pillar(parent, "Drum", base, 0.3f, 0.95f, p::kDrum);
}

// Has the size and colour of a plain drum; only the name and the explosive component tell them
// apart.
SceneObject& explosiveDrum(SceneObject& parent, Vec3 base) {
    SceneObject& o = pillar(parent, "Fuel Drum", base, 0.3f, 0.95f, p::kDrum);
    o.addComponent<ExplosiveObject>();
    return o;
}

SceneObject& building(SceneObject& parent, std::string name, Vec3 base, Vec3 size, unsigned colour,
                      float yaw) {
    // The roof is a child of the scaled block, so its lengths are divided by the size, which must
    // not be zero on any axis. For a height of 5 its centre is at 0.53, or 2.65 above the middle,
    // and its 0.3 thickness starts right at the top, 2.5. It reaches 0.2 past each side and has no
    // collider.
    SceneObject& o =
        block(parent, std::move(name), base + Vec3{0, size.y * 0.5f, 0}, size, colour, yaw);
    // The roof overhangs a little; in local space of the unit box.
    visual(o, "Roof", Shape::Box, p::kRoof, {0, 0.5f + 0.15f / size.y, 0},
           {1.0f + 0.4f / size.x, 0.3f / size.y, 1.0f + 0.4f / size.z});
    return o;
}

// The canopy is a sibling of the trunk, which keeps it free of the trunk's scale, but moving the
// returned trunk leaves it behind. For a height of 6 the trunk ends at 3.3 and the canopy spans
// 2.55 to 5.85, so they overlap.
SceneObject& tree(SceneObject& parent, Vec3 base, float height) {
    SceneObject& trunk = pillar(parent, "Tree", base, 0.22f, height * 0.55f, p::kWoodDark);
    SceneObject& top = parent.createChild("Canopy");
    top.transform().setLocalPosition(base + Vec3{0, height * 0.7f, 0});
    top.transform().setLocalScale({height * 0.5f, height * 0.55f, height * 0.5f});
    top.addComponent<MeshRenderer>(Shape::Sphere, Color::hex(p::kLeaves));
    return trunk;
}

SceneObject& lampPost(SceneObject& parent, Vec3 base) {
    SceneObject& post = pillar(parent, "Lamp Post", base, 0.1f, 4.2f, p::kMetalDark);
    // The lamp spans 4.125 to 4.475 and so covers the top of the post at 4.2. It too is a sibling
    // of what is returned.
    glow(parent, "Lamp", Shape::Sphere, p::kLamp, base + Vec3{0, 4.3f, 0}, {0.45f, 0.35f, 0.45f});
    return post;
}

// Returns an unscaled holder with its origin at the foot of the wall, so things attached to it
// keep their own sizes, unlike children of a block.
SceneObject& wall(SceneObject& parent, std::string name, Vec3 base, float length, float height,
                  unsigned colour, float yaw, float thickness) {
    SceneObject& o = parent.createChild(std::move(name));
    o.transform().setLocalPosition(base);
    o.transform().setLocalRotation(Quat::euler(0, yaw, 0));
    block(o, "Section", {0, height * 0.5f, 0}, {length, height, thickness}, colour);
    return o;
}

}  // namespace sl::content::geometry

namespace sl::content::geometry {

// Takes two end points in any order. An axis on which they are equal gets the thickness: from (0,
// 5) to (10, 5) the wall is 10 long, centred at (5, 5). If both axes differ, the result is a box
// filling the rectangle and not a slanted wall.
SceneObject& span(SceneObject& parent, std::string name, float x0, float z0, float x1, float z1,
                  float height, unsigned colour, float thickness) {
    const float lx = std::abs(x1 - x0), lz = std::abs(z1 - z0);
    const Vec3 size{lx > 0 ? lx : thickness, height, lz > 0 ? lz : thickness};
    return block(parent, std::move(name), {(x0 + x1) * 0.5f, height * 0.5f, (z0 + z1) * 0.5f}, size,
                 colour);
}

// The corners may come in any order but must differ on both axes, since building divides by the
// size.
SceneObject& footprint(SceneObject& parent, std::string name, float x0, float z0, float x1,
                       float z1, float height, unsigned colour) {
    return building(parent, std::move(name), {(x0 + x1) * 0.5f, 0, (z0 + z1) * 0.5f},
                    {std::abs(x1 - x0), height, std::abs(z1 - z0)}, colour);
}

}  // namespace sl::content::geometry
