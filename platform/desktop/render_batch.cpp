/*
 * Turns the scene's mesh renderers into lists of instances, one per mesh and blend mode, ready for
 * instanced drawing. Each gather starts from empty lists, drops what cannot be drawn, and routes
 * the rest to the hand-held layer, the shadow casters or the world. The sphere tests further up
 * decide visibility and detail, and the world lists are sorted last, once they are complete.
 */
#include "platform/desktop/render_batch.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace sl::desktop {

// Leaves `surface` at its default of 0; gather() fills it in afterwards.
Instance makeInstance(Vec3 position, Quat rotation, Vec3 scale, Color colour,
                      MeshRenderer::Material material) {
    Instance i;
    i.position = position;
    i.material = static_cast<float>(material);
    i.rotation = rotation;
    i.scale = scale;
    i.colour = colour;
    return i;
}

void ShapeLists::add(MeshRenderer::Shape shape, const Instance& instance, Detail detail) {
    const int s = meshIndex(shape, detail);
    if (s < 0 || s >= kMeshCount) return;
    if (!(instance.colour.a > 0)) return;  // fully transparent (or NaN): nothing to see
    (instance.colour.a < 1 ? translucent : opaque)[s].push_back(instance);
}

void ShapeLists::clear() {
    for (auto& l : opaque)
        l.clear();
    for (auto& l : translucent)
        l.clear();
}

void ShapeLists::sortFrom(Vec3 eye) {
    auto byDistance = [eye](std::vector<Instance>& list, bool nearFirst) {
        // Squared distances give the same order without a root. Positions must not be NaN, since
        // std::sort needs a consistent ordering; gather() filters them out. Sorting stays within a
        // list, so instances of different meshes are not ordered against each other.
        std::sort(list.begin(), list.end(), [&](const Instance& a, const Instance& b) {
            const float da = (a.position - eye).sqrLength(), db = (b.position - eye).sqrLength();
            return nearFirst ? da < db : da > db;
        });
    };
    for (auto& l : opaque)
        byDistance(l, true);
    for (auto& l : translucent)
        byDistance(l, false);
}

std::size_t ShapeLists::count(MeshRenderer::Shape shape, bool translucentOnes) const {
    const auto& lists = translucentOnes ? translucent : opaque;
    return lists[meshIndex(shape, Detail::Near)].size() +
           lists[meshIndex(shape, Detail::Far)].size();
}

std::size_t ShapeLists::instances() const {
    std::size_t n = 0;
    for (auto& l : opaque)
        n += l.size();
    for (auto& l : translucent)
        n += l.size();
    return n;
}

std::size_t ShapeLists::draws() const {
    std::size_t n = 0;
    for (auto& l : opaque)
        n += !l.empty();
    for (auto& l : translucent)
        n += !l.empty();
    return n;
}

namespace {

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

bool inView(const CameraView& view, Vec3 c, float radius) {
    // The frustum's planes from the rows of the clip matrix: w +- x, w +- y, w +- z >= 0.
    const Mat4& m = view.viewProjection;
    // A sphere is rejected only when wholly behind one plane, so one near a corner of the frustum
    // may pass although it is outside.
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {1.0f, -1.0f}) {
            const float a = m.at(3, 0) + side * m.at(axis, 0);
            const float b = m.at(3, 1) + side * m.at(axis, 1);
            const float cz = m.at(3, 2) + side * m.at(axis, 2);
            const float d = m.at(3, 3) + side * m.at(axis, 3);
            const float length = std::sqrt(a * a + b * b + cz * cz);
            // A plane without a usable normal cannot reject anything, and dividing by its length
            // would spoil the test.
            if (length < 1e-12f) continue;
            // Dividing by the length turns the value into a true distance, comparable with the
            // radius: at -0.5 a sphere of radius 1 is kept, at -1.5 it is out.
            if ((a * c.x + b * c.y + cz * c.z + d) / length < -radius) return false;
        }
    }
    return true;
}

// Half the diagonal of the scaled bounding box, so it holds under any rotation; a unit cube gives
// 0.866. The capsule is two units tall before scaling, and abs() covers mirrored scales.
float boundingRadius(MeshRenderer::Shape shape, Vec3 s) {
    Vec3 half{0.5f, 0.5f, 0.5f};
    if (shape == MeshRenderer::Shape::Capsule) half.y = 1.0f;
    if (shape == MeshRenderer::Shape::Plane) half.y = 0.0f;
    return Vec3{half.x * std::abs(s.x), half.y * std::abs(s.y), half.z * std::abs(s.z)}.length();
}

Detail detailFor(const CameraView& view, Vec3 centre, float radius) {
    // Written negated so that NaN also ends here, as well as zero.
    if (!(radius > 0)) return Detail::Far;
    const float depth = dot(centre - view.position, view.forward());
    const float tanHalf = std::tan(view.fovY * 0.5f * kDegToRad);
    // Under about ten pixels of radius on a 720-line screen the facets cannot be told apart.
    constexpr float kFarFraction = 0.028f;
    // With a 60 degree view at depth 10 the limit is about 0.16, so radius 0.15 is far and 0.2
    // near. Centres level with or behind the eye stay near.
    return depth > 0 && radius < depth * tanHalf * kFarFraction ? Detail::Far : Detail::Near;
}

void RenderBatches::collect(const Engine& engine) {
    gather(engine, nullptr, nullptr);
}

void RenderBatches::collect(const Engine& engine, const CameraView& view) {
    gather(engine, &view, nullptr);
}

void RenderBatches::collect(const Engine& engine, const CameraView& view,
                            const CameraView& shadowClip) {
    gather(engine, &view, &shadowClip);
}

// Without a view nothing is culled or sorted, all is added at near detail, and `shadowClip` has no
// effect.
void RenderBatches::gather(const Engine& engine, const CameraView* view,
                           const CameraView* shadowClip) {
    clear();
    // clear() empties the lists but leaves this count alone.
    culled_ = 0;
    for (MeshRenderer* r : engine.findComponents<MeshRenderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        const Transform& t = r->object().transform();
        const Vec3 p = t.position();
        const Vec3 s = t.lossyScale();
        // A broken transform would put NaNs in the vertex buffer and smear the frame.
        if (!finite(p) || !finite(s)) continue;
        Instance i = makeInstance(p, t.rotation(), s, r->color, r->material);
        i.surface = static_cast<float>(r->surface);
        // The weapon in hand is always in view (and drawn with its own near plane).
        if (r->viewModel || !view) {
            (r->viewModel ? viewModel : world).add(r->shape, i);
            continue;
        }
        // The shadow test must come before the view test: a caster behind the camera can still
        // throw its shadow into the picture. Such a one lands in `shadow` and is also counted as
        // culled.
        const float radius = boundingRadius(r->shape, s);
        if (shadowClip && r->castShadows && i.colour.a >= 1 &&
            r->material != MeshRenderer::Material::Emissive && inView(*shadowClip, p, radius))
            shadow.add(r->shape, i, Detail::Far);
        if (!inView(*view, p, radius)) {
            ++culled_;
            continue;
        }
        // Height is left out: a capsule scaled 0.5, 2, 0.5 has girth 0.25 but a bounding radius of
        // about 2, which would keep it at near detail much too far away.
        const float girth = 0.5f * std::max(std::abs(s.x), std::abs(s.z));
        world.add(r->shape, i, detailFor(*view, p, girth));
    }
    if (view) world.sortFrom(view->position);
}

}  // namespace sl::desktop
