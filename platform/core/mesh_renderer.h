#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sl {

// The look of a scene object: a primitive shape with a flat colour, drawn by the renderer in
// the object's transform (the shape's unit size times the object's scale).
class MeshRenderer : public Component {
public:
    enum class Shape { Box, Sphere, Capsule, Cylinder, Plane };
    enum class Material { Matte, Glossy, Emissive, Unlit };

    MeshRenderer() = default;
    MeshRenderer(Shape s, Color c, Material m = Material::Matte)
        : shape(s), color(c), material(m) {}

    Shape shape = Shape::Box;
    Color color = Color::white();
    Material material = Material::Matte;
    bool castShadows = true;
    // Drawn in the first-person view layer (the weapon in hand), over the world.
    bool viewModel = false;
};

// A camera: the renderer draws through the active camera tagged "MainCamera".
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.05f;
    float farClip = 500.0f;
    Color skyTop = Color::hex(0x5d8fc9);
    Color skyHorizon = Color::hex(0xc8d8e4);
    Color fogColor = Color::hex(0xc8d8e4);
    float fogStart = 40.0f;
    float fogEnd = 160.0f;
    float aspect = 16.0f / 9.0f;  // set by the window every frame

    // The world ray through a viewport point (0,0 bottom left .. 1,1 top right).
    void viewportRay(Vec2 viewportPoint, Vec3& origin, Vec3& direction) const;
};

// The scene's sun and ambient light.
class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1.0f;
    Color ambient = Color::hex(0x6b7580);
    // The light shines along the object's forward axis.
};

}  // namespace sl
