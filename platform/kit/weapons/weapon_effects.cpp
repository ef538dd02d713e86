/*
 * Turns shots and hits into records for the Effects service. A tracer, an impact and a muzzle
 * flash each fill one Effect and hand it to add(), so nothing is drawn here. The meaning of an
 * effect's `end` depends on its kind: a point for a tracer, a surface normal for an impact, a
 * direction for a flash. Impacts also make a sound, held to a minimum spacing shared by every hit
 * this component reports.
 */
#include "platform/kit/weapons/weapon_effects.h"

#include "platform/core/engine.h"
#include "platform/kit/kit_media.h"
#include "platform/kit/layers.h"
#include "platform/kit/weapons/effects.h"
#include "platform/physics/physics.h"

namespace sl {

void WeaponEffects::bulletTracers(Vec3 direction, Vec3 start, float tracerDistance,
                                  float /*underwaterTracerDistance*/, bool byPlayer) {
    const Vec3 dir = direction.normalized();
    // A zero direction gives no line to draw, so no tracer is added.
    if (dir == Vec3{}) return;
    const float length = tracerDistance > 0 ? tracerDistance : tracerLength;
    Effects::Effect e;
    e.kind = Effects::Kind::Tracer;
    e.start = start;
    e.end = start + dir * length;
    e.colour = byPlayer ? tracerColour : enemyTracerColour;
    e.lifetime = tracerLifetime;
    e.size = 0.02f;
    e.byPlayer = byPlayer;
    engine().service<Effects>().add(e);
}

void WeaponEffects::impactEffects(Collider* collider, Vec3 point, bool byEnemy, bool melee,
                                  Vec3 normal) {
    // A null collider counts as not flesh and leaves a spark.
    const bool flesh = collider && isFleshLayer(collider->object().layer());
    Effects::Effect e;
    e.kind = flesh ? Effects::Kind::Blood : Effects::Kind::Impact;
    e.start = point;
    e.end = normal;
    e.colour = flesh ? bloodColour : sparkColour;
    e.lifetime = impactLifetime;
    e.size = flesh ? 0.25f : 0.08f;
    e.byPlayer = !byEnemy;
    engine().service<Effects>().add(e);
    impactSound(flesh, melee, point);
}

void WeaponEffects::muzzleFlash(Vec3 at, Vec3 direction, bool byPlayer) {
    Effects::Effect e;
    e.kind = Effects::Kind::MuzzleFlash;
    e.start = at;
    e.end = direction;
    e.colour = Color(1.0f, 0.85f, 0.4f, 1.0f);
    // The player's own flash must last a frame or two even at a low frame rate.
    e.lifetime = byPlayer ? 0.08f : 0.05f;
    // Small: the player's muzzle is a hand's breadth from the eye and a big glow fills the view.
    e.size = byPlayer ? 0.09f : 0.15f;
    e.byPlayer = byPlayer;
    engine().service<Effects>().add(e);
}

void WeaponEffects::impactSound(bool flesh, bool melee, Vec3 point) {
    const double now = engine().clock().time;
    // A dropped sound leaves lastSound_ alone, so steady fire still sounds: at a spacing of 0.05,
    // hits at 1.00, 1.03 and 1.06 seconds play, skip and play.
    if (now - lastSound_ < soundSpacing) return;
    lastSound_ = now;
    kitmedia::playSoundAt(engine(), point,
                          melee   ? "melee"
                          : flesh ? "flesh"
                                  : "hit",
                          0.8f, engine().random().range(0.9f, 1.1f));
}

}  // namespace sl
