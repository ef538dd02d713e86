// The input routing with SDL events made by hand: no window, no devices.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/desktop/gamepads.h"
#include "platform/desktop/input_router.h"
#include "platform/desktop/touch_controls.h"
#include "platform/kit/player/player_character.h"
#include "platform/media/input.h"
#include "platform/media/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_panel.h"
#include "platform/ui/widget_input.h"
#include "tests/support/frames.h"

namespace sl::test {
namespace {

// The rest of the event stays zero, so repeat is 0 and the router sees a fresh press. Only the
// scancode is filled in, which ties these tests to the physical key and not to the layout's key
// code.
SDL_Event key(SDL_Scancode code, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

// The which field stays 0, so the router takes this for a real mouse. Tests that need the echo of
// a touch set it to SDL_TOUCH_MOUSEID themselves.
SDL_Event click(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Position and step are set separately and nothing checks that they agree. The y step follows the
// window, so a negative dy is a move up.
SDL_Event motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// Finger positions are fractions of the window, y from the top, as SDL reports them.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
    // The steps dx and dy are fractions of the window too: on a 1280 wide window a dx of 50.0f /
    // 1280 is a drag of 50 pixels.
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.dx = dx;
    e.tfinger.dy = dy;
    return e;
}

// A 1280x720 screen with a HUD button in the top right corner.
class RouterTest : public ::testing::Test {
protected:
    RouterTest() {
        SceneObject& hud = engine.createObject("HUD");
        hud.addComponent<Canvas>();
        SceneObject& b = engine.createObject("Pause", &hud);
        // Anchored to the top right corner with its centre 60 in from both edges and 100 a side,
        // the button covers window x 1170 to 1270 and y 10 to 110. Clicks at (1220, 60) hit it and
        // clicks at (640, 360) miss it.
        b.addComponent<Image>().place({1, 1}, {-60, -60}, {100, 100});
        button = &b.addComponent<Button>();
        button->onClick.add(b, [this] { ++clicks; });
        widgets = &engine.service<WidgetInput>();
        // The same size as in settings.screen, so that the widgets and the router agree on where a
        // click lands.
        widgets->setScreenSize({1280, 720});
    }

    // One frame: the events, then the held state into Input.
    InputActions frame(std::initializer_list<SDL_Event> events) {
        // The router needs this order: begin takes the frame's settings, handle takes the events
        // one by one, and finish writes the result into Input.
        router.begin(settings);
        for (const SDL_Event& e : events)
            router.handle(e);
        router.finish(kFrame);
        // Copied before endFrame, which clears what lasts a single frame, such as a jump or the
        // drag axes. Tests that read Input::axis have to run these steps by hand, because after
        // frame() the axes are back at 0.
        InputActions seen = Input::actions();
        Input::endFrame();
        return seen;
    }

    // Declared first, so destroyed last: button and widgets are plain pointers to things the
    // engine holds.
    Engine engine;
    Button* button = nullptr;
    WidgetInput* widgets = nullptr;
    int clicks = 0;
    desktop::InputRouter router;
    // The widgets pointer has to start as null here, because member initialisers run before the
    // constructor's body looks the service up. SetUp fills it in before the test body starts.
    desktop::InputRouter::Frame settings{true, false, false, nullptr, {1280, 720}, {1, 1}};
    void SetUp() override { settings.widgets = widgets; }
};

TEST_F(RouterTest, KeysMapToTheGamesActions) {
    struct Case {
        const char* name;
        // A list only refers to its keys and does not hold them. The keys live as long as the
        // cases array that is initialised in place below, so a Case must not be copied out of the
        // test.
        std::initializer_list<SDL_Scancode> keys;
        std::function<bool(const InputActions&)> check;
    };
    // In the diagonal case W and D would add up to a length of about 1.41. The check wants length
    // 1, which leaves about 0.707 on each axis and so passes the 0.7 bound.
    const Case cases[] = {
        {"W forward", {SDL_SCANCODE_W}, [](auto& a) { return a.move.y == 1 && a.move.x == 0; }},
        {"S back", {SDL_SCANCODE_S}, [](auto& a) { return a.move.y == -1; }},
        {"A left", {SDL_SCANCODE_A}, [](auto& a) { return a.move.x == -1; }},
        {"D right", {SDL_SCANCODE_D}, [](auto& a) { return a.move.x == 1; }},
        {"W and D: diagonal, not faster",
         {SDL_SCANCODE_W, SDL_SCANCODE_D},
         [](auto& a) { return std::abs(a.move.length() - 1) < 1e-5f && a.move.x > 0.7f; }},
        {"W and S cancel", {SDL_SCANCODE_W, SDL_SCANCODE_S}, [](auto& a) { return a.move.y == 0; }},
        {"Shift runs", {SDL_SCANCODE_LSHIFT}, [](auto& a) { return a.run; }},
        {"Q leans left", {SDL_SCANCODE_Q}, [](auto& a) { return a.leanLeft && !a.leanRight; }},
        {"E leans right", {SDL_SCANCODE_E}, [](auto& a) { return a.leanRight; }},
        {"Space jumps", {SDL_SCANCODE_SPACE}, [](auto& a) { return a.jump; }},
        {"R reloads", {SDL_SCANCODE_R}, [](auto& a) { return a.reload; }},
        {"C crouches", {SDL_SCANCODE_C}, [](auto& a) { return a.crouch; }},
        {"Z goes prone", {SDL_SCANCODE_Z}, [](auto& a) { return a.prone; }},
        {"G throws a grenade", {SDL_SCANCODE_G}, [](auto& a) { return a.grenade; }},
        {"F uses", {SDL_SCANCODE_F}, [](auto& a) { return a.use; }},
        {"Esc pauses", {SDL_SCANCODE_ESCAPE}, [](auto& a) { return a.pause; }},
        {"1 names the first weapon", {SDL_SCANCODE_1}, [](auto& a) { return a.weaponKey == 0; }},
        {"9 the ninth", {SDL_SCANCODE_9}, [](auto& a) { return a.weaponKey == 8; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No key-up events are sent, so keys from the case before would still be held. Without
        // this, W from the first case would cancel S in the second and move.y would be 0 instead
        // of -1.
        router.releaseAll();
        router.begin(settings);
        for (SDL_Scancode k : c.keys)
            router.handle(key(k));
        router.finish(kFrame);
        EXPECT_TRUE(c.check(Input::actions()));
        Input::endFrame();
        Input::reset();
    }
}

TEST_F(RouterTest, HeldKeysLastUntilReleasedAndPressesOneFrame) {
    InputActions a = frame({key(SDL_SCANCODE_W), key(SDL_SCANCODE_SPACE)});
    EXPECT_EQ(a.move.y, 1);
    EXPECT_TRUE(a.jump);
    a = frame({});
    EXPECT_EQ(a.move.y, 1) << "still held";
    EXPECT_FALSE(a.jump) << "a press counts once";
    // Space has not been released since the first frame, so this is what SDL sends while a key
    // stays down. Only the repeat flag tells it from a second press.
    SDL_Event repeat = key(SDL_SCANCODE_SPACE);
    repeat.key.repeat = 1;
    EXPECT_FALSE(frame({repeat}).jump) << "key repeat is not a new press";
    EXPECT_EQ(frame({key(SDL_SCANCODE_W, false)}).move.y, 0);

    frame({key(SDL_SCANCODE_D), key(SDL_SCANCODE_LSHIFT)});
    // No key-up follows for D or Shift, so releaseAll itself has to forget them, or the player
    // would keep running to the right.
    router.releaseAll();  // focus lost with keys down
    a = frame({});
    EXPECT_EQ(a.move.x, 0);
    EXPECT_FALSE(a.run);
}

TEST_F(RouterTest, AClickIntoTheWorldTakesTheMouseForLooking) {
    InputActions a = frame({click(640, 360, true)});
    EXPECT_TRUE(router.mouseCaptured());
    EXPECT_FALSE(a.fire) << "the click that takes the mouse does not shoot";
    // The button goes up here so that the press in the next frame counts as a new one, now with
    // the mouse already captured. SDL's y step of -5 points up the window and comes out as a look
    // of +5 times the degrees per pixel.
    a = frame({click(640, 360, false), motion(640, 360, 10, -5)});
    EXPECT_NEAR(a.look.x, 10 * router.mouseDegreesPerPixel, 1e-5f) << "right turns right";
    EXPECT_NEAR(a.look.y, 5 * router.mouseDegreesPerPixel, 1e-5f) << "mouse up looks up";
    a = frame({click(640, 360, true), click(640, 360, true, SDL_BUTTON_RIGHT)});
    EXPECT_TRUE(a.fire);
    EXPECT_TRUE(a.aim);
    EXPECT_TRUE(frame({}).fire) << "held";
    EXPECT_FALSE(frame({click(640, 360, false)}).fire);
    // A tap quicker than a frame (a slow machine) still pulls the trigger, for that frame.
    EXPECT_TRUE(frame({click(640, 360, true), click(640, 360, false)}).fire);
    EXPECT_FALSE(frame({}).fire);

    a = frame({key(SDL_SCANCODE_ESCAPE)});
    EXPECT_TRUE(a.pause);
    EXPECT_FALSE(router.mouseCaptured()) << "Esc gives the pointer back";
    EXPECT_FALSE(a.fire);

    // Esc gave the pointer back, so a new click is needed to capture it before the effect of
    // leaving play can be tested.
    frame({click(640, 360, true), click(640, 360, false)});
    ASSERT_TRUE(router.mouseCaptured());
    settings.playing = false;  // paused: the menu needs the pointer
    frame({});
    EXPECT_FALSE(router.mouseCaptured());
}

// The end-of-match panels as a new player meets them: the mouse is taken for looking, a panel
// that needs the pointer frees it so its buttons can be clicked, and play takes it back.
TEST_F(RouterTest, PanelsThatNeedThePointerFreeItAndPlayTakesItBack) {
    engine.createObject("Player").addComponent<PlayerCharacter>();
    SceneObject& panel = engine.createObject("LevelOver", button->object().parent());
    panel.addComponent<PointerPanel>();
    SceneObject& again = engine.createObject("Try Again", &panel);
    // Centred and 400 by 72, this covers window x 440 to 840 and y 324 to 396, so the click at
    // (640, 360) further down lands on it.
    again.addComponent<Image>().place({0.5f, 0.5f}, {0, 0}, {400, 72});
    int retries = 0;
    again.addComponent<Button>().onClick.add(again, [&] { ++retries; });
    panel.setActive(false);
    auto play = [&](std::initializer_list<SDL_Event> events) {
        // Worked out afresh before the events of each frame, so a panel shown or a clock stopped
        // just before play() already counts in that frame.
        settings.playing = desktop::worldWantsMouse(engine);
        return frame(events);
    };

    play({});
    EXPECT_TRUE(router.lookHint()) << "before the first capture the screen says click to look";
    play({click(640, 200, true), click(640, 200, false)});
    ASSERT_TRUE(router.mouseCaptured());
    EXPECT_FALSE(router.lookHint());

    struct Case {
        const char* name;
        std::function<void()> stop, resume;
    };
    const Case cases[] = {
        {"a panel is shown", [&] { panel.setActive(true); }, [&] { panel.setActive(false); }},
        {"the clock stops", [] { Time::setTimeScale(0); }, [] { Time::setTimeScale(1); }},
    };
    // Each case starts with the mouse captured and has to end that way for the next one. The
    // resume step also puts the time scale back to 1, which is set through a static call and is
    // not part of the fixture.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.stop();
        play({});
        EXPECT_FALSE(router.mouseCaptured()) << "the cursor is free and shown";
        c.resume();
        play({});
        EXPECT_TRUE(router.mouseCaptured()) << "back in play without a click";
    }

    // The fail panel's button takes a click; the click neither shoots nor captures.
    panel.setActive(true);
    InputActions a = play({click(640, 360, true), click(640, 360, false)});
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(a.fire);
    EXPECT_FALSE(router.mouseCaptured());

    // Esc into a pause panel, then back: the mouse comes back with play.
    panel.setActive(false);
    play({});
    ASSERT_TRUE(router.mouseCaptured());
    play({key(SDL_SCANCODE_ESCAPE)});
    panel.setActive(true);
    // The router learns about the panel only through settings.playing, once a frame. Without a
    // frame between showing and hiding the panel, it would not notice that play had stopped.
    play({});
    panel.setActive(false);
    play({});
    EXPECT_TRUE(router.mouseCaptured());

    // Focus lost: the mouse is let go for good, until the next click.
    router.releaseAll();
    // The world wants the mouse in this frame, just as after a panel closes, yet it stays free:
    // releaseAll also drops the wish to take it back.
    play({});
    EXPECT_FALSE(router.mouseCaptured());
    EXPECT_TRUE(router.lookHint());
}

// The touch controls show while the player plays by touch and go once the mouse or a pad is
// used; with the mouse playing a finger they stay.
TEST_F(RouterTest, TouchControlsFollowTheDeviceLastUsed) {
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    // Stick values run from -32768 to 32767, so 30000 is a push of about 92 percent and the 2000
    // below is a drift of about 6 percent. Only the first may count as using the pad.
    stick.caxis.value = 30000;
    SDL_Event drift = stick;
    drift.caxis.value = 2000;
    SDL_Event fakeMouse = motion(10, 10, 1, 1);
    // SDL marks the mouse events it makes from touches with this id. If the router took them for a
    // real mouse, each touch would hide the touch controls again.
    fakeMouse.motion.which = SDL_TOUCH_MOUSEID;
    struct Case {
        const char* name;
        SDL_Event event;
        bool touch;
    };
    // The order matters, since the state carries over from one case to the next. A finger comes
    // before each real device so that there is something to switch off, and the echo and the drift
    // must leave the finger's state alone.
    const Case cases[] = {
        {"a finger", finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), true},
        {"a finger's mouse echo", fakeMouse, true},
        {"a resting stick's drift", drift, true},
        {"the mouse moves", motion(10, 10, 3, 0), false},
        {"a finger again", finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f), true},
        {"a pad button", pad, false},
        {"a finger", finger(SDL_FINGERMOTION, 2, 0.6f, 0.5f), true},
        {"a stick pushed", stick, false},
        {"a finger", finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), true},
        {"a mouse click", click(640, 360, true), false},
    };
    EXPECT_FALSE(router.touchInUse()) << "a fresh window shows none";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame({c.event});
        EXPECT_EQ(router.touchInUse(), c.touch);
        EXPECT_EQ(Input::touchInUse(), c.touch) << "the HUD's own touch buttons follow";
    }
    // The same kinds of mouse event that switched the controls off in the table now count as a
    // finger and keep them on.
    settings.mouseAsFinger = settings.touchControls = true;  // --touch
    frame({motion(10, 10, 3, 0), click(640, 360, true), click(640, 360, false)});
    EXPECT_TRUE(router.touchInUse());
}

