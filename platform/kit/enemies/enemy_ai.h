#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/kit/layers.h"

namespace sl {

class EnemyRoster;
class NavGrid;
class PhysicsWorld;
class PlayerCharacter;
class PlayerMovement;
class SceneObject;
class Transform;

// An enemy's senses and legs, on the enemy's root object (its position is at the feet).
// It looks for the player (and, when teams are mixed, for enemies of another team), chases
// along the level's navigation grid, and raises `attack` once per attack when the target is
// in range and in sight; the enemy's weapon component does the shooting or the striking.
//
// States: idle (waiting, looking), chase (running to where the target was last seen),
// attack (in range: facing the target, attacking every `attackInterval`), search (going to
// a noise or to where the target vanished, then looking round), dead (for good).
//
// The animator on `animatedModel` gets the integer "AnimState":
//   0 idle, 1 walk, 2 run, 3 attack, 4 reload (set by the weapon), 5 dead.
class EnemyAI : public Component {
public:
    enum class State { Idle, Chase, Attack, Search, Dead };
    static constexpr int kAnimIdle = 0;
    static constexpr int kAnimWalk = 1;
    static constexpr int kAnimRun = 2;
    static constexpr int kAnimAttack = 3;
    static constexpr int kAnimReload = 4;
    static constexpr int kAnimDead = 5;

    // --- side --- (on the line the roster reads each frame, with the radius)
    int team = 1;  // the player is team 0

    // --- sight ---
    float eyeHeight = 1.6f;    // above the feet
    float viewAngle = 150.0f;  // the whole cone, degrees; a hunting enemy sees all round
    float viewDistance = 70.0f;
    LayerMask sightMask = layerBit(kPropLayer) | layerBit(kPlayerLayer) | layerBit(kEnemyLayer) |
                          layerBit(kLeanLayer);
    float sightInterval = 0.25f;  // seconds between two looks
    float memory = 2.5f;          // seconds a target out of sight is still followed
    float searchTime = 5.0f;      // seconds spent looking round before giving up
    // Where the target was last seen: the middle of its body.
    Vec3 lastVisiblePosition;
    // Height of the target's eyes above lastVisiblePosition (the aim is lifted by it).
    float targetEyeHeight = 0.6f;

    // --- movement ---
    float walkSpeed = 1.8f;
    float runSpeed = 4.0f;
    float radius = 0.35f;
    float height = 1.8f;
    float turnSpeed = 360.0f;  // degrees per second
    float gravity = 20.0f;
    LayerMask moveMask = kLevelMask | layerBit(kPlayerLayer);
    float repathDistance = 1.5f;  // the target moved this far from the path's end: plan again
    // On the floor, clear of the footprint of everything the navigation grid baked and away
    // from the player, a step needs no physics sweep (one in every few still gets one). Other
    // enemies are no obstacle to the legs: separation keeps them apart. Off: every step is a
    // capsule move.
    bool trustNavigation = true;

    // --- fighting ---
    float attackRange = 25.0f;    // a rifleman; a zombie's blow reaches 1.5 m
    float attackInterval = 2.0f;  // seconds from one attack to the next
    // Seconds from catching sight of a target (after losing it) to the first attack.
    float reactionTime = 0.0f;
    bool holdFireForFriends = true;  // no shot while another enemy stands in the line of fire

    Ref<SceneObject> player;         // found in the scene when not set
    Ref<SceneObject> animatedModel;  // carries the Animator
    // Raised just before `attack`, for what the attack reads to be made ready (a weapon's
    // spread for the range).
    Event<> aiming;
    Event<> attack;

    State state() const { return state_; }
    // The transform aimed at: the player's body, the player's lean proxy, or an enemy.
    Transform* target() const;
    // The target's AI when the target is another enemy, else nullptr.
    EnemyAI* targetAI() const;
    Transform* playerBody() const;
    bool targetVisible() const { return visible_; }
    int animState() const { return anim_; }
    // Its own object's position (the roster reads it from there).
    Vec3 feet() const { return root().position(); }
    bool melee() const { return attackRange < 3.0f; }
    const std::vector<Vec3>& path() const { return path_; }
    // Steps taken so far on open ground, and as physics capsule moves.
    struct Steps {
        std::uint64_t open = 0, swept = 0;
    };
    const Steps& steps() const { return stepsTaken_; }

    // Something worth a look happened there: a shot, a blast.
    void alert(Vec3 position);
    // Hit by `attacker`: the enemy turns on them.
    void hitBy(Transform* attacker, Vec3 attackerPosition);
    // Called by the enemy damage component when the enemy dies.
    void die();

protected:
    void created() override;
    void enabled() override;
    void disabled() override;
    void frameTick() override;

private:
    enum class Aim { None, Body, Lean, Enemy };

    // The services a tick uses, looked up once: a component never leaves its engine, and an
    // engine keeps its services until its scenes are gone.
    // Its own transform, kept at hand: the ticks reach it often.
    Transform& root() const { return root_ ? *root_ : transform(); }
    EnemyRoster& roster() const;
    PhysicsWorld& physics() const;
    NavGrid* navigation() const;  // nullptr while the engine has no grid

    void findPlayer();
    void look();
    bool sees(Vec3 point, const Transform& owner) const;
    bool inViewCone(Vec3 point) const;
    bool lookAtPlayer();
    bool lookAtEnemies();
    void track();
    Vec3 targetCentre() const;
    bool targetAlive() const;
    void think();
    void act(float dt);
    void fight(float dt);
    bool lineOfFireClear() const;
    void follow(Vec3 goal, float speed, float dt);
    void planPath(Vec3 goal);
    Vec3 separation() const;
    void moveBody(Vec3 horizontalVelocity, float dt);
    bool openGround(Vec3 from, Vec3 to);
    void face(Vec3 direction, float dt);
    float heading();      // degrees about the vertical, 0 along +z
    void place(Vec3 at);  // moves the root's feet
    void setState(State s);
    void setAnim(int anim);
    float now() const;

    // What every frame of a tick reads comes first, on the lines after the settings: a crowd's
    // frames find little of an AI in the cache.
    Transform* root_ = nullptr;  // set when created
    mutable EnemyRoster* roster_ = nullptr;
    mutable PhysicsWorld* physics_ = nullptr;
    mutable NavGrid* nav_ = nullptr;
    State state_ = State::Idle;
    Aim aim_ = Aim::None;
    float attackCooldown_ = 0;
    float attackPose_ = 0;  // seconds the attack animation still shows
    double nextLook_ = 0;
    double lastSeen_ = -1e9;
    double stateSince_ = 0;
    float heading_ = 0;
    float verticalSpeed_ = 0;
    std::uint64_t headingVersion_ = UINT64_MAX;  // the root's version heading_ was read at
    bool visible_ = false;
    bool grounded_ = false;
    int anim_ = kAnimIdle;
    unsigned steps_ = 0;
    Steps stepsTaken_;
    Ref<PlayerCharacter> playerCharacter_;
    Ref<PlayerMovement> playerMovement_;
    Ref<SceneObject> targetObject_;
    Ref<EnemyAI> targetAI_;
    std::vector<Vec3> path_;
    std::size_t pathIndex_ = 0;
    Vec3 pathGoal_;
    double nextPlan_ = 0;
    Vec3 progressMark_;
    double progressCheck_ = 0;
    double nextPlayerSearch_ = 0;
    float sidestep_ = 0;  // seconds left of a step aside out of a friend's line of fire
    float sidestepSide_ = 1;
    Vec3 searchPoint_;
    std::uint64_t serial_ = 0;  // creation order, the same on every run
};

}  // namespace sl
