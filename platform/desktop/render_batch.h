#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/mesh_renderer.h"
#include "platform/desktop/shape_mesh.h"
#include "platform/desktop/view_math.h"

namespace sl {
class Engine;
}

namespace sl::desktop {

// One primitive's per-instance data as the vertex shader reads it (16 floats, 64 bytes).
struct Instance {
    Vec3 position;
    float material = 0;  // MeshRenderer::Material as a number
    Quat rotation;
    Vec3 scale{1, 1, 1};
    float surface = 0;  // MeshRenderer::Surface as a number
    Color colour;
};
static_assert(sizeof(Instance) == 16 * sizeof(float));

Instance makeInstance(Vec3 position, Quat rotation, Vec3 scale, Color colour,
                      MeshRenderer::Material material);

// The instances of one view layer, per mesh (shape and detail): each list is one instanced
// draw.
struct ShapeLists {
    std::array<std::vector<Instance>, kMeshCount> opaque;
    // Alpha below 1: drawn after the opaque ones, blended, without writing depth.
    std::array<std::vector<Instance>, kMeshCount> translucent;

    void add(MeshRenderer::Shape shape, const Instance& instance, Detail detail = Detail::Near);
    // Instances of one shape at either detail.
    std::size_t count(MeshRenderer::Shape shape, bool translucentOnes = false) const;
    void clear();
    // Nearest first in the opaque lists, so that the depth test turns away what is hidden
    // before it is shaded; farthest first in the translucent ones, so that they blend right.
    void sortFrom(Vec3 eye);
    std::size_t instances() const;
    // Non-empty lists, i.e. draw calls.
    std::size_t draws() const;
};

// Everything the renderer draws in a frame, grouped so that each (layer, shape, blend) is a
// single instanced draw however many primitives the scene has.
struct RenderBatches {
    ShapeLists world;
    ShapeLists viewModel;  // the weapon in hand, drawn over the world
    // Opaque shadow casters inside the sun's view (filled when a shadow view is given), at
    // the far detail: a shadow shows no facets.
    ShapeLists shadow;

    void clear() {
        world.clear();
        viewModel.clear();
        shadow.clear();
    }
    // Every enabled MeshRenderer on an active object of the engine's scenes.
    void collect(const Engine& engine);
    // As collect(), leaving out world primitives wholly outside the view: without a GPU each
    // vertex costs, and most of an arena is behind or beside the player.
    void collect(const Engine& engine, const CameraView& view);
    // As above, and the casters inside the sun's clip space `shadowClip` into `shadow`.
    void collect(const Engine& engine, const CameraView& view, const CameraView& shadowClip);
    std::size_t culled() const { return culled_; }

private:
    void gather(const Engine& engine, const CameraView* view, const CameraView* shadowClip);
    std::size_t culled_ = 0;
};

// Whether a sphere is at least partly inside the view's frustum.
bool inView(const CameraView& view, Vec3 centre, float radius);
// The radius of a sphere round a primitive of `shape` scaled by `scale`.
float boundingRadius(MeshRenderer::Shape shape, Vec3 scale);
// The detail a round primitive needs at that place in the view: its facets show round its
// girth (a tall capsule far off is still thin).
Detail detailFor(const CameraView& view, Vec3 centre, float girthRadius);

}  // namespace sl::desktop
