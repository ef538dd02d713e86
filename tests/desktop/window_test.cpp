// Opens a real window (run under xvfb-run by CTest) and looks at what it drew.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/enemies.h"
#include "platform/core/application.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/light.h"
#include "platform/core/log.h"
#include "platform/desktop/view_math.h"
#include "platform/desktop/window_app.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/hud/damage_indicator.h"
#include "platform/kit/hud/world_marker.h"
#include "platform/kit/weapons/effects.h"
#include "platform/media/animator.h"
#include "platform/media/input.h"
#include "platform/ui/button.h"
#include "tests/desktop/desktop_scene.h"
#include "tests/support/temp_dir.h"

namespace sl::test {
namespace {

// The look tests' pictures stay behind under the test folder, for looking at by eye.
std::filesystem::path lookPictures() {
    const std::filesystem::path dir = testRoot() / "desktop-look";
    std::filesystem::create_directories(dir);
    return dir;
}

using desktop::WindowOptions;

struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
};

Png load(const std::filesystem::path& path) {
    Png p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
    if (data) {
        p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
        stbi_image_free(data);
    }
    return p;
}

// Records the movement input the game saw on each frame tick.
class MoveRecorder : public Component {
public:
    std::vector<Vec2> moves;

protected:
    void frameTick() override { moves.push_back(Input::actions().move); }
};

class QuitOnFrame : public Component {
public:
    int frame = 0, quitAt = 2, code = 7;

protected:
    void frameTick() override {
        if (++frame == quitAt) Application::quit(code);
    }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!desktop::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
        Application::resetQuit();
    }
    void TearDown() override { Application::resetQuit(); }

    Engine engine;
};

TEST_F(WindowTest, ScreenshotShowsSkyWorldAndWidgets) {
    DesktopScene scene(engine);
    // The kit's pieces drawn from its state: a fireball, a marker over the soldier and a
    // damage arrow from an attacker standing to the camera's left.
    Effects::Effect blast;
    blast.kind = Effects::Kind::Explosion;
    blast.start = {-3, 1.5f, 3};
    blast.size = 1.2f;
    blast.colour = Color(1, 0.55f, 0.1f, 1);
    blast.lifetime = 10;
    engine.service<Effects>().add(blast);
    auto& marker = engine.find("/Soldier")->addComponent<WorldMarker>();
    marker.colour = Color(1, 0.9f, 0, 1);
    auto& arrows = scene.canvas->object().addComponent<DamageIndicator>();
    SceneObject& attacker = engine.createObject("Attacker");
    attacker.transform().setPosition({-20, 1, -8});
    arrows.request(attacker, Color(0, 1, 0, 1));

    const TempDir dir("desktop");
    const auto path = dir / "scene.png";
    WindowOptions options;
    options.screenshot = path.string();
    options.frames = 3;
    int frames = 0;
    ASSERT_EQ(desktop::runWindow(engine, options, [&] { ++frames; }), 0);
    EXPECT_EQ(frames, 3);

    const Png png = load(path);
    ASSERT_EQ(png.width, 1280);
    ASSERT_EQ(png.height, 720);

    std::set<int> colours;
    for (int y = 0; y < png.height; y += 4) {
        for (int x = 0; x < png.width; x += 4) {
            const unsigned char* c = png.at(x, y);
            colours.insert((c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4));
        }
    }
    EXPECT_GE(colours.size(), 12u) << "a lit scene has many shades";

    // The sky: the top row is bluer than the haze near the horizon, as the camera's gradient
    // runs from skyTop overhead to skyHorizon.
    const unsigned char* top = png.at(640, 2);
    const Camera& camera = *scene.camera->getComponent<Camera>();
    EXPECT_GT(top[2], top[0] + 30) << "the top of the picture is sky blue";
    EXPECT_LT(std::abs(top[2] - camera.skyTop.b * 255.0f), 60.0f);
    EXPECT_LT(top[0], camera.skyHorizon.r * 255.0f - 30.0f)
        << "darker blue above than at the horizon";

    // The big red crate where the camera projects its centre (y flipped: rows from the top).
    const auto v = desktop::makeView(camera, 1280.0f / 720.0f);
    const auto p = desktop::project(v, scene.crate->transform().position());
    ASSERT_TRUE(p.inFront);
    const unsigned char* crate =
        png.at(static_cast<int>(p.viewport.x * 1280), static_cast<int>((1 - p.viewport.y) * 720));
    EXPECT_GT(crate[0], crate[1] + 50) << "red crate";
    EXPECT_GT(crate[0], crate[2] + 50) << "red crate";

    const auto fire = desktop::project(v, blast.start);
    const unsigned char* f = png.at(static_cast<int>(fire.viewport.x * 1280),
                                    static_cast<int>((1 - fire.viewport.y) * 720));
    EXPECT_GT(f[0], 220) << "the fireball glows";
    EXPECT_GT(f[1], 120);
    const auto over = desktop::project(v, marker.transform().position() + marker.offset);
    const unsigned char* mk = png.at(static_cast<int>(over.viewport.x * 1280),
                                     static_cast<int>((1 - over.viewport.y) * 720) - 6);
    EXPECT_GT(mk[0], 200) << "the marker floats over the soldier's head";
    EXPECT_GT(mk[1], 180);
    EXPECT_LT(mk[2], 80);
    // Straight to the camera's left: the arrow's arc is left of the crosshair.
    const unsigned char* arc = png.at(640 - 110, 360);
    EXPECT_LT(arc[0], 60);
    EXPECT_GT(arc[1], 200) << "the damage arrow points at the attacker";

    // The HUD: the magenta panel's centre, the blue button's centre.
    const Widget::Rect panel = scene.panel->screenRect({1280, 720});
    const unsigned char* m =
        png.at(static_cast<int>(panel.centre().x), 720 - 1 - static_cast<int>(panel.centre().y));
    EXPECT_GT(m[0], 220);
    EXPECT_LT(m[1], 40);
    EXPECT_GT(m[2], 220);
    const Widget::Rect button = scene.button->screenRect({1280, 720});
    const unsigned char* b =
        png.at(static_cast<int>(button.centre().x), 720 - 1 - static_cast<int>(button.centre().y));
    EXPECT_GT(b[2], 200);
    EXPECT_LT(b[0], 60);
}

