#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sl {

class SceneObject;
class Transform;

// The HUD's damage-direction markers, on an object of the HUD canvas: one marker per sender,
// pointing from the player towards where the sender stood when it was requested, fading out
// over `lifetime` seconds. A second request for the same sender refreshes that marker (its
// direction, its colour, its fade) instead of adding one.
class DamageIndicator : public Component {
public:
    struct Indicator {
        Ref<SceneObject> sender;
        const SceneObject* senderKey = nullptr;  // tells senders apart after one is destroyed
        Vec3 from;                               // the player's position at the request
        Vec3 toward;                             // the sender's position at the request
        Color colour;
        float age = 0;
        float lifetime = 1.5f;
        // How visible it still is: 1 when requested, 0 when gone.
        float strength() const { return lifetime > 0 ? clamp01(1.0f - age / lifetime) : 0.0f; }
    };

    Color defaultColour = Color(1.0f, 0.85f, 0.6f, 0.9f);
    float lifetime = 1.5f;

    void request(SceneObject& sender);
    void request(SceneObject& sender, Color colour);
    const std::vector<Indicator>& indicators() const { return indicators_; }
    // Degrees clockwise from straight ahead of `viewer` to the marker's sender, -180..180:
    // where the renderer puts the marker round the crosshair.
    static float bearing(const Indicator& indicator, const Transform& viewer);

    // The active one in the running engine's scene, or nullptr.
    static DamageIndicator* current();
    // An enemy's hit landed: the sender in the default colour, then in red (on the current
    // indicator, if any).
    static void showHitFrom(SceneObject& sender);

protected:
    void frameTick() override;

private:
    Vec3 playerPosition() const;
    std::vector<Indicator> indicators_;
};

}  // namespace sl
