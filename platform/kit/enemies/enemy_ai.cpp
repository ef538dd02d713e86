#include "platform/kit/enemies/enemy_ai.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/kit/enemies/enemy_roster.h"
#include "platform/kit/kit_media.h"
#include "platform/kit/kit_scene.h"
#include "platform/kit/navigation/nav_grid.h"
#include "platform/kit/player/player_character.h"
#include "platform/kit/player/player_movement.h"
#include "platform/physics/physics.h"

namespace sl {
namespace {

constexpr float kWaypointReach = 0.4f;
constexpr float kNoticeDistance = 2.5f;  // this close, an enemy notices the player anywhere
constexpr float kAttackPose = 0.5f;      // seconds the attack animation shows
constexpr float kFacingCone = 0.87f;     // cosine of the angle that counts as facing (30°)
constexpr float kStuckCheck = 1.0f;      // seconds between two checks of progress
constexpr float kStuckDistance = 0.25f;
constexpr unsigned kSweepEvery = 60;       // on open ground, one step in this many is swept anyway
constexpr float kOpenSkin = 0.02f;         // room kept from what the grid baked, on open ground
constexpr float kLongestOpenStep = 0.25f;  // a longer step (a long frame) is swept
constexpr float kStandingPush = 1.2f;      // m/s of crowding that moves a standing enemy
// Every step that ends nearer the player's body than this (beyond both radii) is swept: the
// player's capsule is the one thing on open ground the grid does not know, and it moves.
constexpr float kPlayerRoom = 0.5f;
constexpr int kCrowdingNeighbours = 6;  // the most neighbours that push an enemy aside
constexpr float kPartPush = 2.5f;       // m/s of push between two bodies on one spot
constexpr float kFrameWalk = 0.5f;      // metres walked since the roster's grid was built
constexpr float kFaceSlack = 0.5f;      // degrees off the wanted heading not worth a turn

// Quat::euler(0, degrees, 0) to the bit, without the two turns about the other axes: their
// factors are identities, and the products with them leave x and z at +0.
Quat yawRotation(float degrees) {
    const Quat q = Quat::angleAxis(degrees, Vec3::up());
    return {0.0f, q.y, 0.0f, q.w};
}

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

float flatDistance(Vec3 a, Vec3 b) {
    return flat(a - b).length();
}

}  // namespace

EnemyRoster& EnemyAI::roster() const {
    if (!roster_) roster_ = &EnemyRoster::of(engine());
    return *roster_;
}

PhysicsWorld& EnemyAI::physics() const {
    if (!physics_) physics_ = &PhysicsWorld::of(engine());
    return *physics_;
}

NavGrid* EnemyAI::navigation() const {
    if (!nav_) nav_ = engine().findService<NavGrid>();
    return nav_;
}

float EnemyAI::now() const {
    return static_cast<float>(engine().clock().time);
}

Transform* EnemyAI::target() const {
    SceneObject* o = aim_ == Aim::None ? nullptr : targetObject_.get();
    return o ? &o->transform() : nullptr;
}

EnemyAI* EnemyAI::targetAI() const {
    return aim_ == Aim::Enemy ? targetAI_.get() : nullptr;
}

Transform* EnemyAI::playerBody() const {
    SceneObject* p = player.get();
    return p ? &p->transform() : nullptr;
}

// --- lifecycle -------------------------------------------------------------------------------

void EnemyAI::created() {
    root_ = &transform();
    serial_ = roster().takeSerial();
    lastVisiblePosition = feet();
    searchPoint_ = feet();
    // The first looks of a crowd spawned together are spread over the interval.
    nextLook_ = engine().clock().time + engine().random().range(0.0f, sightInterval);
}

void EnemyAI::enabled() {
    if (state_ != State::Dead) roster().add(*this);
}

void EnemyAI::disabled() {
    if (EnemyRoster* roster = roster_ ? roster_ : engine().findService<EnemyRoster>())
        roster->remove(*this);
}

void EnemyAI::frameTick() {
    if (state_ == State::Dead) return;
    const float dt = engine().clock().deltaTime;
    if (dt <= 0) return;
    findPlayer();
    attackCooldown_ = std::max(0.0f, attackCooldown_ - dt);
    attackPose_ -= dt;
    if (engine().clock().time >= nextLook_ && roster().takeSightCheck()) {
        look();
        nextLook_ = engine().clock().time + sightInterval * engine().random().range(0.8f, 1.2f);
    }
    track();
    think();
    act(dt);
}

void EnemyAI::findPlayer() {
    if (!player && engine().clock().time >= nextPlayerSearch_) {
        nextPlayerSearch_ =
            engine().clock().time + 1.0;  // an empty scene is not searched every frame
        player = kitscene::findPlayer(engine());
    }
    SceneObject* p = player.get();
    if (!p) return;
    if (!playerCharacter_ || &playerCharacter_->object() != p) {
        playerCharacter_ = p->getComponent<PlayerCharacter>();
        playerMovement_ = p->getComponent<PlayerMovement>();
    }
}

// --- sight -----------------------------------------------------------------------------------

bool EnemyAI::inViewCone(Vec3 point) const {
    const Vec3 to = flat(point - feet()).normalized();
    const Vec3 forward = flat(root().forward()).normalized();
    return dot(to, forward) >= std::cos(viewAngle * 0.5f * kDegToRad);
}

bool EnemyAI::sees(Vec3 point, const Transform& owner) const {
    const Vec3 eye = feet() + Vec3{0, eyeHeight, 0};
    const Vec3 to = point - eye;
    const float d = to.length();
    if (d < 1e-3f) return true;
    // Enemies' own body parts never block the view: left out of the ray.
    RaycastHit hit;
    const LayerMask mask = sightMask & ~layerBit(kEnemyLayer);
    if (!physics().raycast(eye, to / d, hit, d + 0.3f, mask)) return true;
    if (hit.distance >= d - 0.05f) return true;
    Transform* t = hit.transform();
    return t && t->isChildOf(owner);
}

bool EnemyAI::lookAtPlayer() {
    SceneObject* p = player.get();
    PlayerCharacter* character = playerCharacter_.get();
    if (team == 0 || !p || !character || character->dead()) return false;
    const bool hunting = state_ == State::Chase || state_ == State::Attack;
    Aim was = aim_;
    aim_ = Aim::Body;
    const Vec3 centre = targetCentre();
    aim_ = was;
    const float d = distance(feet() + Vec3{0, eyeHeight, 0}, centre);
    if (d > viewDistance) return false;
    if (!hunting && d > kNoticeDistance && !inViewCone(centre)) return false;
    const Transform& body = p->transform();
    PlayerMovement* move = playerMovement_.get();
    const float eyeAbove = move ? move->eyeHeight() - move->height() * 0.5f : 0.7f;
    if (sees(centre + Vec3{0, eyeAbove, 0}, body) || sees(centre, body)) {
        aim_ = Aim::Body;
        targetObject_ = p;
        targetAI_.reset();
        return true;
    }
    // Round a corner only the leaning head may show.
    if (move && move->leanProxy && std::abs(move->leanOffset()) > 0.15f) {
        SceneObject& proxy = *move->leanProxy;
        if (sees(proxy.transform().position(), body)) {
            aim_ = Aim::Lean;
            targetObject_ = &proxy;
            targetAI_.reset();
            return true;
        }
    }
    return false;
}

bool EnemyAI::lookAtEnemies() {
    const bool hunting = state_ == State::Chase || state_ == State::Attack;
    EnemyAI* best = nullptr;
    float bestDistance = viewDistance;
    int checked = 0;
    for (EnemyAI* other : roster().members()) {
        if (other == this || other->team == team || other->state_ == State::Dead) continue;
        const Vec3 centre = other->feet() + Vec3{0, other->height * 0.55f, 0};
        const float d = distance(feet(), centre);
        if (d >= bestDistance || (!hunting && !inViewCone(centre))) continue;
        if (++checked > 3) break;  // a few rays a look, however big the battle
        if (!sees(centre, other->transform())) continue;
        best = other;
        bestDistance = d;
    }
    if (!best) return false;
    aim_ = Aim::Enemy;
    targetObject_ = &best->object();
    targetAI_ = best;
    return true;
}

void EnemyAI::look() {
    const bool wasVisible = visible_;
    visible_ = lookAtPlayer();
    if (!visible_ && roster().mixedTeams()) visible_ = lookAtEnemies();
    // A target that steps out from cover is not shot on the instant.
    const bool freshSight = engine().clock().time - lastSeen_ > memory;
    if (visible_ && !wasVisible && freshSight)
        attackCooldown_ = std::max(attackCooldown_, reactionTime);
}

bool EnemyAI::targetAlive() const {
    switch (aim_) {
        case Aim::None:
            return false;
        case Aim::Body:
        case Aim::Lean: {
            PlayerCharacter* c = playerCharacter_.get();
            return targetObject_ && c && !c->dead();
        }
        case Aim::Enemy: {
            EnemyAI* ai = targetAI_.get();
            return ai && ai->isEnabled() && ai->state_ != State::Dead;
        }
    }
    return false;
}

Vec3 EnemyAI::targetCentre() const {
    switch (aim_) {
        case Aim::Body: {
            SceneObject* p = player.get();
            if (!p) break;
            PlayerMovement* move = playerMovement_.get();
            return p->transform().position() + Vec3{0, move ? move->height() * 0.5f : 0.9f, 0};
        }
        case Aim::Lean:
            if (SceneObject* o = targetObject_.get()) return o->transform().position();
            break;
        case Aim::Enemy:
            if (EnemyAI* ai = targetAI_.get()) return ai->feet() + Vec3{0, ai->height * 0.55f, 0};
            break;
        case Aim::None:
            break;
    }
    return lastVisiblePosition;
}

void EnemyAI::track() {
    if (aim_ == Aim::None) return;
    if (!targetAlive()) {
        aim_ = Aim::None;
        targetObject_.reset();
        targetAI_.reset();
        visible_ = false;
        return;
    }
    if (visible_) lastSeen_ = engine().clock().time;
    // Just out of sight the enemy still knows which way the target went.
    if (visible_ || engine().clock().time - lastSeen_ < memory)
        lastVisiblePosition = targetCentre();
    switch (aim_) {
        case Aim::Body: {
            PlayerMovement* move = playerMovement_.get();
            targetEyeHeight = move ? move->eyeHeight() - move->height() * 0.5f : 0.7f;
            break;
        }
        case Aim::Lean:
            targetEyeHeight = 0;
            break;
        case Aim::Enemy:
            targetEyeHeight = 0.55f;
            break;
        case Aim::None:
            break;
    }
}

// --- decisions -------------------------------------------------------------------------------

void EnemyAI::setState(State s) {
    if (s == state_) return;
    state_ = s;
    stateSince_ = engine().clock().time;
    path_.clear();
    pathIndex_ = 0;
    nextPlan_ = 0;
    progressMark_ = feet();
    progressCheck_ = engine().clock().time + kStuckCheck;
}

void EnemyAI::alert(Vec3 position) {
    if (state_ == State::Dead || state_ == State::Chase || state_ == State::Attack) return;
    searchPoint_ = position;
    setState(State::Search);
    stateSince_ = engine().clock().time;  // a fresh noise starts the search over
}

void EnemyAI::hitBy(Transform* attacker, Vec3 attackerPosition) {
    if (state_ == State::Dead) return;
    SceneObject* p = player.get();
    if (attacker && p && attacker->isChildOf(p->transform())) {
        aim_ = Aim::Body;
        targetObject_ = p;
        targetAI_.reset();
        lastSeen_ = engine().clock().time;
        lastVisiblePosition = targetCentre();
        if (state_ != State::Attack) setState(State::Chase);
        return;
    }
    alert(attackerPosition);
}

void EnemyAI::die() {
    setState(State::Dead);
    aim_ = Aim::None;
    targetObject_.reset();
    targetAI_.reset();
    visible_ = false;
    setAnim(kAnimDead);
}

void EnemyAI::think() {
    const bool known = aim_ != Aim::None;
    const double since = engine().clock().time - lastSeen_;
    const float reach = melee() ? flatDistance(feet(), lastVisiblePosition)
                                : distance(feet() + Vec3{0, eyeHeight, 0}, lastVisiblePosition);
    switch (state_) {
        case State::Idle:
        case State::Search:
            if (known && (visible_ || since < memory)) {
                setState(visible_ && reach <= attackRange ? State::Attack : State::Chase);
            } else if (state_ == State::Search &&
                       engine().clock().time - stateSince_ > searchTime + 10.0) {
                setState(State::Idle);  // never found the way there: give up
            }
            break;
        case State::Chase:
            if (!known || since > memory) {
                searchPoint_ = lastVisiblePosition;
                setState(State::Search);
            } else if (visible_ && reach <= attackRange) {
                setState(State::Attack);
            }
            break;
        case State::Attack:
            if (!known) {
                searchPoint_ = lastVisiblePosition;
                setState(State::Search);
            } else if ((!visible_ && since > 0.6) ||
                       reach > attackRange * (melee() ? 1.6f : 1.2f)) {
                setState(State::Chase);
            }
            break;
        case State::Dead:
            break;
    }
}

void EnemyAI::act(float dt) {
    switch (state_) {
        case State::Idle:
            moveBody({}, dt);
            setAnim(kAnimIdle);
            break;
        case State::Chase:
            follow(lastVisiblePosition, runSpeed, dt);
            setAnim(kAnimRun);
            break;
        case State::Search: {
            const bool there = flatDistance(feet(), searchPoint_) < 1.0f;
            if (there) {
                moveBody({}, dt);
                face(root().right(), dt * 0.2f);  // a slow look round
                setAnim(kAnimIdle);
                if (engine().clock().time - stateSince_ > searchTime && pathIndex_ >= path_.size())
                    setState(State::Idle);
            } else {
                follow(searchPoint_, walkSpeed, dt);
                setAnim(kAnimWalk);
            }
            break;
        }
        case State::Attack:
            fight(dt);
            break;
        case State::Dead:
            break;
    }
}

bool EnemyAI::lineOfFireClear() const {
    // A friend's body near the line to the target, widening with the shot's spread, holds
    // the fire: told from positions, no ray needed. Only the roster's cells along the line
    // are read, wide enough for the widest friend and what it walked this frame.
    const Vec3 me = flat(feet());
    const Vec3 to = flat(lastVisiblePosition) - me;
    const float length = to.length();
    if (length < 1e-3f) return true;
    const Vec3 along = to / length;
    EnemyRoster& crowd = roster();
    const float reach = crowd.widestRadius() + 0.8f + kFrameWalk;
    bool clear = true;
    crowd.forAlong(me, me + to, reach, [&](EnemyAI& other) {
        if (&other == this || other.team != team) return true;
        const Vec3 p = flat(other.feet()) - me;
        const float t = dot(p, along);
        if (t <= 0 || t >= length) return true;
        const float corridor = other.radius + 0.2f + 0.6f * t / length;
        clear = (p - along * t).sqrLength() >= corridor * corridor;
        return clear;
    });
    return clear;
}

void EnemyAI::fight(float dt) {
    const Vec3 to = flat(lastVisiblePosition - feet());
    const float d = to.length();
    bool moving = false;
    sidestep_ -= dt;
    if (melee() && d > attackRange * 0.6f) {
        follow(lastVisiblePosition, runSpeed, dt);
        moving = true;
    } else if (sidestep_ > 0) {
        moveBody(root().right() * (sidestepSide_ * walkSpeed) + separation(), dt);
        moving = true;
    } else {
        // Standing: only bodies deep in each other part; the ones walking by steer round.
        Vec3 push = separation();
        if (push.sqrLength() < kStandingPush * kStandingPush) push = {};
        moveBody(push, dt);
    }
    face(to, dt);
    const Vec3 forward = flat(root().forward()).normalized();
    const bool facing = d < 0.01f || dot(forward, to / d) >= kFacingCone;
    const float reach = melee() ? d : distance(feet() + Vec3{0, eyeHeight, 0}, lastVisiblePosition);
    if (attackCooldown_ <= 0 && visible_ && facing && reach <= attackRange) {
        if (!melee() && holdFireForFriends && !lineOfFireClear()) {
            // A friend in the way: step aside and try again in a moment.
            attackCooldown_ = 0.5f;
            sidestep_ = 0.6f;
            sidestepSide_ = engine().random().value() < 0.5f ? -1.0f : 1.0f;
            return;
        }
        attackCooldown_ = attackInterval * engine().random().range(0.8f, 1.2f);
        attackPose_ = kAttackPose;
        setAnim(kAnimAttack);
        if (!aiming.empty()) aiming.invoke();
        attack.invoke();
        return;
    }
    if (attackPose_ <= 0) setAnim(moving ? kAnimRun : kAnimIdle);
}

// --- legs ------------------------------------------------------------------------------------

void EnemyAI::planPath(Vec3 goal) {
    pathGoal_ = goal;
    pathIndex_ = 0;
    nextPlan_ = engine().clock().time + 0.5 + engine().random().range(0.0f, 0.3f);
    NavGrid* nav = navigation();
    if (nav && nav->baked()) {
        path_ = nav->findPath(feet(), goal, radius);
        if (!path_.empty()) return;
    }
    path_.assign(1, goal);  // no grid or no way: straight at it, sliding along what is met
}

void EnemyAI::follow(Vec3 goal, float speed, float dt) {
    const bool stale = path_.empty() || flatDistance(goal, pathGoal_) > repathDistance;
    if (stale && engine().clock().time >= nextPlan_) planPath(goal);
    const Vec3 at = feet();
    while (pathIndex_ + 1 < path_.size() && flatDistance(at, path_[pathIndex_]) < kWaypointReach)
        ++pathIndex_;
    const Vec3 aimPoint = pathIndex_ < path_.size() ? path_[pathIndex_] : goal;
    Vec3 to = flat(aimPoint - at);
    const float d = to.length();
    Vec3 velocity;
    if (d > 0.05f) {
        const bool last = pathIndex_ + 1 >= path_.size();
        const float slow = last ? std::min(1.0f, d / 0.5f) : 1.0f;  // ease into the goal
        velocity = to * (speed * slow / d);
    }
    velocity += separation();
    if (velocity.sqrLength() > 1e-4f) face(velocity, dt);
    moveBody(velocity, dt);

    // No headway for a second: plan again from here.
    if (engine().clock().time >= progressCheck_) {
        if (d > 0.5f && flatDistance(at, progressMark_) < kStuckDistance) {
            path_.clear();
            nextPlan_ = 0;
        }
        progressMark_ = at;
        progressCheck_ = engine().clock().time + kStuckCheck;
    }
}

Vec3 EnemyAI::separation() const {
    Vec3 push;
    const Vec3 me = feet();
    const float keep = radius * 2.0f + 0.2f;
    EnemyRoster& crowd = roster();
    if (crowd.members().size() < 2) return push;
    // However deep the crowd, the nearest few push: in a crush the rest stand behind them.
    std::array<EnemyRoster::Neighbour, kCrowdingNeighbours> nearest;
    const std::size_t count = crowd.nearest(me, keep, this, nearest);
    for (std::size_t i = 0; i < count; ++i) {
        const float d = std::sqrt(nearest[i].d2);
        if (d < 1e-3f) {
            // Exactly on top of each other: part by creation order, as hard as bodies part.
            push +=
                serial_ < nearest[i].ai->serial_ ? Vec3{kPartPush, 0, 0} : Vec3{-kPartPush, 0, 0};
            continue;
        }
        push += flat(me - nearest[i].feet) * ((keep - std::min(d, keep)) / keep * kPartPush / d);
    }
    return push;
}

bool EnemyAI::openGround(Vec3 from, Vec3 to) {
    if (!trustNavigation || !grounded_) return false;
    if (++steps_ % kSweepEvery == 0) return false;
    const NavGrid* nav = navigation();
    if (!nav || !nav->baked() || std::abs(from.y - nav->settings().min.y) > 0.05f) return false;
    // A body taller than the grid's agent could meet what the grid walks under.
    if (height > nav->settings().agentHeight + 0.01f) return false;
    if (flatDistance(from, to) > kLongestOpenStep) return false;
    if (!nav->bodyClear(from, to, radius + kOpenSkin)) return false;
    const SceneObject* p = player.get();
    if (!p) return true;
    const PlayerMovement* move = playerMovement_.get();
    // Without its movement the player's size is unknown: the room it had before, 1.5 m.
    const float playerRadius = move ? move->radius : 1.5f - kPlayerRoom;
    return flatDistance(p->transform().position(), to) > radius + playerRadius + kPlayerRoom;
}

void EnemyAI::moveBody(Vec3 velocity, float dt) {
    // Standing on the ground and going nowhere costs no physics query.
    if (grounded_ && velocity.sqrLength() < 1e-4f) return;
    const Vec3 from = feet();
    const Vec3 to = from + flat(velocity) * dt;
    if (openGround(from, to)) {
        place(to);
        ++stepsTaken_.open;
        return;
    }
    ++stepsTaken_.swept;
    verticalSpeed_ -= gravity * dt;
    if (grounded_) verticalSpeed_ = std::max(verticalSpeed_, -2.0f);
    const Vec3 lift{0, height * 0.5f, 0};
    const Vec3 motion = velocity * dt + Vec3{0, verticalSpeed_ * dt, 0};
    bool onGround = false;
    const Vec3 centre =
        physics().moveCapsule(feet() + lift, radius, height, motion, moveMask, nullptr, &onGround);
    place(centre - lift);
    grounded_ = onGround;
    if (onGround) verticalSpeed_ = 0;
}

void EnemyAI::face(Vec3 direction, float dt) {
    const Vec3 d = flat(direction);
    if (d.sqrLength() < 1e-6f) return;
    const float wanted = std::atan2(d.x, d.z) * kRadToDeg;
    const float yaw = heading();
    float delta = wrapDegrees(wanted - yaw + 180.0f) - 180.0f;
    if (std::abs(delta) < kFaceSlack) return;  // a crowd's jostle does not turn every body
    const float step = turnSpeed * dt;
    delta = std::clamp(delta, -step, step);
    root().setRotation(yawRotation(yaw + delta));
}

float EnemyAI::heading() {
    // The root only ever turns about the vertical: its heading is its yaw. Worked out again
    // only when the root has changed since, other than by place(); a parent's turn would not
    // show in the root's version, so a parented root always works it out.
    Transform& t = root();
    if (t.parent() || t.version() != headingVersion_) {
        const Vec3 forward = t.forward();
        heading_ = std::atan2(forward.x, forward.z) * kRadToDeg;
        headingVersion_ = t.version();
    }
    return heading_;
}

void EnemyAI::place(Vec3 at) {
    Transform& t = root();
    const bool headingKnown = t.version() == headingVersion_;
    t.setPosition(at);
    if (headingKnown) headingVersion_ = t.version();  // a move keeps the heading
}

void EnemyAI::setAnim(int anim) {
    if (anim == anim_) return;
    anim_ = anim;
    kitmedia::setAnimState(animatedModel.get(), anim);
}

}  // namespace sl
