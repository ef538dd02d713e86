#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/media/animator.h"

namespace sl::test {
namespace {

// Parameters read as their type's default until set, each type apart; the place a reader keeps
// for a parameter reads what the name reads, also after many more parameters were added.
TEST(Animator, ParametersByNameAndByPlace) {
    Engine engine;
    Animator& animator = engine.createObject("Model").addComponent<Animator>();
    EXPECT_EQ(animator.getInteger("AnimState"), 0);
    EXPECT_EQ(animator.getFloat("AnimState"), 0.0f);
    EXPECT_FALSE(animator.getBool("AnimState"));

    const int& state = animator.integer("AnimState");
    EXPECT_EQ(state, 0);
    animator.setInteger("AnimState", 3);
    for (int i = 0; i < 100; ++i)
        animator.setInteger(std::to_string(i), i);
    animator.setFloat("AnimState", 2.5f);
    animator.setBool("AnimState", true);
    EXPECT_EQ(state, 3);
    EXPECT_EQ(&animator.integer("AnimState"), &state);
    animator.setInteger("AnimState", 5);
    EXPECT_EQ(state, 5);
    EXPECT_EQ(animator.getInteger("AnimState"), 5);
    EXPECT_EQ(animator.getInteger("42"), 42);
    EXPECT_EQ(animator.getFloat("AnimState"), 2.5f);
    EXPECT_TRUE(animator.getBool("AnimState"));
    EXPECT_EQ(animator.getInteger("Anim"), 0) << "a prefix is another name";
}

}  // namespace
}  // namespace sl::test
