/*
 * Runs one SDL window with an OpenGL context, turning its events into engine input and the
 * engine's state into a picture. open() starts each layer on top of the one before, and close()
 * takes down as much as was reached, told by the handles and flags left set. A frame passes
 * through pollEvents(), finishInput(), draw() and present(), and the touch state settled while
 * polling is what draw() later shows. Opening, polling, finishing input and drawing each make the
 * engine current while they run.
 */
#include "platform/desktop/window_session.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/desktop/gamepad_rumble.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/kit/kit_scene.h"
#include "platform/media/audio.h"
#include "platform/media/haptics.h"
#include "platform/media/input.h"
#include "platform/media/settings.h"
#include "platform/store/store.h"
#include "platform/ui/text.h"
#include "platform/ui/widget_input.h"

namespace sl::desktop {
namespace {

constexpr int kMaxGlReports = 5;

// Out-of-range sizes are replaced, not clamped: a width of 32 becomes 1280, not 64. Each side is
// judged alone, so 0 x 900 opens as 1280 x 900.
int sane(int size, int fallback) {
    return size >= 64 && size <= 16384 ? size : fallback;
}

}  // namespace

WindowSession::WindowSession(const WindowOptions& options)
    : options_(options), console_(options.console) {}

WindowSession::~WindowSession() {
    close();
}

bool WindowSession::open(Engine& engine, std::string& error) {
    engine_ = &engine;
    Engine::CurrentScope scope(engine);
    // A finger is a finger: SDL must not also report it as a mouse click, nor the mouse as a
    // finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // Set as soon as video is up, so that close() shuts SDL down on each failure below.
    videoInit_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::warning(std::string("gamepads unavailable: ") + SDL_GetError());

    // SDL chooses the window's pixel format from these attributes, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    // Either source can ask for fullscreen; leaving the option off does not override the stored
    // setting.
    if (options_.fullscreen || Settings::get().fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Siegeline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               sane(options_.width, 1280), sane(options_.height, 720), flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Xvfb's GLX refuses a swap interval, which is fine.
    SDL_GL_SetSwapInterval(Settings::get().vsync ? 1 : 0);
    // The window now matches this revision, so present() leaves it alone until the settings
    // change.
    videoRevision_ = Settings::revision();
    if (!loadGl(error)) {
        close();
        return false;
    }
    GLint major = 0, minor = 0;
    gl().GetIntegerv(GL_MAJOR_VERSION, &major);
    gl().GetIntegerv(GL_MINOR_VERSION, &minor);
    // Version 4.1 gives 41 and passes, 3.2 gives 32 and is refused. The zeros above make an
    // unanswered query count as too old.
    if (major * 10 + minor < 33) {
        error = "OpenGL " + std::to_string(major) + "." + std::to_string(minor) +
                " is too old (3.3 needed)";
        close();
        return false;
    }
    const char* renderer = reinterpret_cast<const char*>(gl().GetString(GL_RENDERER));
    Log::info(std::string("window: OpenGL ") + std::to_string(major) + "." + std::to_string(minor) +
              " on " + (renderer ? renderer : "an unknown renderer"));

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    imguiContext_ = true;
    ImGuiIO& io = ImGui::GetIO();
    // With null names Dear ImGui writes neither its settings file nor its log into the working
    // directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Keeps the SDL back end from showing, hiding or reshaping the cursor, which
    // syncMouseCapture() governs.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsDark();
    fonts_.load();
    imguiSdl_ = ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    // The two flags are kept apart: if only the OpenGL half fails, close() still shuts down the
    // SDL half.
    imguiGl_ = imguiSdl_ && ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!imguiGl_) {
        error = "cannot start Dear ImGui's SDL and OpenGL back ends";
        close();
        return false;
    }
    if (!renderer_.init(error)) {
        close();
        return false;
    }

    // A missing sound card does not stop the window from opening. The pointer is then dropped, so
    // close() will not clear a device that was never installed.
    audio_ = std::make_shared<SdlAudioOutput>(AudioService::of(engine).mixer());
    if (audio_->open()) {
        Audio::setDevice(audio_);
    } else {
        audio_.reset();
    }
    Haptics::setDevice(std::make_shared<GamepadRumble>(input_.gamepads()));
    // Set only once the rumble is installed, so an open() that failed earlier leaves the current
    // haptics device untouched.
    haptics_ = true;
    return true;
}

void WindowSession::close() {
    // The engine may be gone before the window: forget its widgets before letting go, and
    // hand its sound and haptics back only while it is there.
    input_.begin(InputRouter::Frame{});
    if (Engine::exists(engine_)) {
        Engine::CurrentScope scope(*engine_);
        if (haptics_) Haptics::setDevice(nullptr);
        if (audio_) {
            Audio::setDevice(nullptr);
            Audio::mixer().stopAll();
        }
        input_.releaseAll();
        Input::actions() = InputActions{};
    }
    engine_ = nullptr;
    haptics_ = false;
    // Closed explicitly because the device is shared: dropping this pointer alone need not destroy
    // it.
    if (audio_) {
        audio_->close();
        audio_.reset();
    }
    input_.gamepads()->closeAll();
    if (captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
    captured_ = false;
    // GL objects can be freed only while their context exists, so this comes before
    // SDL_GL_DeleteContext.
    if (context_) {
        textures_.release();
        renderer_.release();
    }
    // The back ends go before the ImGui context they are attached to, in the reverse of the order
    // they were started.
    if (imguiGl_) ImGui_ImplOpenGL3_Shutdown();
    if (imguiSdl_) ImGui_ImplSDL2_Shutdown();
    if (imguiContext_) ImGui::DestroyContext();
    imguiGl_ = imguiSdl_ = imguiContext_ = false;
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoInit_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // With nothing of SDL left in use, let it free its global state (its D-Bus link) too.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    videoInit_ = false;
}

// Size in pixels, not window points. Never below 1 x 1, even without a window, so callers can
// divide by it.
Vec2 WindowSession::drawableSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

InputRouter::Frame WindowSession::routerFrame(Engine& engine) const {
    InputRouter::Frame f;
    f.screen = drawableSize();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // SDL gives mouse positions in points while drawing is in pixels: a 1280-point window with a
    // 2560-pixel drawable gives 2. A zero-sized window keeps the frame's default.
    if (ww > 0 && wh > 0) f.pixelsPerPoint = {f.screen.x / ww, f.screen.y / wh};
    f.widgets = &engine.service<WidgetInput>();
    f.playing = !console_.open() && worldWantsMouse(engine);
    f.mouseAsFinger = options_.touch;
    f.touchControls = f.playing && (options_.touch || input_.touchInUse());
    return f;
}

bool WindowSession::pollEvents(Engine& engine) {
    Engine::CurrentScope scope(engine);
    // Taken once, before the first event: a console opened in the loop changes `playing` only next
    // frame, and the console checks below cover the rest of this one.
    const InputRouter::Frame frame = routerFrame(engine);
    touchControlsShown_ = frame.touchControls;
    frame.widgets->setScreenSize(frame.screen);
    Input::setScreenSize(frame.screen);
    input_.begin(frame);

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The key that opens the console must not also type itself into it.
        if (e.type == SDL_TEXTINPUT && std::strchr(e.text.text, '`')) continue;
        // Dear ImGui gets the event before the device filter below, so it is fed even when device
        // input is off.
        ImGui_ImplSDL2_ProcessEvent(&e);
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                // The queue is still drained after this; the caller learns of it from the return
                // value. Nothing resets quit_, so later polls report it too.
                quit_ = true;
                continue;
            case SDL_WINDOWEVENT:
                windowEvent(e.window);
                continue;
            case SDL_APP_WILLENTERBACKGROUND:
                goToBackground();
                suspended_ = true;
                continue;
            case SDL_APP_DIDENTERFOREGROUND:
                comeBack();
                continue;
            default:
                break;
        }
        // Window and application events are already handled above, so quitting and minimising work
        // without device input.
        if (!options_.deviceInput) continue;
        const bool keyDown = e.type == SDL_KEYDOWN && !e.key.repeat;
        if (keyDown && e.key.keysym.scancode == SDL_SCANCODE_F3 && !console_.open()) {
            Application::setFpsReadout(!Application::fpsReadout());
            continue;
        }
        // A scancode names the key's position, so it is the same key on any layout. Without a
        // console the key goes on to the game.
        if (keyDown && e.key.keysym.scancode == SDL_SCANCODE_GRAVE && console_.available()) {
            console_.toggle();
            if (console_.open()) {
                // While the console is open key releases do not reach the router, so a key held
                // now would stay held.
                input_.releaseAll();
                releaseMouse();
            }
            continue;
        }
        if (console_.open()) {
            if (keyDown && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) console_.close();
            // Pads may come and go while typing.
            if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED)
                input_.handle(e);
            continue;
        }
        input_.handle(e);
    }
    syncMouseCapture();
    return !quit_;
}