TEST_F(WindowTest, StopsAfterTheFramesOrWhenTheGameQuits) {
    struct Case {
        std::int64_t frames;
        int quitAt;
        int expectedCode, expectedFrames;
    };
    for (const Case& c : {Case{4, 100, 0, 4}, Case{-1, 2, 7, 2}}) {
        Engine e;
        Application::resetQuit();
        auto& quitter = e.createObject("Quitter").addComponent<QuitOnFrame>();
        quitter.quitAt = c.quitAt;
        WindowOptions options;
        options.frames = c.frames;
        int frames = 0;
        EXPECT_EQ(desktop::runWindow(e, options, [&] { ++frames; }), c.expectedCode);
        EXPECT_EQ(frames, c.expectedFrames);
    }
}

// Events pushed into SDL's queue travel the same path as real ones.
void push(SDL_Event e) {
    SDL_PushEvent(&e);
}

SDL_Event keyEvent(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event mouseButton(Vec2 window, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(window.x);
    e.button.y = static_cast<int>(window.y);
    return e;
}

TEST_F(WindowTest, KeysAndClicksReachTheGameAndTheConsoleSwallowsThem) {
    DesktopScene scene(engine);
    auto& recorder = engine.createObject("Recorder").addComponent<MoveRecorder>();
    int clicks = 0;
    scene.button->onClick.add(recorder, [&] { ++clicks; });
    const Vec2 centre = scene.button->screenRect({1280, 720}).centre();
    const Vec2 windowPoint{centre.x, 720 - centre.y};

    std::vector<std::string> consoleLines;
    WindowOptions options;
    options.frames = 6;
    options.console = [&](const std::string& line) {
        consoleLines.push_back(line);
        return std::string("ok");
    };
    int frame = 0;
    // Events pushed after frame n are read at the start of frame n + 1.
    auto script = [&] {
        switch (++frame) {
            case 1:
                push(keyEvent(SDL_SCANCODE_W, true));
                push(mouseButton(windowPoint, true));
                push(mouseButton(windowPoint, false));
                break;
            case 2:
                push(keyEvent(SDL_SCANCODE_W, false));
                break;
            case 3:
                push(keyEvent(SDL_SCANCODE_GRAVE, true));
                push(keyEvent(SDL_SCANCODE_W, true));
                break;
            default:
                break;
        }
    };
    ASSERT_EQ(desktop::runWindow(engine, options, script), 0);
    ASSERT_EQ(recorder.moves.size(), 6u);
    EXPECT_EQ(recorder.moves[0].y, 0);
    EXPECT_EQ(recorder.moves[1].y, 1) << "W walks forward";
    EXPECT_EQ(recorder.moves[2].y, 0) << "and stops when let go";
    EXPECT_EQ(recorder.moves[3].y, 0) << "with the console open the game hears nothing";
    EXPECT_EQ(clicks, 1) << "a click on the button presses it";
}

// Brightness of a picture's pixel where a world point lands.
int brightnessAt(const Png& png, const desktop::CameraView& view, Vec3 world) {
    const auto p = desktop::project(view, world);
    const unsigned char* c = png.at(static_cast<int>(p.viewport.x * png.width),
                                    static_cast<int>((1 - p.viewport.y) * png.height));
    return c[0] + c[1] + c[2];
}

// A crate in the sun on open ground, the camera looking at it across the light: with shadows
// the ground on the crate's far side from the sun is darker than the ground on its near side;
// the flat look shades both alike.
TEST_F(WindowTest, TheSunsShadowDarkensTheGroundBesideACrate) {
    struct Case {
        desktop::Quality quality;
        bool shadowed;
    };
    for (const Case c : {Case{desktop::Quality::Low, false}, Case{desktop::Quality::Medium, true},
                         Case{desktop::Quality::High, true}}) {
        Engine e;
        SceneObject& cam = e.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 4, -9});
        cam.transform().setRotation(Quat::euler(22, 0, 0));
        cam.addComponent<Camera>();
        SceneObject& sun = e.createObject("Sun");
        // Travelling towards -X and down: the shadow falls to the crate's left.
        sun.transform().setRotation(Quat::euler(40, -90, 0));
        sun.addComponent<Light>();
        DesktopScene::primitive(e, "Floor", MeshRenderer::Shape::Box, Color::hex(0x8a8a7a),
                                {0, -0.1f, 0}, {60, 0.2f, 60});
        DesktopScene::primitive(e, "Crate", MeshRenderer::Shape::Box, Color::hex(0x9c6b3c),
                                {0, 0.75f, 0}, {1.5f, 1.5f, 1.5f});

        const auto path = lookPictures() / "shadow.png";
        std::filesystem::remove(path);
        WindowOptions options;
        options.screenshot = path.string();
        options.frames = 3;
        options.quality = c.quality;
        ASSERT_EQ(desktop::runWindow(e, options, {}), 0);
        const Png png = load(path);
        ASSERT_EQ(png.width, 1280);
        const auto view = desktop::makeView(*cam.getComponent<Camera>(), 1280.0f / 720.0f);
        const int shade = brightnessAt(png, view, {-1.4f, 0.0f, 0});
        const int lit = brightnessAt(png, view, {1.4f, 0.0f, 0});
        const int open = brightnessAt(png, view, {-4.5f, 0.0f, 0});
        if (c.shadowed) {
            EXPECT_LT(shade, lit * 3 / 4) << desktop::qualityName(c.quality);
            // Past the shadow's end the ground is lit again: the shadow is the crate's.
            EXPECT_GT(open, shade + 40) << desktop::qualityName(c.quality);
        } else {
            EXPECT_NEAR(shade, lit, 30) << desktop::qualityName(c.quality);
        }
    }
}

