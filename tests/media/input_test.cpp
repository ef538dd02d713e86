/*
 * Sets the input state by hand and checks that endFrame() clears one-frame presses, look and drag
 * while held actions and movement stay.
 */
#include "platform/media/input.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace sl {
namespace {

TEST(Input, EndFrameClearsWhatWasPressedThisFrameButKeepsWhatIsHeld) {
    Engine engine;
    // The reference is read again after endFrame(), so the actions must be reset in place.
    InputActions& a = Input::actions();
    a.move = {0, 1};
    a.look = {3, -2};
    a.fire = a.aim = a.run = true;
    a.jump = a.reload = a.grenade = a.use = a.pause = a.nextWeapon = true;
    a.selectSlot = 2;
    Input::setDrag({4, -5});
    EXPECT_EQ(Input::axis("Mouse X"), 4);
    EXPECT_EQ(Input::axis("Mouse Y"), -5);
    EXPECT_EQ(Input::axis("Horizontal"), 0);

    Input::endFrame();

    EXPECT_EQ(a.move, (Vec2{0, 1}));
    EXPECT_TRUE(a.fire && a.aim && a.run);
    EXPECT_EQ(a.look, (Vec2{}));
    EXPECT_FALSE(a.jump || a.reload || a.grenade || a.use || a.pause || a.nextWeapon);
    // Slot 0 could be a real choice, so "nothing selected" is -1.
    EXPECT_EQ(a.selectSlot, -1);
    EXPECT_EQ(Input::axis("Mouse X"), 0);
    EXPECT_EQ(Input::axis("Mouse Y"), 0);
}

}  // namespace
}  // namespace sl