void WindowSession::windowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            goToBackground();
            suspended_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            // These events also reach a window that was never minimised; sound paused by a lost
            // focus then waits for FOCUS_GAINED.
            if (suspended_) comeBack();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Unlike minimising, this leaves suspended_ alone, so a visible window without focus
            // is not reported as suspended.
            goToBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!suspended_) comeBack();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        default:
            break;
    }
}

// What a phone does when the game leaves the screen: sound stops, progress is written, and
// nothing stays held down.
void WindowSession::goToBackground() {
    // Only a pause made here is undone by comeBack(); sound the game had paused itself stays
    // paused. When minimising follows a lost focus, the second call finds sound paused and leaves
    // the flag true.
    if (!Audio::paused()) {
        Audio::setPaused(true);
        audioPausedByUs_ = true;
    }
    Store::current().save();
    input_.releaseAll();
    releaseMouse();
}

void WindowSession::comeBack() {
    suspended_ = false;
    if (audioPausedByUs_) Audio::setPaused(false);
    audioPausedByUs_ = false;
}

void WindowSession::waitWhileSuspended() {
    // With a null event SDL leaves what arrived in the queue for pollEvents(). The 100 ms limit
    // hands control back to the caller even when nothing happens.
    SDL_WaitEventTimeout(nullptr, 100);
}

