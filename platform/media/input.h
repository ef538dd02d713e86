#pragma once

#include <string_view>

#include "platform/core/math.h"
#include "platform/core/service.h"

namespace sl {

class Engine;

// What the player asks for this frame, whatever the device: keyboard and mouse, gamepad,
// on-screen touch controls or the autoplay bot. The desktop (or the bot, or a test) writes it
// before each frame; the kit's player input and the widgets read it.
struct InputActions {
    Vec2 move;                // x strafe right, y forward; each -1..1
    Vec2 look;                // degrees this frame: x yaw right, y pitch up
    bool fire = false;        // held
    bool aim = false;         // held
    bool run = false;         // held
    bool jump = false;        // pressed this frame
    bool reload = false;      // pressed this frame
    bool crouch = false;      // pressed this frame (toggles)
    bool prone = false;       // pressed this frame (toggles)
    bool leanLeft = false;    // held
    bool leanRight = false;   // held
    bool nextWeapon = false;  // pressed this frame
    bool previousWeapon = false;
    int selectSlot = -1;   // a weapon slot chosen this frame, or -1
    int weaponKey = -1;    // a number key pressed this frame: 0 for key 1, or -1
    bool grenade = false;  // pressed this frame
    bool use = false;      // pressed this frame (the objective button)
    bool pause = false;    // pressed this frame
};

// One engine's input: what the device (or the bot, or a test) wrote for this frame, the drag,
// the pointer and the screen size.
class InputService : public Service {
public:
    explicit InputService(Engine&) {}
    static InputService& of(Engine& engine);

    InputActions actions;
    Vec2 drag;
    Vec2 pointer;
    bool pointerDown = false;
    bool touchInUse = false;  // the player plays by touch: the touch controls show
    Vec2 screen{1280, 720};

    void endFrame();
    void reset();
};

// Shorthand for the current engine's input (see Engine::current()); throws MissingReference
// when no engine exists.
class Input {
public:
    static InputActions& actions();
    // Pressed-this-frame flags and look deltas are cleared after each frame by the loop.
    static void endFrame();

    // Drag axes: movement of the pointer (mouse or touch) since the last frame, in pixels
    // scaled to a 720-pixel-high screen. Names "Mouse X" and "Mouse Y"; 0 for other names.
    static float axis(std::string_view name);
    static void setDrag(Vec2 delta);
    // Pointer position in screen pixels (origin bottom left, like the widgets), and whether a
    // mouse button or a finger is down.
    static Vec2 pointerPosition();
    static bool pointerDown();
    static void setPointer(Vec2 position, bool down);
    // Whether the player plays by touch: the on-screen controls show only then. The device
    // layer sets it on a finger (or a forced touch mode) and clears it on mouse or gamepad use.
    static bool touchInUse();
    static void setTouchInUse(bool inUse);
    static Vec2 screenSize();
    static void setScreenSize(Vec2 size);
    static void reset();
};

}  // namespace sl