TEST_F(RouterTest, ClicksOnButtonsGoToTheWidgetsNotTheWorld) {
    // The button's centre: 60 px in from the top right corner (window y runs down).
    frame({click(1220, 60, true), click(1220, 60, false)});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(router.mouseCaptured());

    settings.playing = false;
    frame({click(640, 360, true), click(640, 360, false)});
    EXPECT_FALSE(router.mouseCaptured()) << "no capture outside play";

    // A finger pretending to be the mouse is already handled as a finger.
    SDL_Event fake = click(1220, 60, true);
    // SDL can report one touch both as a finger and as a mouse click. Taking both would press the
    // button twice, so the count has to stay at the 1 from the first click.
    fake.button.which = SDL_TOUCH_MOUSEID;
    SDL_Event fakeUp = click(1220, 60, false);
    fakeUp.button.which = SDL_TOUCH_MOUSEID;
    frame({fake, fakeUp});
    EXPECT_EQ(clicks, 1);
}

TEST_F(RouterTest, TouchControlsSteerLookAndShoot) {
    settings.touchControls = true;
    // Left thumb down, then pushed up a full stick radius (80 reference pixels).
    frame({finger(SDL_FINGERDOWN, 11, 0.2f, 0.6f)});
    // The thumb moves 100 pixels up against a radius of 80. That would be 1.25 of full tilt, so
    // the stick has to limit it to 1. Window y runs down, so up is a negative step.
    InputActions a =
        frame({finger(SDL_FINGERMOTION, 11, 0.2f, 0.6f - 100.0f / 720, 0, -100.0f / 720)});
    EXPECT_NEAR(a.move.y, 1, 1e-4f) << "pushed past the rim: full speed ahead";
    EXPECT_NEAR(a.move.x, 0, 1e-4f);

    // Right thumb drags right: the view turns right, and the drag axes see it.
    frame({finger(SDL_FINGERDOWN, 12, 0.6f, 0.3f)});
    a = frame({finger(SDL_FINGERMOTION, 12, 0.6f + 50.0f / 1280, 0.3f, 50.0f / 1280, 0)});
    EXPECT_GT(a.look.x, 0);
    EXPECT_NEAR(Input::axis("Mouse X"), 0, 1e-6f) << "read after the frame ended";

    // The fire button is held while touched; reload is a tap.
    const auto fire = router.touch().button(desktop::TouchControls::Button::Fire).centre;
    // The touch controls measure y from the bottom and SDL's fingers from the top, hence the 1 - y
    // / 720 in the events below.
    const auto reload = router.touch().button(desktop::TouchControls::Button::Reload).centre;
    a = frame({finger(SDL_FINGERDOWN, 13, fire.x / 1280, 1 - fire.y / 720),
               finger(SDL_FINGERDOWN, 14, reload.x / 1280, 1 - reload.y / 720)});
    EXPECT_TRUE(a.fire);
    EXPECT_TRUE(a.reload);
    a = frame({finger(SDL_FINGERUP, 14, reload.x / 1280, 1 - reload.y / 720)});
    EXPECT_TRUE(a.fire);
    EXPECT_FALSE(a.reload);
    a = frame({finger(SDL_FINGERUP, 13, fire.x / 1280, 1 - fire.y / 720),
               finger(SDL_FINGERUP, 11, 0.2f, 0.5f)});
    EXPECT_FALSE(a.fire);
    EXPECT_EQ(a.move.y, 0) << "the stick springs back when the thumb lifts";

    // A finger on a HUD button presses the button and does not turn the view.
    a = frame({finger(SDL_FINGERDOWN, 15, 1220.0f / 1280, 60.0f / 720),
               finger(SDL_FINGERMOTION, 15, 1221.0f / 1280, 60.0f / 720, 1.0f / 1280, 0),
               finger(SDL_FINGERUP, 15, 1221.0f / 1280, 60.0f / 720)});
    // The finger slides one pixel between down and up and still counts as a click. Finger 12 is
    // still down from before but sends no motion, so a turn of the view could only come from
    // finger 15.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(a.look.x, 0);
}