// Walks its object along +Z at a steady pace.
class Walk : public Component {
public:
    float speed = 1.8f;

protected:
    void frameTick() override {
        transform().setPosition(transform().position() +
                                Vec3{0, 0, speed * engine().clock().deltaTime});
    }
};

// A soldier from the game's templates walking across the view: half a stride apart, the
// picture of its legs is not the same.
TEST_F(WindowTest, AWalkingSoldiersLimbsChangeFromFrameToFrame) {
    auto shoot = [&](int frames, const char* name) {
        Engine e;
        SceneObject& cam = e.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({3.5f, 1.0f, 1.0f});
        cam.transform().setRotation(Quat::euler(0, -90, 0));
        cam.addComponent<Camera>();
        e.createObject("Sun").addComponent<Light>().object().transform().setRotation(
            Quat::euler(50, 30, 0));
        DesktopScene::primitive(e, "Floor", MeshRenderer::Shape::Box, Color::hex(0x8a8a7a),
                                {0, -0.1f, 0}, {60, 0.2f, 60});
        SceneObject& soldier = e.instantiate(content::enemyTemplate(content::EnemyKind::Rifleman),
                                             {0, 0, -0.9f}, Quat::identity());
        soldier.getComponent<EnemyAI>()->setEnabled(false);
        soldier.find("Model")->getComponent<Animator>()->setInteger("AnimState",
                                                                    EnemyAI::kAnimWalk);
        soldier.addComponent<Walk>();
        const auto path = lookPictures() / name;
        std::filesystem::remove(path);
        WindowOptions options;
        options.screenshot = path.string();
        options.frames = frames;
        options.quality = desktop::Quality::Medium;
        EXPECT_EQ(desktop::runWindow(e, options, {}), 0);
        return load(path);
    };
    // A stride takes under a second at a walk: a quarter of a second apart the legs have
    // swapped over.
    const Png a = shoot(60, "walk_a.png"), b = shoot(75, "walk_b.png");
    ASSERT_EQ(a.width, 1280);
    ASSERT_EQ(b.width, 1280);
    // The legs: the lower middle of the picture, where the soldier walks through.
    int differing = 0, soldierPixels = 0;
    for (int y = 380; y < 700; y += 2) {
        for (int x = 440; x < 840; x += 2) {
            const unsigned char *p = a.at(x, y), *q = b.at(x, y);
            const int d = std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
            differing += d > 60;
            soldierPixels += std::abs(p[0] - 0x8a) + std::abs(p[1] - 0x8a) > 80;
        }
    }
    EXPECT_GT(soldierPixels, 400) << "the soldier is in the picture";
    EXPECT_GT(differing, 300) << "the limbs moved between the two frames";
}

