/*
 * Checks the parts of the weapon showcase: the orbit camera, the turntables, the thumbnail strip
 * and the two switchers that show one entry of a list. The tests feed in a drag, a slider value or
 * an index, run frames, and compare the components' public fields and the objects' transforms and
 * active flags. Drag input is static and outlives an engine, so the tests that use it reset it
 * before and after. Components that read their references at start-up are wired on an inactive
 * object first.
 */
#include <cmath>
#include <string>
#include <vector>

#include "_Scripts/CamerOrbit.h"
#include "_Scripts/ChangeImages.h"
#include "_Scripts/ChangePanel.h"
#include "_Scripts/ChangeSprite.h"
#include "_Scripts/GunRatate.h"
#include "_Scripts/WeaponSwitch.h"
#include "_Scripts/rotateCar.h"
#include "platform/media/input.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace game::test {
namespace {

// --- the orbit camera ---------------------------------------------------------------------------

class Orbit : public FrontendFixture {
public:
    // The yaw is fixed at 30 degrees; tests vary the pitch. With withTarget false, target stays
    // null and distanceToTarget() must not be called.
    explicit Orbit(bool withTarget = true, float startPitch = 10) {
        sl::Input::reset();
        sl::SceneObject& cam = engine.createObject("Camera");
        cam.setActive(false);
        cam.transform().setPosition({0, 2, -8});
        cam.transform().setRotation(sl::Quat::euler(startPitch, 30, 0));
        orbit = &cam.addComponent<CamerOrbit>();
        slider = &engine.createObject("Distance").addComponent<sl::Slider>();
        // The slider's range is wider than the 5 to 50 the camera accepts, so a value such as 80
        // stays on the slider and the limit has to come from the camera.
        slider->setRange(0, 100);
        slider->setValue(10);
        orbit->_slider = slider;
        if (withTarget) {
            target = &engine.createObject("Target");
            target->transform().setPosition({1, 1, 1});
            orbit->target = target;
        }
        // The camera's start angles are expected to be taken here already: one test reads m_orbitX
        // before any frame has run.
        cam.setActive(true);
        camera = &cam;
    }
    ~Orbit() { sl::Input::reset(); }
    // Sets the drag again before each frame and clears it at the end, so that frames the test runs
    // later see none.
    void drag(sl::Vec2 d, int frames) {
        for (int i = 0; i < frames; ++i) {
            sl::Input::setDrag(d);
            engine.frame(kFrame);
        }
        sl::Input::setDrag({});
    }
    float distanceToTarget() const {
        return sl::distance(camera->transform().position(), target->transform().position());
    }
    CamerOrbit* orbit = nullptr;
    sl::Slider* slider = nullptr;
    sl::SceneObject* target = nullptr;
    sl::SceneObject* camera = nullptr;
};

TEST(CameraOrbit, WithoutATargetTheCameraNeverMoves) {
    Orbit f(false);
    const sl::Vec3 at = f.camera->transform().position();
    const sl::Vec3 facing = f.camera->transform().forward();
    // Both inputs that move the camera are tried, and the comparison is exact: without a target
    // not even a small drift is allowed.
    f.drag({40, -30}, 20);
    f.slider->setValue(40);
    f.engine.runFrames(20, kFrame);
    EXPECT_EQ(f.camera->transform().position(), at);
    EXPECT_EQ(f.camera->transform().forward(), facing);
}

TEST(CameraOrbit, StartsFromItsOwnAnglesInTheRangeZeroTo360) {
    struct Case {
        float pitch;
        float expectedAfterClamp;
    };
    // Tilted up by 10 degrees reads 350, which the limits turn into the top one.
    for (const Case c : {Case{10, 10}, Case{-10, 80}, Case{45, 45}}) {
        Orbit f(true, c.pitch);
        EXPECT_NEAR(f.orbit->m_orbitX, 30, 1e-3);
        // The yaw is right before any frame, but the limits are applied to the pitch only during
        // one. -10 would itself fit between -20 and 80; it ends at 80 because it is read as 350.
        f.engine.frame(kFrame);
        EXPECT_NEAR(f.orbit->m_orbitY, c.expectedAfterClamp, 1e-3) << c.pitch;
    }
}

TEST(CameraOrbit, PitchStopsAtTheLimitsAndYawRunsOnPastAFullTurn) {
    struct Case {
        sl::Vec2 drag;
        float pitch;
    };
    // An upward drag lowers the pitch to -20 and a downward one raises it to 80. The yaw adds drag
    // x 5 each frame: 30 + 10 x 5 x 60 = 3030 one way and 30 - 3000 = -2970 the other.
    for (const Case c : {Case{{10, 20}, -20}, Case{{-10, -20}, 80}}) {
        Orbit f;
        f.drag(c.drag, 60);
        EXPECT_FLOAT_EQ(f.orbit->m_orbitY, c.pitch);
        EXPECT_NEAR(f.orbit->m_orbitX, 30 + c.drag.x * 5 * 60, 1e-2) << "no wrap";
        EXPECT_GT(std::abs(f.orbit->m_orbitX), 360);
    }
}

TEST(CameraOrbit, TheSliderDistanceIsClampedButTheSliderKeepsItsValue) {
    struct Case {
        float slider;
        float used;
    };
    // The limits are 5 and 50: 2 is raised to 5, 80 is lowered to 50, and 20 passes unchanged.
    for (const Case c : {Case{2, 5}, Case{80, 50}, Case{20, 20}}) {
        Orbit f;
        EXPECT_FLOAT_EQ(f.orbit->m_orbitDistance, 10) << "starts at the settings' distance";
        f.slider->setValue(c.slider);
        // The distance is eased, so it needs many frames to settle before it can be compared with
        // the requested one.
        f.engine.runFrames(300, kFrame);
        EXPECT_FLOAT_EQ(f.orbit->orbitSettings.distance, c.used);
        EXPECT_NEAR(f.orbit->m_orbitDistance, c.used, 1e-3);
        EXPECT_NEAR(f.distanceToTarget(), c.used, 1e-2);
        EXPECT_FLOAT_EQ(f.slider->value(), c.slider);
    }
}

TEST(CameraOrbit, EasesTowardsTheRequestedDistanceAndLooksAtTheTarget) {
    Orbit f;
    f.slider->setValue(30);
    f.engine.frame(kFrame);
    // Strictly between 10 and 30 after one frame: the camera has started to move but has not
    // jumped.
    const float first = f.orbit->m_orbitDistance;
    EXPECT_GT(first, 10);
    EXPECT_LT(first, 30);
    f.engine.runFrames(300, kFrame);
    const sl::Vec3 toTarget =
        (f.target->transform().position() - f.camera->transform().position()).normalized();
    // The dot product of two unit vectors is 1 when they agree; above 0.999 means the camera looks
    // at the target to within about 2.6 degrees.
    EXPECT_GT(sl::dot(toTarget, f.camera->transform().forward()), 0.999f);
}

// --- turntables -------------------------------------------------------------------------------

TEST(Turntables, SpinOrFollowTheDrag) {
    struct Case {
        float sensitivity;
        float dragX;
        float degreesPerFrame;
    };
    // Without a drag the table turns by the sensitivity itself, 0.5 degrees a frame. A drag of 3
    // turns it the other way, by 6 degrees a frame, in place of the steady spin. After ten frames
    // that makes 5 and -60 degrees.
    for (const Case c : {Case{0, 0, 0}, Case{0.5f, 0, 0.5f}, Case{0.5f, 3, -6}}) {
        FrontendFixture f;
        sl::Input::reset();
        auto& table = f.engine.createObject("Table").addComponent<rotateCar>();
        table.sensitivity = c.sensitivity;
        for (int i = 0; i < 10; ++i) {
            sl::Input::setDrag({c.dragX, 0});
            f.engine.frame(kFrame);
        }
        sl::Input::reset();
        const sl::Quat expected = sl::Quat::angleAxis(c.degreesPerFrame * 10, sl::Vec3::up());
        // Compares where the table faces and not its angles, so that -60 and 300 degrees count as
        // the same.
        EXPECT_LT(sl::distance(table.transform().forward(), expected * sl::Vec3::forward()), 1e-3f)
            << c.sensitivity << " " << c.dragX;
    }
}

TEST(Turntables, TheGunStandTurnsHalfADegreeAFrame) {
    FrontendFixture f;
    auto& stand = f.engine.createObject("Stand").addComponent<GunRatate>();
    // 20 frames x 0.5 = 10 degrees. The step goes by frames, not by elapsed time.
    f.engine.runFrames(20, kFrame);
    EXPECT_NEAR(stand.transform().eulerAngles().y, 10, 1e-3);
}

// --- the thumbnail strip and the switchers ----------------------------------------------------

class Strip : public FrontendFixture {
public:
    // current is the weapon on show when the strip starts. The shop must exist before the strip is
    // activated, because the strip picks up its starting index from it.
    void start(int current) {
        auto& shop = engine.createObject("Shop").addComponent<WeaponSwitch>();
        shop.current = current;
        shop.setEnabled(false);  // only its `current` matters here
        sl::SceneObject& o = engine.createObject("Strip");
        o.setActive(false);
        strip = &o.addComponent<ChangeImages>();
        strip->selected = sl::makeSprite("on", sl::Color::white());
        strip->notSelected = sl::makeSprite("off", sl::Color::black());
        for (int i = 0; i < 3; ++i) {
            auto& image = engine.createObject("Thumb").addComponent<sl::Image>();
            // The thumbs start at scale 2, against which the marked one is expected at 2.12.
            image.transform().setLocalScale({2, 2, 2});
            strip->_images.emplace_back(&image);
        }
        o.setActive(true);
        engine.frame(kFrame);
    }
    // One entry per image, in strip order, true where the image carries the "selected" sprite.
    std::vector<bool> marked() const {
        std::vector<bool> out;
        for (const auto& image : strip->_images)
            out.push_back(image->sprite == strip->selected);
        return out;
    }
    ChangeImages* strip = nullptr;
};

TEST(ThumbnailStrip, MarksTheWeaponOnShowAndEnlargesIt) {
    Strip f;
    f.start(0);
    EXPECT_EQ(f.marked(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(f.strip->newScale, (sl::Vec3{2.12f, 2.12f, 2.12f}));
    f.strip->OnChange(2);
    // The scales are read after a short run and not straight after OnChange(), which gives the
    // change time to take effect.
    f.runFor(0.2);
    EXPECT_EQ(f.marked(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(f.strip->_images[2]->transform().localScale(), f.strip->newScale);
    EXPECT_EQ(f.strip->_images[0]->transform().localScale(), f.strip->originalScale);
    EXPECT_EQ(f.strip->index, 0) << "the starting weapon is kept";
}

TEST(ThumbnailStrip, AnIndexOutsideTheStripMarksNothing) {
    // 3 is the first index past the end. The mark that weapon 0 had at the start must go too, and
    // its scale must return to the original.
    for (int j : {3, -1, 99}) {
        Strip f;
        f.start(0);
        f.strip->OnChange(j);
        f.runFor(0.2);
        EXPECT_EQ(f.marked(), (std::vector<bool>{false, false, false})) << j;
        for (const auto& image : f.strip->_images)
            EXPECT_EQ(image->transform().localScale(), f.strip->originalScale) << j;
    }
}

TEST(ThumbnailStrip, AWeaponOnShowOutsideTheStripIsLoggedAndSkipped) {
    Strip f;
    // Here the bad index comes from the shop at start-up and not from OnChange(); no thumb is
    // marked and the weapon's number is logged.
    f.start(7);
    EXPECT_EQ(f.marked(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(sl::Log::contains("no image for weapon 7"));
}

TEST(Switchers, ShowOneEntryAndHideAllForAnIndexOutsideTheList) {
    struct Case {
        int index;
        std::vector<bool> shown;
    };
    // Both switchers run through the same cases. 3 and -1 lie just outside the list on either side
    // and must hide every entry, not keep the last one shown.
    const Case cases[] = {{0, {true, false, false}},
                          {2, {false, false, true}},
                          {3, {false, false, false}},
                          {-1, {false, false, false}}};
    for (const Case& c : cases) {
        FrontendFixture f;
        auto& panels = f.engine.createObject("Panels").addComponent<ChangePanel>();
        sl::SceneObject& holder = f.engine.createObject("Sprites");
        // The sprite switcher shows its first entry on starting, so its list has to be filled
        // before the holder goes active.
        holder.setActive(false);
        auto& sprites = holder.addComponent<ChangeSprite>();
        for (int i = 0; i < 3; ++i) {
            panels._panel.emplace_back(&f.engine.createObject("Panel"));
            sprites.selectedSprite.emplace_back(&f.engine.createObject("Sprite"));
            // Hidden beforehand, so the first sprite can only be visible through the component's
            // start-up. The panels are left active instead, so OnChangePanel() has to hide the
            // others.
            sprites.selectedSprite.back()->setActive(false);
        }
        holder.setActive(true);
        f.engine.frame(kFrame);
        EXPECT_TRUE(sprites.selectedSprite[0]->activeSelf()) << "the first sprite starts shown";
        EXPECT_FALSE(sprites.selectedSprite[1]->activeSelf());
        panels.OnChangePanel(c.index);
        sprites.Change(c.index);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(panels._panel[i]->activeSelf(), c.shown[i]) << c.index;
            EXPECT_EQ(sprites.selectedSprite[i]->activeSelf(), c.shown[i]) << c.index;
        }
    }
}

}  // namespace
}  // namespace game::test
