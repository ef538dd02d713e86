#pragma once

#include "_Scripts/FireBase_Manager.h"
#include "platform/ui/button.h"

namespace sl::content {

// Reports a button's presses to the analytics manager. The manager lives in the start scene
// and survives every scene change, so it is looked up at the press, not when the scene is
// built: a scene loaded on its own (a test, the console) still builds, and its presses are
// simply not reported.
inline void reportPress(Button& button, void (game::FireBase_Manager::*handler)()) {
    button.onClick.add(button, [handler] {
        if (game::FireBase_Manager* manager = game::FireBase_Manager::instance.get()) {
            (manager->*handler)();
        }
    });
}

inline void reportPress(Button& button, void (game::FireBase_Manager::*handler)(int), int value) {
    button.onClick.add(button, [handler, value] {
        if (game::FireBase_Manager* manager = game::FireBase_Manager::instance.get()) {
            (manager->*handler)(value);
        }
    });
}

}  // namespace sl::content
