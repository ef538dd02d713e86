#pragma once

#include "platform/core/math.h"

namespace sl {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    SceneObject* object = nullptr;   // the collider's object
    RigidBody* rigidBody = nullptr;  // the body the collider belongs to, if any
    Transform* transform() const;    // the collider's transform
};

}  // namespace sl
