/*
 * Keeps the traces that short effects leave behind: marks on surfaces, puffs of dust, smoke and
 * fire, and ejected casings. Each update finds the effects added since the last one, turns them
 * into entries of three lists, then ages and moves the entries and drops those that have run out.
 * Building only reads the lists and appends triangles and casing shapes for the current view.
 * Variation comes from stored seeds, so a mark keeps its look from frame to frame. The lists have
 * upper limits, and the oldest entries make room for new ones.
 */
#include "platform/desktop/lasting_effects.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/bit_mix.h"
#include "platform/kit/layers.h"
#include "platform/physics/physics_world.h"

namespace sl::desktop {
namespace {

constexpr float kTau = 6.2831853f;

// A repeatable number in -1..1 from a seed and a piece.
float jitter(std::uint32_t seed, int piece) {
    // The low 16 bits give 0 to 65535; dividing by 32767.5 makes that 0 to 2, and taking away 1
    // centres it. Callers pass different piece numbers to get separate values from one seed.
    return static_cast<float>(mixBits(seed * 9781u + static_cast<std::uint32_t>(piece) * 6271u) &
                              0xffff) /
               32767.5f -
           1.0f;
}

Color faded(Color c, float a) {
    return {c.r, c.g, c.b, clamp01(c.a * a)};
}

// Fully there for most of the life, then gone smoothly over the last part.
float fadeOut(float age, float life, float tail) {
    // With a life of 20 and a tail of 6 the result stays 1 until age 14, is 0.5 at 17 and 0 at 20.
    // The lower bound on the tail avoids dividing by zero.
    const float left = life - age;
    return clamp01(left / std::max(tail, 1e-3f));
}

// Gives two unit axes lying in the surface whose normal is n, at right angles to each other; n
// must have length 1.
void axesOf(Vec3 n, Vec3& u, Vec3& v) {
    // A cross product with a nearly parallel vector is close to zero and has no usable direction,
    // so normals within about 26 degrees of vertical use forward instead of up.
    const Vec3 helper = std::abs(n.y) > 0.9f ? Vec3::forward() : Vec3::up();
    u = cross(helper, n).normalized();
    v = cross(n, u);
}

// A soft disc: `centreColour` in the middle fading to `rimColour` at the edge.
void disc(std::vector<ColourVertex>& out, Vec3 centre, Vec3 u, Vec3 v, float radius,
          Color centreColour, Color rimColour, float turn = 0) {
    // Eight triangles around the centre with no shared vertices, so each disc appends 24.
    constexpr int kSides = 8;
    for (int i = 0; i < kSides; ++i) {
        const float a0 = turn + kTau * i / kSides, a1 = turn + kTau * (i + 1) / kSides;
        const Vec3 p0 = centre + (u * std::cos(a0) + v * std::sin(a0)) * radius;
        const Vec3 p1 = centre + (u * std::cos(a1) + v * std::sin(a1)) * radius;
        out.insert(out.end(), {{centre, centreColour}, {p0, rimColour}, {p1, rimColour}});
    }
}

template <class T>
void keepNewest(std::vector<T>& list, std::size_t limit) {
    // New entries are appended, so the oldest are at the front: 70 entries with a limit of 64 lose
    // the first 6.
    if (list.size() > limit) list.erase(list.begin(), list.begin() + (list.size() - limit));
}

}  // namespace

// The counts in seen_ stay, so effects that have already left their marks do not leave them again
// after a clear.
void LastingEffects::clear() {
    decals_.clear();
    puffs_.clear();
    casings_.clear();
}

void LastingEffects::update(const Effects& effects, float dt, const CameraView& view,
                            const PhysicsWorld* physics) {
    // Takes the kinds to be numbered 0 to 4, in step with the five cases in take.
    for (int k = 0; k < 5; ++k) {
        const auto kind = static_cast<Effects::Kind>(k);
        const std::size_t total = effects.added(kind);
        if (total < seen_[k]) seen_[k] = 0;  // another scene's effects
        // The count of added effects keeps growing while the active list shrinks, so the
        // difference tells how many are new: 12 added with 9 seen leaves 3.
        std::size_t fresh = total - seen_[k];
        seen_[k] = total;
        // The newest are last; more than the list holds were never all seen.
        const auto& active = effects.active();
        // Collected from the newest backwards, then taken in reverse, so entries join the lists
        // oldest first as keepNewest expects.
        std::vector<const Effects::Effect*> found;
        for (auto it = active.rbegin(); it != active.rend() && found.size() < fresh; ++it)
            if (it->kind == kind) found.push_back(&*it);
        fresh = found.size();
        for (auto it = found.rbegin(); it != found.rend(); ++it)
            take(**it, view, physics);
    }
    // New effects are taken in even when time stands still, but nothing ages. Written this way,
    // the test also stops on a NaN.
    if (!(dt > 0)) return;
    for (Decal& d : decals_)
        d.age += dt;
    std::erase_if(decals_, [](const Decal& d) { return d.age >= d.life; });
    for (Puff& p : puffs_) {
        p.age += dt;
        // A negative age is a delay: the puff stays where it is, neither moving nor growing, until
        // it reaches 0.
        if (p.age < 0) continue;
        p.position += p.velocity * dt;
        // Slows the puff by a share of its speed, 3% for a step of 0.02. The lower bound keeps a
        // step longer than two thirds of a second from reversing it.
        p.velocity *= std::max(0.0f, 1.0f - 1.5f * dt);
        p.size += p.grow * dt;
    }
    std::erase_if(puffs_, [](const Puff& p) { return p.age >= p.life; });
    for (Casing& c : casings_) {
        c.age += dt;
        // Only a falling casing bounces; one on its way up takes the other branch and gets
        // gravity.
        if (c.position.y <= c.floor && c.velocity.y <= 0) {
            // A bounce, then it lies still.
            c.velocity = Vec3{c.velocity.x * 0.3f, -c.velocity.y * 0.25f, c.velocity.z * 0.3f};
            c.spin *= 0.3f;
            // Landing at 4 rebounds at 1, while landing at 1 would rebound at 0.25 and is stopped
            // instead. A stopped casing comes through here every frame, which keeps gravity off it
            // and soon ends its spin.
            if (c.velocity.y < 0.3f) c.velocity = {};
            c.position.y = c.floor;
        } else {
            c.velocity.y -= 9.81f * dt;
        }
        c.position += c.velocity * dt;
        c.angle += c.spin * dt;
    }
    std::erase_if(casings_, [](const Casing& c) { return c.age >= kCasingLife; });
}

void LastingEffects::take(const Effects::Effect& e, const CameraView& view,
                          const PhysicsWorld* physics) {
    // The counter goes up with each effect, so two hits on the same spot start from different
    // input and need not look alike.
    const std::uint32_t seed = mixBits(++counter_ * 2654435761u);
    switch (e.kind) {
        case Effects::Kind::Impact: {
            // For an impact, `end` is read as the surface normal, not a position. A near-zero one
            // cannot be normalized and is replaced by up.
            const Vec3 n = e.end.sqrLength() > 1e-6f ? e.end.normalized() : Vec3::up();
            Decal hole;
            // Lifted slightly off the surface so the two do not flicker through each other.
            hole.centre = e.start + n * 0.008f;
            hole.normal = n;
            hole.size = 0.05f + 0.02f * std::abs(jitter(seed, 0));
            hole.colour = Color(0.07f, 0.06f, 0.05f, 0.9f);
            hole.life = 20;
            hole.seed = seed;
            decals_.push_back(hole);
            for (int i = 0; i < 3; ++i) {
                Puff dust;
                dust.position = e.start + n * 0.05f;
                dust.velocity = (n * 0.8f + Vec3{jitter(seed, i + 1), jitter(seed, i + 4) + 0.5f,
                                                 jitter(seed, i + 7)} *
                                                0.35f);
                dust.size = 0.06f;
                dust.grow = 0.35f;
                dust.colour = Color(0.62f, 0.58f, 0.5f, 0.45f);
                dust.life = 0.7f + 0.2f * i;
                puff(dust);
            }
            break;
        }
        case Effects::Kind::Blood:
            groundMark(e.start, 0.22f + 0.1f * std::abs(jitter(seed, 0)),
                       Color(0.35f, 0.02f, 0.02f, 0.85f), 25, true, seed, physics);
            break;
        case Effects::Kind::Explosion: {
            // Keeps a visible mark and cloud even for an explosion of size 0.
            const float r = std::max(e.size, 0.5f);
            groundMark(e.start, r * 0.9f, Color(0.05f, 0.045f, 0.04f, 0.8f), 30, false, seed,
                       physics);
            for (int i = 0; i < 10; ++i) {
                Puff smoke;
                smoke.position =
                    e.start + Vec3{jitter(seed, i), 0.2f, jitter(seed, i + 20)} * r * 0.5f;
                smoke.velocity =
                    Vec3{jitter(seed, i + 40) * 0.4f, 0.9f + 0.3f * std::abs(jitter(seed, i + 60)),
                         jitter(seed, i + 80) * 0.4f};
                smoke.size = r * 0.5f;
                smoke.grow = 0.6f;
                const float g = 0.18f + 0.08f * std::abs(jitter(seed, i + 90));
                smoke.colour = Color(g, g, g, 0.55f);
                smoke.life = 3.0f + 1.5f * std::abs(jitter(seed, i + 100));
                // The smoke gathers once the fireball has burst, not in front of it.
                smoke.age = -0.3f - 0.3f * std::abs(jitter(seed, i + 110));
                // Each puff trims the list as it is added, so when it is full an explosion pushes
                // out the oldest puffs one by one.
                puff(smoke);
            }
            for (int i = 0; i < 8; ++i) {
                Puff fire;
                fire.position =
                    e.start + Vec3{jitter(seed, i + 120), 0, jitter(seed, i + 140)} * r * 0.4f;
                fire.velocity = Vec3{0, 1.4f + std::abs(jitter(seed, i + 160)), 0};
                fire.size = r * 0.35f;
                // Fire shrinks. The smallest starts at 0.5 * 0.35 = 0.175 and loses at most 0.14
                // over the longest life of 1.4, so its size stays above zero.
                fire.grow = -0.1f;
                fire.colour =
                    i % 2 ? Color(1.0f, 0.55f, 0.12f, 0.8f) : Color(1.0f, 0.85f, 0.35f, 0.8f);
                fire.life = 0.9f + 0.5f * std::abs(jitter(seed, i + 180));
                puff(fire);
            }
            break;
        }
        case Effects::Kind::MuzzleFlash: {
            if (!e.byPlayer) break;
            // Thrown out to the right and up, spinning, onto the floor under the player.
            Casing c;
            c.position = e.start - view.forward() * 0.25f + view.right() * 0.04f;
            c.velocity = view.right() * (1.6f + 0.3f * jitter(seed, 1)) + Vec3::up() * 1.8f +
                         view.forward() * (0.3f * jitter(seed, 2));
            c.axis = Vec3{jitter(seed, 3), 1, jitter(seed, 4)}.normalized();
            c.spin = 900.0f + 300.0f * jitter(seed, 5);
            // A fixed distance below the view at the moment of the shot, with no raycast, so the
            // casing lands at that height wherever it flies.
            c.floor = view.position.y - 1.6f;
            casings_.push_back(c);
            keepNewest(casings_, kMaxCasings);
            break;
        }
        // A tracer leaves nothing behind.
        case Effects::Kind::Tracer:
            break;
    }
    // Placed after the switch because impacts, blood and explosions can all add a decal.
    keepNewest(decals_, kMaxDecals);
}

void LastingEffects::groundMark(Vec3 from, float size, Color colour, float life, bool splatter,
                                std::uint32_t seed, const PhysicsWorld* physics) {
    if (!physics) return;
    RaycastHit hit;
    // Starting 0.1 higher lets an effect lying right on the floor still hit it. The ray then
    // reaches 3.9 below the effect, and anything higher up leaves no mark.
    if (!physics->raycast(from + Vec3{0, 0.1f, 0}, Vec3::down(), hit, 4.0f, kLevelMask)) return;
    Decal d;
    d.normal = hit.normal.sqrLength() > 1e-6f ? hit.normal.normalized() : Vec3::up();
    d.centre = hit.point + d.normal * 0.01f;
    d.size = size;
    d.colour = colour;
    d.life = life;
    d.seed = seed;
    d.splatter = splatter;
    decals_.push_back(d);
}

void LastingEffects::puff(const Puff& p) {
    puffs_.push_back(p);
    keepNewest(puffs_, kMaxPuffs);
}

void LastingEffects::build(const CameraView& view, std::vector<ColourVertex>& out,
                           ShapeLists& solids) const {
    for (const Decal& d : decals_) {
        // Decals fade over the last 30% of their life, the final 6 of an impact's 20.
        const float fade = fadeOut(d.age, d.life, d.life * 0.3f);
        Vec3 u, v;
        axesOf(d.normal, u, v);
        // Taken from the seed, not drawn afresh, so the mark does not turn between frames.
        const float turn = jitter(d.seed, 9) * 3.14159f;
        if (d.splatter) {
            // One main blot at 0.6 of the size and three smaller ones at 0.25 to 0.4, scattered
            // around the centre.
            for (int i = 0; i < 4; ++i) {
                const Vec3 at =
                    d.centre +
                    (u * jitter(d.seed, 10 + i) + v * jitter(d.seed, 20 + i)) * (d.size * 0.55f);
                const float r =
                    d.size * (i == 0 ? 0.6f : 0.25f + 0.15f * std::abs(jitter(d.seed, 30 + i)));
                disc(out, at, u, v, r, faded(d.colour, fade), faded(d.colour, fade * 0.2f), turn);
            }
        } else {
            // A chipped, lighter rim round a dark hole.
            disc(out, d.centre, u, v, d.size, faded(Color(0.25f, 0.23f, 0.2f, 0.5f), fade),
                 faded(Color(0.25f, 0.23f, 0.2f, 0), fade), turn);
            // Raised a little above the rim, which lies in the same plane and would otherwise
            // compete with it.
            disc(out, d.centre + d.normal * 0.001f, u, v, d.size * 0.45f, faded(d.colour, fade),
                 faded(d.colour, fade * 0.8f), turn);
        }
    }
    for (const Puff& p : puffs_) {
        // Still waiting for its delay to pass, so it is not drawn yet.
        if (p.age < 0) continue;
        const float t = clamp01(p.age / std::max(p.life, 1e-3f));
        // Starts at 0.3, rises quickly until t is about 0.09, then falls in a straight line to 0,
        // so a puff does not pop in at full strength.
        const float a = (1 - t) * std::min(1.0f, t * 8.0f + 0.3f);
        // Using the view's right and up axes turns the disc towards the camera.
        disc(out, p.position, view.right(), view.up(), std::max(p.size, 0.01f), faded(p.colour, a),
             faded(p.colour, 0));
    }
    const Color brass = Color::hex(0xc9a13b);
    for (const Casing& c : casings_) {
        solids.add(MeshRenderer::Shape::Cylinder,
                   makeInstance(c.position, Quat::angleAxis(c.angle, c.axis),
                                {0.012f, 0.03f, 0.012f}, brass, MeshRenderer::Material::Glossy),
                   Detail::Far);
    }
}

}  // namespace sl::desktop