// A round into a wall: its spark is gone a moment later, the hole stays.
TEST_F(WindowTest, AHitLeavesAMarkAfterItsSparkIsGone) {
    Engine e;
    SceneObject& cam = e.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 1.5f, -3});
    cam.addComponent<Camera>();
    e.createObject("Sun").addComponent<Light>().object().transform().setRotation(
        Quat::euler(50, 30, 0));
    DesktopScene::primitive(e, "Wall", MeshRenderer::Shape::Box, Color::hex(0xb0b0a8), {0, 1.5f, 1},
                            {8, 3, 0.4f});
    Effects::Effect hit;
    hit.kind = Effects::Kind::Impact;
    hit.start = {0, 1.5f, 0.8f};
    hit.end = {0, 0, -1};
    hit.size = 0.05f;
    hit.colour = Color(1, 0.9f, 0.4f, 1);
    hit.lifetime = 0.05f;
    e.service<Effects>().add(hit);
    const auto path = lookPictures() / "hit.png";
    std::filesystem::remove(path);
    WindowOptions options;
    options.screenshot = path.string();
    options.frames = 40;
    options.quality = desktop::Quality::Medium;
    ASSERT_EQ(desktop::runWindow(e, options, {}), 0);
    const Png png = load(path);
    ASSERT_EQ(png.width, 1280);
    EXPECT_EQ(e.service<Effects>().count(Effects::Kind::Impact), 0u) << "the spark is over";
    const auto view = desktop::makeView(*cam.getComponent<Camera>(), 1280.0f / 720.0f);
    const int hole = brightnessAt(png, view, hit.start);
    const int wall = brightnessAt(png, view, hit.start + Vec3{0.5f, 0, 0});
    EXPECT_LT(hole, wall / 2) << "a dark hole in the wall";
}

}  // namespace
}  // namespace sl::test
