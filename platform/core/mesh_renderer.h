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
    // The texture a textured renderer lays over the colour (the colour stays the base).
    enum class Surface {
        Plain,
        Concrete,
        Brick,
        Plaster,
        Dirt,
        Grass,
        Asphalt,
        Wood,
        Metal,
        Cloth,
        Skin
    };
    static constexpr int kSurfaceCount = 11;

    MeshRenderer() = default;
    MeshRenderer(Shape s, Color c, Material m = Material::Matte)
        : shape(s), color(c), material(m) {}

    Shape shape = Shape::Box;
    Color color = Color::white();
    Material material = Material::Matte;
    Surface surface = Surface::Plain;
    bool castShadows = true;
    // Drawn in the first-person view layer (the weapon in hand), over the world.
    bool viewModel = false;
};

}  // namespace sl
