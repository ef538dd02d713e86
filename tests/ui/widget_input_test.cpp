#include "platform/ui/widget_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sl {
namespace {

// Two canvases at 1280x720. The overlay canvas is made first but sorts above the HUD.
class Pointer : public ::testing::Test {
protected:
    Pointer() : input(engine.service<WidgetInput>()) {
        input.setScreenSize({1280, 720});
        SceneObject& overlay = engine.createObject("Overlay");
        overlay.addComponent<Canvas>().sortOrder = 5;
        pause = button(overlay, "Pause", {600, 300}, {100, 100});

        SceneObject& hud = engine.createObject("Hud");
        hud.addComponent<Canvas>();
        fire = button(hud, "Fire", {200, 200}, {200, 200});
        // A later sibling overlapping Fire's right half: it is drawn over Fire.
        reload = button(hud, "Reload", {300, 200}, {100, 100});
        // A panel that catches the pointer, covering Pause's place on the HUD.
        panel = &hud.createChild("Panel").addComponent<Image>();
        panel->place({0, 0}, {640, 340}, {200, 200});
        SceneObject& label = reload->object().createChild("Label");
        label.addComponent<Text>().stretch();
        volume = &hud.createChild("Volume").addComponent<Slider>();
        volume->place({0, 0}, {1000, 100}, {200, 20});
    }

    Button* button(SceneObject& canvas, const char* name, Vec2 centre, Vec2 size) {
        Button& b = canvas.createChild(name).addComponent<Button>();
        b.place({0, 0}, centre, size);
        b.onClick.add(b, [this, name] { clicks.push_back(name); });
        return &b;
    }

    void tap(Vec2 at) {
        input.pointerDown(at);
        input.pointerUp(at);
    }

    Engine engine;
    WidgetInput& input;
    Button* pause;
    Button* fire;
    Button* reload;
    Image* panel;
    Slider* volume;
    std::vector<std::string> clicks;
};

TEST_F(Pointer, TheTopmostShownWidgetTakesThePress) {
    EXPECT_EQ(input.buttonAt({150, 200}), fire);
    EXPECT_EQ(input.buttonAt({280, 200}), reload);   // over Fire, later sibling
    EXPECT_EQ(input.buttonAt({600, 300}), pause);    // higher sortOrder, made earlier
    EXPECT_EQ(input.buttonAt({700, 380}), nullptr);  // the panel catches it
    EXPECT_EQ(input.buttonAt({900, 600}), nullptr);

    reload->object().setActive(false);
    EXPECT_EQ(input.buttonAt({280, 200}), fire);
    pause->object().parent()->setActive(false);
    EXPECT_EQ(input.widgetAt({600, 300}), panel);

    tap({280, 200});
    tap({150, 200});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Fire", "Fire"}));
}

TEST_F(Pointer, APressOnALabelReachesItsButton) {
    tap({330, 220});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Reload"}));
}

TEST_F(Pointer, DraggingOffAButtonCancelsItsClick) {
    int downs = 0, ups = 0;
    fire->onPointerDown.add([&] { ++downs; });
    fire->onPointerUp.add([&] { ++ups; });

    input.pointerDown({150, 200});
    EXPECT_EQ(fire->state(), Button::State::Pressed);
    input.pointerMove({150, 500});
    EXPECT_EQ(fire->state(), Button::State::Normal);
    input.pointerUp({150, 500});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);  // the release still reaches the held button

    // Dragging off and back on again still clicks; so does a second finger on its own.
    input.pointerDown({150, 200});
    input.pointerMove({150, 500});
    input.pointerMove({160, 210});
    input.pointerDown({600, 300}, 1);
    input.pointerUp({600, 300}, 1);
    input.pointerUp({160, 210});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Pause", "Fire"}));
}

TEST_F(Pointer, ANonInteractableButtonBlocksButIgnoresThePress) {
    reload->interactable = false;
    tap({320, 200});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Pointer, DraggingASliderSetsItsValue) {
    std::vector<float> heard;
    volume->onValueChanged.add([&](float v) { heard.push_back(v); });
    input.pointerDown({950, 100});   // a quarter along the track
    input.pointerMove({1050, 130});  // three quarters, a little above it: still dragging
    input.pointerMove({2000, 100});  // past the end
    input.pointerUp({2000, 100});
    input.pointerMove({900, 100});  // released: no change
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.75f, 1.0f}));
}

}  // namespace
}  // namespace sl
