#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/core/mesh_renderer.h"

namespace sl {
class SceneObject;
}

// Building level geometry out of primitives: every piece is a child of a map (or of another
// piece), placed in its parent's space, with a flat colour. Solid pieces carry a collider on
// the props layer, so the player, the enemies, the shots and the navigation grid all see them.
namespace sl::content::geometry {

using Shape = MeshRenderer::Shape;

// The texture a palette colour is drawn with (wood for crates, brick for brick red, cloth
// for uniforms...); colours outside the palette stay plain.
MeshRenderer::Surface surfaceFor(unsigned colour);

// A drawn piece without a collider (decals, roofs out of reach, small details).
SceneObject& visual(SceneObject& parent, std::string name, Shape shape, unsigned colour,
                    Vec3 centre, Vec3 size, float yaw = 0);
// A drawn box with a box collider: walls, crates, sandbags, desks.
SceneObject& block(SceneObject& parent, std::string name, Vec3 centre, Vec3 size, unsigned colour,
                   float yaw = 0);
// An upright cylinder (drums, posts, masts, tree trunks) with a capsule collider.
SceneObject& pillar(SceneObject& parent, std::string name, Vec3 base, float radius, float height,
                    unsigned colour);
// A glowing piece (lamps, screens, fire) that casts no shadow.
SceneObject& glow(SceneObject& parent, std::string name, Shape shape, unsigned colour, Vec3 centre,
                  Vec3 size);

// The floor of a map (its top at y = 0) and the perimeter walls that keep the player in.
// The arena is `width` (x) by `depth` (z) metres, centred on the parent's origin.
void arena(SceneObject& map, float width, float depth, unsigned floorColour, unsigned wallColour,
           float wallHeight = 4.0f);

// Common cover and props, standing on the floor at `base`.
SceneObject& crate(SceneObject& parent, Vec3 base, float size = 1.2f, float yaw = 0);
SceneObject& crateStack(SceneObject& parent, Vec3 base, float yaw = 0);
SceneObject& sandbags(SceneObject& parent, Vec3 base, float length = 2.4f, float yaw = 0);
SceneObject& drum(SceneObject& parent, Vec3 base);
// A fuel drum that goes off when shot (the kit's explosive prop).
SceneObject& explosiveDrum(SceneObject& parent, Vec3 base);
// A box building with a flat roof; its walls are solid, its inside is not walkable.
SceneObject& building(SceneObject& parent, std::string name, Vec3 base, Vec3 size, unsigned colour,
                      float yaw = 0);
SceneObject& tree(SceneObject& parent, Vec3 base, float height = 5.0f);
SceneObject& lampPost(SceneObject& parent, Vec3 base);
// A straight wall of `length` along the parent's x axis (turned by `yaw`), `height` tall.
SceneObject& wall(SceneObject& parent, std::string name, Vec3 base, float length, float height,
                  unsigned colour, float yaw = 0, float thickness = 0.4f);

}  // namespace sl::content::geometry

namespace sl::content::geometry {

// An axis-aligned wall from (x0, z0) to (x1, z1) on the floor (one of the two spans may be
// zero): the quickest way to lay out rooms, streets and compounds on a plan.
SceneObject& span(SceneObject& parent, std::string name, float x0, float z0, float x1, float z1,
                  float height, unsigned colour, float thickness = 0.4f);
// A solid box standing on the floor between two corners of its footprint.
SceneObject& footprint(SceneObject& parent, std::string name, float x0, float z0, float x1,
                       float z1, float height, unsigned colour);

}  // namespace sl::content::geometry
