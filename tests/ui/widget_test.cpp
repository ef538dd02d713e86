#include "platform/ui/widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace sl {
namespace {

using Rect = Widget::Rect;

// A HUD laid out for 1280x720: a panel filling the screen but for a 20-pixel margin, a bar
// along its top edge, and an icon at the bar's right end.
struct Hud {
    Engine engine;
    Widget* panel;
    Widget* bar;
    Widget* icon;

    Hud() {
        SceneObject& root = engine.createObject("Canvas");
        root.addComponent<Canvas>();
        SceneObject& p = root.createChild("Panel");
        panel = &p.addComponent<Widget>();
        panel->setAnchors({0, 0}, {1, 1}, {20, 20}, {-20, -20});
        SceneObject& b = p.createChild("Bar");
        bar = &b.addComponent<Widget>();
        bar->setAnchors({0, 1}, {1, 1}, {10, -60}, {-10, -10});
        SceneObject& i = b.createChild("Icon");
        icon = &i.addComponent<Image>();
        icon->place({1, 0.5f}, {-30, 0}, {40, 40});
    }
};

struct RectCase {
    const char* what;
    Vec2 screen;
    Rect panel, bar, icon;
};

void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.what;
}

class WidgetRects : public ::testing::TestWithParam<RectCase> {};

TEST_P(WidgetRects, FollowNestedAnchorsAndTheCanvasScale) {
    Hud hud;
    const RectCase& c = GetParam();
    EXPECT_EQ(hud.panel->screenRect(c.screen), c.panel);
    EXPECT_EQ(hud.bar->screenRect(c.screen), c.bar);
    EXPECT_EQ(hud.icon->screenRect(c.screen), c.icon);
}

INSTANTIATE_TEST_SUITE_P(
    TwoScreens, WidgetRects,
    ::testing::Values(
        // The reference size: offsets are pixels.
        RectCase{"reference",
                 {1280, 720},
                 {20, 20, 1240, 680},
                 {30, 640, 1220, 50},
                 {1200, 645, 40, 40}},
        // A wider phone at 1.5x: anchors stretch with the screen, offsets grow by 1.5.
        RectCase{"wide_phone",
                 {2400, 1080},
                 {30, 30, 2340, 1020},
                 {45, 960, 2310, 75},
                 {2280, 967.5f, 60, 60}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(WidgetRects, TransformScaleGrowsTheBoxAndItsChildrenAboutTheCentre) {
    Hud hud;
    hud.bar->transform().setLocalScale({2, 1, 1});
    Vec2 screen{1280, 720};
    EXPECT_EQ(hud.bar->screenRect(screen), (Rect{-580, 640, 2440, 50}));
    // The icon's offset from the bar's right edge doubles along with the bar.
    EXPECT_EQ(hud.icon->screenRect(screen), (Rect{1760, 645, 80, 40}));
}

TEST(WidgetRects, WidgetsOnOneObjectShareTheFirstOnesRectangle) {
    Hud hud;
    Widget& second = hud.icon->object().addComponent<Widget>();  // left at its defaults
    Vec2 screen{2400, 1080};
    EXPECT_EQ(second.screenRect(screen), hud.icon->screenRect(screen));
    // The one-walk layout the desktop draws from agrees with the single queries.
    auto placed = hud.icon->canvas()->layout(screen);
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed[1].rect, hud.bar->screenRect(screen));
    EXPECT_EQ(placed[3].widget, &second);
    EXPECT_EQ(placed[3].rect, hud.icon->screenRect(screen));
}

TEST(ImageFill, DrawnFillIsClampedAndNanDrawsEmpty) {
    struct Case {
        float amount, drawn;
    };
    const Case cases[] = {
        {-1, 0}, {0.5f, 0.5f}, {2, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        Image image;
        image.fillAmount = c.amount;
        EXPECT_EQ(image.drawnFill(), c.drawn) << "fillAmount " << c.amount;
    }
}

}  // namespace
}  // namespace sl