// The game's HUD may bring its own touch buttons: a fire button that holds fire while pressed.
// Those win over the desktop's, and what they hold stays held.
TEST_F(RouterTest, TheHudsOwnControlsTakeOverTheirSpot) {
    settings.touchControls = true;
    // Measured from the bottom left, like the {0, 0} anchor below, so the HUD's button can use it
    // as its offset and lands exactly on the desktop's own fire button.
    const Vec2 spot = router.touch().button(desktop::TouchControls::Button::Fire).centre;
    SceneObject& hudFire = engine.createObject("Fire", button->object().parent());
    hudFire.addComponent<Image>().place({0, 0}, spot, {120, 120});
    auto& fire = hudFire.addComponent<Button>();
    // The handlers write straight into the shared actions, past the router. Finish must therefore
    // not overwrite fire with its own idea that nothing is held.
    fire.onPointerDown.add(hudFire, [] { Input::actions().fire = true; });
    fire.onPointerUp.add(hudFire, [] { Input::actions().fire = false; });

    // A frame has to pass before the router finds the HUD's button on the spot and hides its own.
    // Reload has nothing on top of it and stays.
    frame({});
    EXPECT_FALSE(router.touch().shown(desktop::TouchControls::Button::Fire));
    EXPECT_TRUE(router.touch().shown(desktop::TouchControls::Button::Reload));
    InputActions a = frame({finger(SDL_FINGERDOWN, 21, spot.x / 1280, 1 - spot.y / 720)});
    EXPECT_TRUE(a.fire);
    EXPECT_TRUE(frame({}).fire) << "the HUD's hold is not cleared by the devices";
    EXPECT_FALSE(frame({finger(SDL_FINGERUP, 21, spot.x / 1280, 1 - spot.y / 720)}).fire);
}

