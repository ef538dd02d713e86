#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/widget_input.h"

namespace {

// A gameplay HUD's worth of widgets: 8 panels of an image, a label and four buttons.
void buildHud(sl::Engine& engine) {
    sl::SceneObject& root = engine.createObject("Hud");
    root.addComponent<sl::Canvas>();
    for (int p = 0; p < 8; ++p) {
        sl::SceneObject& panel = root.createChild("Panel");
        panel.addComponent<sl::Image>().place({0, 0}, {80.0f + p * 150, 360}, {140, 600});
        for (int b = 0; b < 4; ++b) {
            sl::SceneObject& button = panel.createChild("Button");
            button.addComponent<sl::Button>().place({0.5f, 0}, {0, 60.0f + b * 140}, {120, 100});
            button.createChild("Label").addComponent<sl::Text>().stretch();
        }
    }
}

// What a touch costs: the widget input finds the topmost button under the finger.
void ButtonAtOnAHudOf72Widgets(benchmark::State& state) {
    sl::Engine engine;
    buildHud(engine);
    auto& input = engine.service<sl::WidgetInput>();
    input.setScreenSize({2400, 1080});
    sl::Vec2 points[] = {{100, 100}, {1200, 540}, {2300, 1000}, {700, 300}};
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(input.buttonAt(points[i++ & 3]));
}
BENCHMARK(ButtonAtOnAHudOf72Widgets);

// What the desktop pays each frame to lay out every widget for drawing.
void LayOutAHudOf72Widgets(benchmark::State& state) {
    sl::Engine engine;
    buildHud(engine);
    for (auto _ : state) {
        for (sl::Canvas* c : sl::Canvas::inDrawOrder(engine))
            benchmark::DoNotOptimize(c->layout({2400, 1080}));
    }
}
BENCHMARK(LayOutAHudOf72Widgets);

}  // namespace

BENCHMARK_MAIN();
