#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/kit/kit_media.h"
#include "platform/media/audio.h"

namespace sl::test {
namespace {

int emitters(const Engine& engine) {
    int n = 0;
    for (const SceneObject* root : engine.roots())
        n += root->name() == "Kit Sounds";
    return n;
}

// Two engines taking turns at placed sounds each keep one emitter and hear only their own.
TEST(KitSounds, EnginesTakingTurnsKeepOneEmitterEach) {
    Engine a;
    Engine b;
    for (int i = 0; i < 5; ++i) {
        kitmedia::playSoundAt(a, {1, 0, 0}, "hit");
        kitmedia::playSoundAt(b, {2, 0, 0}, "explosion");
    }
    EXPECT_EQ(emitters(a), 1);
    EXPECT_EQ(emitters(b), 1);
    ASSERT_EQ(AudioService::of(a).recorded().size(), 5u);
    EXPECT_EQ(AudioService::of(a).recorded()[0].clip, "hit");
    EXPECT_EQ(AudioService::of(b).recorded().size(), 5u);
}

}  // namespace
}  // namespace sl::test