TEST_F(RouterTest, DragsAreMeasuredOnA720PixelScreen) {
    settings.playing = false;  // the front end: fingers drag the showcase
    settings.screen = {2560, 1440};
    // Run by hand and not through frame(), whose endFrame would clear the axes before they could
    // be read.
    router.begin(settings);
    router.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    // The screen is twice 720 high, so the step of 100 pixels counts as 50 and the 40 up as 20.
    // The position moves by 0.05, which is 128 pixels, so the result shows that the axis uses the
    // reported step and not the difference in position.
    router.handle(finger(SDL_FINGERMOTION, 1, 0.55f, 0.5f, 100.0f / 2560, -40.0f / 1440));
    router.finish(kFrame);
    EXPECT_NEAR(Input::axis("Mouse X"), 50, 1e-3f);
    EXPECT_NEAR(Input::axis("Mouse Y"), 20, 1e-3f) << "up is positive";
    EXPECT_TRUE(Input::pointerDown());
    // Unlike the drags, the position is in real window pixels: half of 1440 is 720, where a scaled
    // value would be 360.
    EXPECT_NEAR(Input::pointerPosition().y, 720, 1e-3f) << "origin at the bottom left";
}

TEST_F(RouterTest, TheMouseLookFollowsThePlayersSettings) {
    struct Case {
        float sensitivity;
        bool invertY;
    };
    for (const Case c : {Case{1, false}, Case{2.5f, false}, Case{0.5f, true}}) {
        PlayerSettings s;
        s.mouseSensitivity = c.sensitivity;
        s.invertY = c.invertY;
        Settings::set(s);
        // Each pass starts with a free pointer because of the Esc at the end of the one before, so
        // this click only captures the mouse and the motion in the next frame turns the view.
        frame({click(640, 360, true), click(640, 360, false)});
        const InputActions a = frame({motion(640, 360, 10, -5)});
        const float degrees = router.mouseDegreesPerPixel * c.sensitivity;
        EXPECT_NEAR(a.look.x, 10 * degrees, 1e-5f) << c.sensitivity;
        // The event moves 5 pixels up. At a sensitivity of 0.5 with y inverted that gives -2.5
        // times the base degrees per pixel, where the first case gives +5 times.
        EXPECT_NEAR(a.look.y, (c.invertY ? -5 : 5) * degrees, 1e-5f) << c.sensitivity;
        frame({key(SDL_SCANCODE_ESCAPE)});
    }
    // The settings are reached through static calls and are not part of the fixture, so the test
    // lets go of them before the next one runs.
    Settings::unbind();
}