void WindowSession::releaseMouse() {
    // The release comes first because syncMouseCapture() acts on what the router wants at that
    // moment.
    input_.releaseAll();
    syncMouseCapture();
}

void WindowSession::syncMouseCapture() {
    const bool want = input_.mouseCaptured();
    if (want == captured_) return;
    // Relative mode can be refused (no pointer grab under some drivers): looking then still
    // works from the motion deltas, only the cursor stays visible.
    SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
    // Records what was asked for, not what SDL granted, so a refusal is not retried every frame.
    captured_ = want;
}

void WindowSession::finishInput(float dt) {
    if (!Engine::exists(engine_)) return;
    Engine::CurrentScope scope(*engine_);
    input_.finish(dt);
}

// The command line's quality wins; else the stored one (the settings may change it at any
// time); else the first run measures itself at medium and stores what it picks.
void WindowSession::chooseQuality(bool worldDrawn) {
    if (options_.quality) {
        renderer_.setQuality(*options_.quality);
        return;
    }
    Store& store = Store::current();
    if (store.hasKey(kQualityKey)) {
        // An index that names no quality falls back to medium.
        const auto stored = qualityFromIndex(store.getInt(kQualityKey));
        renderer_.setQuality(stored.value_or(Quality::Medium));
        return;
    }
    renderer_.setQuality(Quality::Medium);
    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds = lastDraw_ ? static_cast<double>(now - lastDraw_) /
                                           static_cast<double>(SDL_GetPerformanceFrequency())
                                     : 0.0;
    // Kept up in menus too, so the first world frame is timed from the frame before it. On the
    // very first call lastDraw_ is 0, which gives 0 seconds and no sample.
    lastDraw_ = now;
    // Only frames of a world count: a menu's cost says little about a fight's.
    if (!worldDrawn || seconds <= 0) return;
    if (const auto picked = picker_.frame(seconds)) {
        // From the next draw the stored key is found above, which applies the pick and ends the
        // measuring.
        store.setInt(kQualityKey, static_cast<int>(*picked));
        Log::info(std::string("quality: ") + qualityName(*picked) + " from the first frames");
    }
}

