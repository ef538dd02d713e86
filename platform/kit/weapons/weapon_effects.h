#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sl {

class Collider;

// Tracers, impacts, blood and muzzle flashes of every shot in the scene, the player's and the
// enemies' alike. It sits on the player's weapon object (the player character's
// `weaponObject`), which is where the enemies' guns find it. The effects themselves are
// records in the Effects service, drawn by the renderer.
class WeaponEffects : public Component {
public:
    float tracerLength = 40.0f;  // metres, when the caller names no positive distance
    float tracerLifetime = 0.06f;
    float impactLifetime = 0.35f;
    Color tracerColour = Color(1.0f, 0.9f, 0.55f, 0.85f);
    Color enemyTracerColour = Color(1.0f, 0.55f, 0.3f, 0.85f);
    Color sparkColour = Color(1.0f, 0.8f, 0.35f, 1.0f);
    Color bloodColour = Color(0.6f, 0.05f, 0.05f, 1.0f);
    float soundSpacing = 0.05f;  // seconds: a firefight plays its impacts, not a roar

    // A streak along `direction` from `start`. A positive `tracerDistance` is its length;
    // zero or less draws the default length. There is no water in the game's levels, so the
    // underwater distance is accepted and not used.
    void bulletTracers(Vec3 direction, Vec3 start, float tracerDistance,
                       float underwaterTracerDistance, bool byPlayer);
    // What a bullet or a blade leaves where it lands: blood on the enemies' and the player's
    // layers, a spark anywhere else, and the hit's sound.
    void impactEffects(Collider* collider, Vec3 point, bool byEnemy, bool melee, Vec3 normal);
    void muzzleFlash(Vec3 at, Vec3 direction, bool byPlayer);

private:
    void impactSound(bool flesh, bool melee, Vec3 point);
    double lastSound_ = -1;
};

}  // namespace sl