TEST_F(RouterTest, TheTouchControlsTakeThePlayersSize) {
    // A copy, so that it keeps the old radius when the settings below resize the button.
    const desktop::TouchControls::Circle normal =
        router.touch().button(desktop::TouchControls::Button::Fire);
    PlayerSettings s;
    s.touchStickSize = 1.5f;
    s.touchStickOpacity = 0.3f;
    Settings::set(s);
    // The new size and opacity reach the touch controls only when the router runs a frame.
    frame({});
    EXPECT_NEAR(router.touch().button(desktop::TouchControls::Button::Fire).radius,
                normal.radius * 1.5f, 1e-3f);
    EXPECT_FLOAT_EQ(router.touch().opacity, 0.3f);
    Settings::unbind();
}

TEST_F(RouterTest, AMouseDragThatStartsOnAWidgetDoesNotTurnTheShowcase) {
    settings.playing = false;
    // The axis is read after finish and before endFrame, the only time it holds this frame's drag.
    // The release comes after that read, so that it cannot affect the result and the next drag
    // starts with the button up.
    auto dragX = [this](int x, int y, int dx) {
        router.begin(settings);
        router.handle(click(x, y, true));
        router.handle(motion(x + dx, y, dx, 0));
        router.finish(kFrame);
        const float axis = Input::axis("Mouse X");
        router.handle(click(x + dx, y, false));
        Input::endFrame();
        return axis;
    };
    // The drag ends at x 1180, still on the button, whose left edge is at 1170. The drag on the
    // open screen is just as long, so the place of the press makes the difference.
    EXPECT_EQ(dragX(1220, 60, -40), 0) << "pressed on the button";
    EXPECT_GT(dragX(640, 360, 40), 0) << "pressed on the open screen";

    // The same steps for a finger, with dx serving as both the change in position and the reported
    // step. On the button, -0.03 of 1280 is about 38 pixels to the left, which stays on it.
    auto fingerDragX = [this](float x, float y, float dx) {
        router.begin(settings);
        router.handle(finger(SDL_FINGERDOWN, 3, x, y));
        router.handle(finger(SDL_FINGERMOTION, 3, x + dx, y, dx, 0));
        router.finish(kFrame);
        const float axis = Input::axis("Mouse X");
        router.handle(finger(SDL_FINGERUP, 3, x + dx, y));
        Input::endFrame();
        return axis;
    };
    EXPECT_EQ(fingerDragX(1220.0f / 1280, 60.0f / 720, -0.03f), 0) << "a finger on the button";
    EXPECT_GT(fingerDragX(0.5f, 0.5f, 0.03f), 0) << "a finger on the open screen";
}