void WindowSession::draw(Engine& engine) {
    Engine::CurrentScope scope(engine);
    const Vec2 screen = drawableSize();
    chooseQuality(renderer_.hasCamera());
    renderer_.render(engine, static_cast<int>(screen.x), static_cast<int>(screen.y));
    if (renderer_.hasCamera())
        Audio::setListener(renderer_.view().position, renderer_.view().rotation);

    // Both back ends go first: ImGui::NewFrame() uses the display size and frame time they supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // This list lies behind all ImGui windows and paints in call order, so damage and the hit
    // marker cover the widgets, and the widgets cover the markers.
    ImDrawList& back = *ImGui::GetBackgroundDrawList();
    hud_.paintMarkers(engine, back, screen);
    painter_.paint(engine, back, screen);
    hud_.paintDamage(engine, back, screen);
    hud_.paintHitMarker(engine, back, screen);
    if (touchControlsShown_) hud_.paintTouch(input_.touch(), back, screen);
    if (input_.lookHint()) paintLookHint(back, screen);
    frameRate_.add(ImGui::GetIO().DeltaTime);
    if (Application::fpsReadout()) paintFps(back, screen);
    console_.draw(screen.x, screen.y);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    if (engine.clock().frameCount % 120 == 0) textures_.collect();
    reportGlErrors();
}

void WindowSession::paintLookHint(ImDrawList& list, Vec2 screen) const {
    // Sizes are laid out for a height of 720. At 1080 the unit is 1.5, so the box is 450 x 69
    // pixels and starts 105 below the centre.
    const float unit = screen.y / 720.0f;
    const ImVec2 min{screen.x * 0.5f - 150 * unit, screen.y * 0.5f + 70 * unit};
    const ImVec2 max{screen.x * 0.5f + 150 * unit, screen.y * 0.5f + 116 * unit};
    list.AddRectFilled(min, max, IM_COL32(0, 0, 0, 150), 8 * unit);
    painter_.text(list, "click to look", min, max, 26 * unit, true, Color(1, 1, 1, 0.95f),
                  static_cast<int>(Text::Align::Center));
}

void FrameRate::add(float seconds) {
    // Written this way round so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0)) return;
    time_ += seconds;
    ++frames_;
    // Half a second of frames per figure: steady enough to read, quick to follow a change;
    // the first figure comes sooner.
    if (time_ < (fps_ > 0 ? 0.5 : 0.1)) return;
    // Frames over total time, so long frames weigh fully: ten of 0.01 s and one of 0.4 s give 11 /
    // 0.5 = 22.
    fps_ = static_cast<float>(frames_ / time_);
    time_ = 0;
    frames_ = 0;
}

void WindowSession::paintFps(ImDrawList& list, Vec2 screen) const {
    const float unit = screen.y / 720.0f;
    const ImVec2 min{12 * unit, screen.y - 40 * unit}, max{230 * unit, screen.y - 8 * unit};
    list.AddRectFilled(min, max, IM_COL32(0, 0, 0, 160), 6 * unit);
    const float fps = frameRate_.fps();
    char line[64];
    // Before the first figure fps is 0 and the time shows as 0.0 instead of dividing by zero; 50
    // frames a second shows 20.0 ms.
    std::snprintf(line, sizeof line, "FPS %.0f  %.1f ms", fps, fps > 0 ? 1000.0f / fps : 0.0f);
    painter_.text(list, line, min, max, 20 * unit, true, Color(0.6f, 1, 0.6f, 1),
                  static_cast<int>(Text::Align::Center));
}

void WindowSession::reportGlErrors() {
    const std::string errors = glErrors();
    // Five reports go out plain; the sixth raises the count past the limit and carries the closing
    // note, and later ones stop here.
    if (errors.empty() || glErrorReports_ > kMaxGlReports) return;
    ++glErrorReports_;
    Log::error("OpenGL: " + errors +
               (glErrorReports_ > kMaxGlReports ? " (further GL errors are not reported)" : ""));
}

void WindowSession::present() {
    // The swap comes first, so the finished picture is shown before the window's mode can change.
    SDL_GL_SwapWindow(window_);
    applyVideoSettings();
}

// The settings screen's fullscreen and vsync switches take effect on the next frame.
void WindowSession::applyVideoSettings() {
    if (videoRevision_ == Settings::revision()) return;
    videoRevision_ = Settings::revision();
    const PlayerSettings& s = Settings::get();
    // The window itself is asked, so a revision that moved for another setting causes no needless
    // mode switch.
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (fullscreen != s.fullscreen)
        SDL_SetWindowFullscreen(window_, s.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_GL_SetSwapInterval(s.vsync ? 1 : 0);
}

Picture WindowSession::capture() const {
    // Needs to run after draw() and before present(): OpenGL leaves the back buffer undefined
    // after a swap.
    const Vec2 size = drawableSize();
    return readFramebuffer(static_cast<int>(size.x), static_cast<int>(size.y));
}

}  // namespace sl::desktop
