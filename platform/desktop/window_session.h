#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/desktop/console_overlay.h"
#include "platform/desktop/hud_overlay.h"
#include "platform/desktop/input_router.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/desktop/screenshot.h"
#include "platform/desktop/sprite_textures.h"
#include "platform/desktop/ui_fonts.h"
#include "platform/desktop/ui_painter.h"
#include "platform/desktop/window_app.h"

namespace sl {
class Engine;
}

namespace sl::desktop {

class SdlAudioOutput;

// Frames per second over the last half second of drawn frames.
class FrameRate {
public:
    void add(float seconds);
    float fps() const { return fps_; }

private:
    double time_ = 0;
    int frames_ = 0;
    float fps_ = 0;
};

// One open game window and everything that lives as long as it: the GL context, the world
// renderer, Dear ImGui for the widgets and the console, the input devices, the sound card and
// the rumble. The frame loop (runWindow, the benchmark) drives it one step at a time.
class WindowSession {
public:
    explicit WindowSession(const WindowOptions& options);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Opens the window for `engine`: its sound and haptics go to the window's devices, and the
    // session's work (events, input, drawing) acts on that engine. False with a readable
    // reason; whatever was opened is closed again.
    bool open(Engine& engine, std::string& error);

    // Reads the window's events into the frame's input. False once the window is closed.
    bool pollEvents(Engine& engine);
    // While minimised (or sent to the background) the game does not run: this waits for the
    // next event instead of spinning.
    bool suspended() const { return suspended_; }
    void waitWhileSuspended();
    // After the events: held keys, sticks and drags into Input for a frame of `dt` seconds.
    void finishInput(float dt);
    // Draws the world, the HUD, the widgets and the console into the back buffer.
    void draw(Engine& engine);
    void present();
    Picture capture() const;

    Vec2 drawableSize() const;
    bool consoleOpen() const { return console_.open(); }
    ConsoleOverlay& console() { return console_; }
    const SceneRenderer& renderer() const { return renderer_; }
    void releaseMouse();

private:
    void windowEvent(const SDL_WindowEvent& e);
    void goToBackground();
    void comeBack();
    InputRouter::Frame routerFrame(Engine& engine) const;
    void syncMouseCapture();
    void applyVideoSettings();
    void paintLookHint(ImDrawList& list, Vec2 screen) const;
    void paintFps(ImDrawList& list, Vec2 screen) const;
    void reportGlErrors();
    void chooseQuality(bool worldDrawn);
    void close();

    WindowOptions options_;
    Engine* engine_ = nullptr;  // may be gone before the window closes
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoInit_ = false;
    bool imguiContext_ = false;
    bool imguiSdl_ = false;
    bool imguiGl_ = false;
    bool suspended_ = false;
    bool audioPausedByUs_ = false;
    bool captured_ = false;
    bool quit_ = false;
    bool haptics_ = false;
    int glErrorReports_ = 0;

    SceneRenderer renderer_;
    UiFonts fonts_;
    SpriteTextures textures_;
    UiPainter painter_{fonts_, textures_};
    HudOverlay hud_{painter_};
    InputRouter input_;
    ConsoleOverlay console_;
    std::shared_ptr<SdlAudioOutput> audio_;
    bool touchControlsShown_ = false;
    std::uint64_t videoRevision_ = 0;  // the settings revision the window last applied
    FrameRate frameRate_;
    QualityPicker picker_;
    Uint64 lastDraw_ = 0;
};

}  // namespace sl::desktop
