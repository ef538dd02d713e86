/*
 * Sets up three separate root objects: a camera with a sky gradient, the analytics manager and the
 * splash canvas. They are not wired to each other here, and the builder keeps no reference to
 * them. The manager has an object of its own because it outlives the scene, while the splash and
 * camera belong to it.
 */
#include "content/scenes/start_scene.h"

#include "_Scripts/FireBase_Manager.h"
#include "_Scripts/LoadMenu.h"
#include "content/palette.h"
#include "content/widgets.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace sl::content {

void buildStartScene(Scene& scene) {
    namespace a = ui::anchor;
    SceneObject& camera = scene.createObject("Main Camera");
    camera.setTag("MainCamera");
    Camera& view = camera.addComponent<Camera>();
    view.skyTop = Color::hex(0x1b2230);
    view.skyHorizon = Color::hex(0x6a4a3a);

    // Survives every scene change; later start scenes bring a manager that stays ordinary.
    scene.createObject("FireBase").addComponent<game::FireBase_Manager>();

    SceneObject& splash = scene.createObject("Splash");
    splash.addComponent<Canvas>();
    splash.addComponent<game::LoadMenu>();
    Image& back = ui::backdrop(splash, "Backdrop", Color::white());
    // The gradient replaces the plain backdrop image; its first colour is the same as the camera's
    // skyTop.
    back.sprite = makeGradientSprite("splash", Color::hex(0x1b2230), Color::hex(0x5a3b2a));
    Text& title = ui::label(splash, "Title", "SIEGELINE", a::kCentre, {0, 70}, {900, 140}, 110);
    title.bold = true;
    ui::label(splash, "Subtitle", "TEN MISSIONS BEHIND THE LINE", a::kCentre, {0, -20}, {900, 50},
              30, Text::Align::Center, Color::hex(palette::kObjective));
    ui::label(splash, "Hint", "LOADING...", a::kBottom, {0, 60}, {400, 40}, 24, Text::Align::Center,
              Color(1, 1, 1, 0.7f));
}

}  // namespace sl::content
