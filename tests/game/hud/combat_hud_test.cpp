/*
 * Checks HUD widgets against the state they mirror: the health bar, the grenade count, and two
 * crosshair animators, one driven by movement and one by what lies under the view centre. Each
 * test changes the source, runs frames and then reads the widget, because the widgets update as
 * frames run. A widget that gets no usable reading is expected to keep what it last showed.
 */
#include <gtest/gtest.h>

#include <string>

#include "_Scripts/CrosshairAnim.h"
#include "_Scripts/CrosssHairTransform.h"
#include "_Scripts/GrenadeText.h"
#include "_Scripts/HealthBar.h"
#include "hud_fixture.h"
#include "platform/core/camera.h"
#include "platform/kit/player/player_input.h"
#include "platform/kit/weapons/weapon_behaviour.h"
#include "platform/media/animation_player.h"
#include "platform/media/input.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game::test {
namespace {

// Adds clips that carry a name but no animation content; the tests ask just which clip is current.
sl::AnimationPlayer& playerWithClips(sl::SceneObject& o, std::initializer_list<const char*> clips) {
    auto& player = o.addComponent<sl::AnimationPlayer>();
    for (const char* name : clips) {
        sl::AnimationClip clip;
        clip.name = name;
        clip.holdAtEnd = true;
        player.add(clip);
    }
    return player;
}

// --- health bar ------------------------------------------------------------------------------

class HealthBarTest : public HudScene {
protected:
    HealthBarTest() {
        sl::SceneObject& barObject = object("Health Bar");
        image = &barObject.addComponent<sl::Image>();
        // Differs from the fills expected for the readings below, so an image that the bar has not
        // touched can be told apart.
        image->fillAmount = 0.25f;
        // The test hands the bar no image: it uses the one on its own object, added just above.
        bar = &barObject.addComponent<HealthBar>();
        text = &object("Health Text").addComponent<sl::Text>();
        bar->TexthealthText = text;
    }
    void show(const std::string& shown) {
        text->text = shown;
        frames(1);
    }

    sl::Image* image = nullptr;
    HealthBar* bar = nullptr;
    sl::Text* text = nullptr;
};

TEST_F(HealthBarTest, FillsFromTheNumberShown) {
    struct Case {
        const char* text;
        int health;
        float fill;
        float drawn;
    };
    // 400 is a full bar, so 200 gives 0.5. A reading of 401 is not clamped in fillAmount, which
    // becomes 1.0025; the image limits what it draws to 1.
    for (const Case& c : {Case{"400", 400, 1.0f, 1.0f}, Case{"200", 200, 0.5f, 0.5f},
                          Case{"0", 0, 0.0f, 0.0f}, Case{"401", 401, 401.0f / 400.0f, 1.0f},
                          Case{"37", 37, 37.0f / 400.0f, 37.0f / 400.0f}}) {
        show(c.text);
        EXPECT_EQ(bar->health, c.health) << c.text;
        EXPECT_FLOAT_EQ(bar->Image_fill, c.fill) << c.text;
        EXPECT_FLOAT_EQ(image->fillAmount, c.fill) << c.text;
        EXPECT_FLOAT_EQ(image->drawnFill(), c.drawn) << c.text;
    }
}

TEST_F(HealthBarTest, TextThatIsNotAWholeNumberKeepsTheLastReading) {
    show("200");
    // The whole text has to be a number that fits an int: 12abc and 1.5 are refused, and so is
    // 99999999999. Surrounding spaces are accepted, as " 100 " shows below.
    for (const char* bad : {"", "abc", "12abc", "1.5", "HP 100", "+", "99999999999"}) {
        show(bad);
        EXPECT_EQ(bar->health, 200) << '"' << bad << '"';
        EXPECT_FLOAT_EQ(bar->Image_fill, 0.5f) << '"' << bad << '"';
        EXPECT_FLOAT_EQ(image->fillAmount, 0.5f) << '"' << bad << '"';
    }
    EXPECT_EQ(engine.errorCount(), 0u);
    show(" 100 ");
    EXPECT_EQ(bar->health, 100);
}

TEST_F(HealthBarTest, BeforeAnyNumberTheAuthoredFillStays) {
    show("");
    EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
}

TEST_F(HealthBarTest, MissingTextIsReportedAndTheFrameGoesOn) {
    bar->TexthealthText = nullptr;
    frames(2);
    // The two frames may report the missing text more than once, so the count is checked as at
    // least one.
    EXPECT_GE(engine.errorCount(), 1u);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
}

// --- grenade count ---------------------------------------------------------------------------

TEST_F(HudScene, GrenadeTextShowsTheBareCount) {
    auto& grenades = object("Grenades").addComponent<sl::WeaponBehaviour>();
    grenades.isGrenade = true;
    auto& grenadeText = object("Grenade Count").addComponent<GrenadeText>();
    grenadeText.grenadeText = &grenades;
    grenadeText.grenade = &object("Count").addComponent<sl::Text>();
    // Going from 12 to 0 also checks that an empty stock reads 0 and not a blank.
    for (int count : {3, 12, 0}) {
        grenades.ammo = count;
        frames(1);
        EXPECT_EQ(grenadeText.grenade->text, std::to_string(count));
    }
}

// --- crosshair while moving ------------------------------------------------------------------

TEST_F(HudScene, CrosshairOpensWhileThePlayerMoves) {
    sl::SceneObject& crosshair = object("Crosshair");
    sl::AnimationPlayer& anim = playerWithClips(crosshair, {"ZoomIn", "ZoomOut"});
    auto& c = object("Crosshair Anim").addComponent<CrosshairAnim>();
    c._crosshair = &crosshair;
    c._input = &object("Player").addComponent<sl::PlayerInput>();

    struct Step {
        sl::Vec2 move;
        const char* clip;
    };
    // A small movement opens the crosshair as well as a full one: -0.2 on one axis is enough for
    // ZoomIn, and a return to zero plays ZoomOut.
    for (const Step& s :
         {Step{{0, 0}, "ZoomOut"}, Step{{1, 0}, "ZoomIn"}, Step{{0, 0}, "ZoomOut"},
          Step{{0, -0.2f}, "ZoomIn"}, Step{{0.5f, 0.5f}, "ZoomIn"}, Step{{0, 0}, "ZoomOut"}}) {
        sl::Input::actions().move = s.move;
        frames(1);
        EXPECT_EQ(anim.currentClip(), s.clip) << s.move.x << "," << s.move.y;
    }
}

// --- crosshair on a body ---------------------------------------------------------------------

class CrosshairTargetTest : public HudScene {
protected:
    CrosshairTargetTest() {
        sl::SceneObject& camera = object("Main Camera");
        camera.setTag("MainCamera");
        camera.addComponent<sl::Camera>();
        sl::SceneObject& crosshair = object("Crosshair");
        anim = &playerWithClips(crosshair, {"crosshair", "crosshairout"});
        crosshair.addComponent<CrosssHairTransform>();
    }
    // A 2-unit box straight ahead whose near face is `distance` away.
    sl::SceneObject& target(const std::string& tag, float distance) {
        sl::SceneObject& o = object(tag + " target");
        o.setTag(tag);
        // The box is centred on its position with half its depth towards the camera, so a distance
        // of 10 puts the centre at 11 and the near face at 10.
        o.transform().setPosition({0, 0, distance + 1});
        o.addComponent<sl::BoxCollider>(sl::Vec3{2, 2, 2});
        return o;
    }

