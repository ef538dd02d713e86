#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "tests/support/frames.h"

namespace sl::test {

// A live scene to build physics fixtures in.
class PhysicsScene : public ::testing::Test {
protected:
    SceneObject& object(const std::string& name, Vec3 position, int layer = 0) {
        SceneObject& o = engine.createObject(name);
        o.setLayer(layer);  // before the colliders: they read it when they enter the world
        o.transform().setPosition(position);
        return o;
    }
    SceneObject& box(const std::string& name, Vec3 position, Vec3 size, int layer = 0) {
        SceneObject& o = object(name, position, layer);
        o.addComponent<BoxCollider>(size);
        return o;
    }
    // The 20 x 20 m ground, its top at y = 0.
    SceneObject& floor() { return box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }
    void frames(int count) { engine.runFrames(count, kFrame); }
    PhysicsWorld& world() { return PhysicsWorld::of(engine); }

    std::vector<std::string> journal;  // outlives the engine, which reports into it on teardown
    Engine engine;
};

}  // namespace sl::test