TEST(GamepadTest, SticksHaveADeadZoneAndReachFullTilt) {
    struct Case {
        std::int16_t x, y;
        Vec2 expected;
    };
    // The lowest value, -32768, lies one step further out than the highest, so it has to be held
    // at -1. The sign of y is kept as SDL gives it.
    const Case cases[] = {
        {0, 0, {0, 0}},     {3000, -3000, {0, 0}},  // resting drift inside the dead zone
        {32767, 0, {1, 0}}, {-32768, 0, {-1, 0}},  {0, 32767, {0, 1}},
    };
    for (const Case& c : cases) {
        const Vec2 s = desktop::Gamepads::stick(c.x, c.y);
        EXPECT_NEAR(s.x, c.expected.x, 1e-4f) << c.x << "," << c.y;
        EXPECT_NEAR(s.y, c.expected.y, 1e-4f) << c.x << "," << c.y;
    }
    // About half of full tilt. Just cutting the dead zone off would return 0.5 and fail the upper
    // bound. Stretching the remaining range gives less: a dead zone of 0.2, for example, would
    // give (0.5 - 0.2) / (1 - 0.2) = 0.375. This way the value grows from 0 at the zone's edge
    // without a jump.
    const Vec2 half = desktop::Gamepads::stick(16384, 0);
    EXPECT_GT(half.x, 0.3f);
    EXPECT_LT(half.x, 0.5f) << "the dead zone is taken out, not cut off";
}

}  // namespace
}  // namespace sl::test