    sl::AnimationPlayer* anim = nullptr;
};

TEST_F(CrosshairTargetTest, PlaysByTheTagOfWhatTheViewCentreMeets) {
    sl::SceneObject& body = target("Flesh", 10);
    frames(1);
    EXPECT_EQ(anim->currentClip(), "crosshair");

    // Has to go first: at 10 units it would hide the box at 20 from the ray.
    body.setActive(false);
    target("Untagged", 20);
    frames(1);
    EXPECT_EQ(anim->currentClip(), "crosshairout");
}

// The two boxes bracket the limit of 1000: a face at 999 is met, one at 1001 is not. If the second
// were reached, its tag would switch the clip to crosshairout.
TEST_F(CrosshairTargetTest, ReachesExactlyAThousandUnits) {
    sl::SceneObject& far = target("Flesh", 999);
    frames(1);
    EXPECT_EQ(anim->currentClip(), "crosshair");

    // Beyond the range the ray meets nothing, and the last clip stays.
    far.setActive(false);
    target("Untagged", 1001);
    frames(2);
    EXPECT_EQ(anim->currentClip(), "crosshair");
}

TEST_F(CrosshairTargetTest, NothingAheadPlaysNothing) {
    frames(3);
    EXPECT_EQ(anim->currentClip(), "");
    EXPECT_EQ(engine.errorCount(), 0u);
}

TEST_F(HudScene, CrosshairWithoutAMainCameraStaysAsItIs) {
    sl::SceneObject& crosshair = object("Crosshair");
    sl::AnimationPlayer& anim = playerWithClips(crosshair, {"crosshair", "crosshairout"});
    auto& c = crosshair.addComponent<CrosssHairTransform>();
    // Stands where a camera at the origin would meet it, so the silence below comes from the
    // missing camera and not from an empty view.
    sl::SceneObject& body = object("Body");
    body.setTag("Flesh");
    body.transform().setPosition({0, 0, 5});
    body.addComponent<sl::BoxCollider>();
    frames(3);
    EXPECT_FALSE(c.cam);
    EXPECT_EQ(anim.currentClip(), "");
    EXPECT_EQ(engine.errorCount(), 0u);
}

}  // namespace
}  // namespace game::test
