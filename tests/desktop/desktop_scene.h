#pragma once

#include <string>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/light.h"
#include "platform/core/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sl::test {

// A small range to look at: a floor, crates and a wall, a soldier-sized capsule, the sun, a
// camera behind it all looking on, and a HUD canvas with a panel, a label and a button.
struct DesktopScene {
    static constexpr unsigned kCrate = 0xc03030;       // the big crate in the middle of the view
    static constexpr Color kPanel{1, 0, 1, 1};         // the HUD panel at the bottom left
    static constexpr Color kButton{0.1f, 0.3f, 1, 1};  // the button at the bottom right

    SceneObject* camera = nullptr;
    SceneObject* crate = nullptr;
    Image* panel = nullptr;
    Button* button = nullptr;
    Canvas* canvas = nullptr;

    static SceneObject& primitive(Engine& e, const std::string& name, MeshRenderer::Shape shape,
                                  Color colour, Vec3 position, Vec3 size) {
        SceneObject& o = e.createObject(name);
        o.transform().setPosition(position);
        o.transform().setLocalScale(size);
        o.addComponent<MeshRenderer>(shape, colour);
        return o;
    }

    explicit DesktopScene(Engine& e) {
        SceneObject& cam = e.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 2, -8});
        cam.transform().setRotation(Quat::euler(8, 0, 0));
        cam.addComponent<Camera>();
        camera = &cam;

        SceneObject& sun = e.createObject("Sun");
        sun.transform().setRotation(Quat::euler(50, 30, 0));
        sun.addComponent<Light>();

        primitive(e, "Floor", MeshRenderer::Shape::Box, Color::hex(0x6b6b5b), {0, -0.1f, 10},
                  {60, 0.2f, 60});
        crate = &primitive(e, "Crate", MeshRenderer::Shape::Box, Color::hex(kCrate), {0, 1, 0},
                           {2, 2, 2});
        primitive(e, "Wall", MeshRenderer::Shape::Box, Color::hex(0x8a8d91), {-6, 1.5f, 8},
                  {6, 3, 0.5f});
        primitive(e, "Sandbags", MeshRenderer::Shape::Cylinder, Color::hex(0xa0845c), {5, 0.4f, 4},
                  {3, 0.8f, 1});
        primitive(e, "Soldier", MeshRenderer::Shape::Capsule, Color::hex(0x556b2f), {3, 1, 2},
                  {0.6f, 1, 0.6f});
        primitive(e, "Helmet", MeshRenderer::Shape::Sphere, Color::hex(0x2f3a2f), {3, 2.05f, 2},
                  {0.45f, 0.3f, 0.45f});

        SceneObject& hud = e.createObject("HUD");
        canvas = &hud.addComponent<Canvas>();
        SceneObject& p = e.createObject("Panel", &hud);
        panel = &p.addComponent<Image>();
        panel->color = kPanel;
        panel->place({0, 0}, {160, 90}, {240, 120});
        SceneObject& label = e.createObject("Label", &hud);
        auto& text = label.addComponent<Text>();
        text.text = "SIEGELINE";
        text.fontSize = 40;
        text.bold = true;
        text.place({0.5f, 1}, {0, -60}, {600, 80});
        SceneObject& b = e.createObject("Button", &hud);
        auto& look = b.addComponent<Image>();
        look.color = kButton;
        button = &b.addComponent<Button>();
        b.getComponent<Image>()->place({1, 0}, {-160, 90}, {200, 100});
    }
};

}  // namespace sl::test
