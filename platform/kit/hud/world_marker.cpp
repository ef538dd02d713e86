/*
 * Keeps a per-engine list of the enabled markers and projects each one through the main camera for
 * the HUD. The list holds raw pointers, so a marker must leave it in disabled() before it dies.
 * all() reads that list and builds fresh views on each call.
 */
#include "platform/kit/hud/world_marker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/kit/kit_scene.h"

namespace sl {
namespace {

// The shown markers of an engine, kept as they are enabled and disabled, so the renderer's
// frame never walks the scene for them.
class ShownMarkers : public Service {
public:
    explicit ShownMarkers(Engine&) {}
    std::vector<const WorldMarker*> markers;
    void sceneReplaced() override {}
};

}  // namespace

void WorldMarker::enabled() {
    auto& shown = engine().service<ShownMarkers>().markers;
    // The search keeps a marker that is already listed from being drawn twice.
    if (std::find(shown.begin(), shown.end(), this) == shown.end()) shown.push_back(this);
}

void WorldMarker::disabled() {
    if (auto* shown = engine().findService<ShownMarkers>()) std::erase(shown->markers, this);
}

std::vector<WorldMarker::View> WorldMarker::all(const Engine& engine) {
    std::vector<View> out;
    const auto* shown = engine.findService<ShownMarkers>();
    if (!shown) return out;
    const Camera* camera = kitscene::mainCamera(engine);
    for (const WorldMarker* m : shown->markers) {
        View v;
        v.marker = m;
        v.world = m->transform().position() + m->offset;
        v.colour = m->colour;
        v.viewport = {0.5f, 0.5f};
        if (camera) {
            const Transform& eye = camera->transform();
            const Vec3 local = eye.inverseTransformDirection(v.world - eye.position());
            v.distance = local.length();
            v.inFront = local.z > camera->nearClip;
            // The absolute depth keeps left and right unswapped behind the camera, and the small
            // floor avoids dividing by zero.
            const float depth = std::max(std::abs(local.z), 1e-3f);
            const float tanHalf = std::tan(camera->fieldOfView * 0.5f * kDegToRad);
            const float sx = local.x / (depth * tanHalf * camera->aspect);
            const float sy = local.y / (depth * tanHalf);
            // With a 90 degree field of view tanHalf is 1, so 5 up at depth 10 gives sy 0.5 and
            // viewport y 0.75.
            v.viewport = {0.5f + 0.5f * sx, 0.5f + 0.5f * sy};
        }
        out.push_back(v);
    }
    return out;
}

}  // namespace sl
