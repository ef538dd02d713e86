/*
 * Checks the front end's audio settings, the menu with its overlays, exit dialog and links, and
 * the rotation of promotion cards. Each group has a plain class on top of the shared fixture that
 * creates the objects, fills in the component's references while its holder is inactive, and then
 * switches the holder on. Tests that depend on stored values write them to the store before that
 * moment, then press buttons by calling the component's methods and read back the store, the
 * sprites or the recorded addresses. The master volume, the settings, the web launcher and the
 * current store are shared by the whole process, so changes made to them here must not reach the
 * next test.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "_Scripts/CrossPromoManager.h"
#include "_Scripts/Menu.h"
#include "_Scripts/MusicManager.h"
#include "_Scripts/SoundManager.h"
#include "content/components/MusicTrack.h"
#include "platform/media/audio.h"
#include "platform/media/audio_source.h"
#include "platform/media/settings.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace game::test {
namespace {

// --- sound, music and volume ------------------------------------------------------------------

// The settings screen's audio controls: the two toggles with their icons, the slider, and a
// music player beside another sound, as on the front end.
class AudioControls : public FrontendFixture {
public:
    // A quarter matches no volume expected in these tests, so a start-up that leaves the master
    // volume untouched fails the checks. It is static state and would otherwise carry over from an
    // earlier test.
    AudioControls() { sl::Audio::setMasterVolume(0.25f); }
    ~AudioControls() { sl::Audio::setMasterVolume(1); }

    // Kept apart from the constructor so that a test can fill the store first; the stored flags
    // and level have to be there before the holder goes active.
    void start() {
        sl::SceneObject& o = engine.createObject("Settings");
        // Inactive until the wiring below is done, so that both components come alive with their
        // icons, sprites and slider in place.
        o.setActive(false);
        music = &o.addComponent<MusicManager>();
        music->SoundImg = &engine.createObject("Sound Icon").addComponent<sl::Image>();
        music->MusicImg = &engine.createObject("Music Icon").addComponent<sl::Image>();
        music->S_On = sl::makeSprite("s on", sl::Color::white());
        music->S_Off = sl::makeSprite("s off", sl::Color::black());
        music->M_On = sl::makeSprite("m on", sl::Color::white());
        music->M_Off = sl::makeSprite("m off", sl::Color::black());
        volume = &o.addComponent<SoundManager>();
        slider = &engine.createObject("Volume").addComponent<sl::Slider>();
        volume->volumeslider = slider;
        // Moving the slider reaches the component only through this listener. The new value is
        // dropped because ChangeVolume() takes no argument.
        slider->onValueChanged.add(*volume, [this](float) { volume->ChangeVolume(); });
        sl::SceneObject& track = engine.createObject("Music");
        track.addComponent<sl::AudioSource>();
        track.addComponent<sl::content::MusicTrack>();
        shot = &engine.createObject("Gunshot").addComponent<sl::AudioSource>();
        o.setActive(true);
        engine.frame(kFrame);
    }
    // Looks the object up by path and dereferences it unchecked, so start() must have run.
    sl::AudioSource& musicSource() {
        return *engine.find("/Music")->getComponent<sl::AudioSource>();
    }

    MusicManager* music = nullptr;
    SoundManager* volume = nullptr;
    sl::Slider* slider = nullptr;
    // A source without a MusicTrack, the counterpart to the music: it shows that the music toggle
    // mutes nothing else.
    sl::AudioSource* shot = nullptr;
};

// The store is empty here, so sound on and level 1 come from the components' own defaults, and the
// level is expected to be readable from the store afterwards.
TEST(AudioSettings, AFreshInstallPlaysAtFullVolume) {
    AudioControls f;
    f.start();
    EXPECT_FLOAT_EQ(sl::Audio::masterVolume(), 1.0f);
    EXPECT_EQ(f.music->SoundImg->sprite, f.music->S_On);
    EXPECT_FLOAT_EQ(f.store().getFloat("musicvolume"), 1.0f);
    EXPECT_FLOAT_EQ(f.slider->value(), 1.0f);
}

// The master volume is the sound toggle times the slider; music only silences the music.
TEST(AudioSettings, TheTogglesAndTheSliderMeetInOneMasterVolume) {
    enum class Do { Slider, Sound, Music };
    // sliderValue counts only in Slider steps; the other rows carry 0 there as filler.
    struct Step {
        Do what;
        float sliderValue;
        float master;
        int sound;
        int music;
        bool musicMuted;
    };
    // The rows build on each other and can't be reordered. Moving the slider to 0.6 while the
    // sound is off keeps the master at 0, but the level is remembered: the next Sound press gives
    // 1 x 0.6 = 0.6. The sixth and seventh rows switch the sound off and on while the music is
    // off, and the music must stay muted throughout.
    const Step steps[] = {
        {Do::Slider, 0.4f, 0.4f, 1, 1, false}, {Do::Sound, 0, 0.0f, 0, 1, false},
        {Do::Slider, 0.6f, 0.0f, 0, 1, false}, {Do::Sound, 0, 0.6f, 1, 1, false},
        {Do::Music, 0, 0.6f, 1, 0, true},      {Do::Sound, 0, 0.0f, 0, 0, true},
        {Do::Sound, 0, 0.6f, 1, 0, true},      {Do::Music, 0, 0.6f, 1, 1, false},
    };
    AudioControls f;
    f.start();
    int n = 0;
    for (const Step& s : steps) {
        if (s.what == Do::Slider) f.slider->setValue(s.sliderValue);
        if (s.what == Do::Sound) f.music->Sound();
        if (s.what == Do::Music) f.music->Music();
        f.engine.frame(kFrame);
        ++n;
        EXPECT_FLOAT_EQ(sl::Audio::masterVolume(), s.master) << "step " << n;
        // The fallback of 1 makes a flag that has not been written yet count as on.
        EXPECT_EQ(f.store().getInt("sound", 1), s.sound) << "step " << n;
        EXPECT_EQ(f.store().getInt("music", 1), s.music) << "step " << n;
        EXPECT_EQ(f.musicSource().mute, s.musicMuted) << "step " << n;
        // Holds even in the steps with the sound off: that toggle works through the master volume
        // and leaves the sources' mute flags alone.
        EXPECT_FALSE(f.shot->mute) << "step " << n;
    }
    // Both toggles end switched on, so their icons must have come back to the "on" sprites.
    EXPECT_EQ(f.music->SoundImg->sprite, f.music->S_On);
    EXPECT_EQ(f.music->MusicImg->sprite, f.music->M_On);
}

// The expected master is sound times level: 1 x 1.0 with the music off, 0 x 0.7 = 0, and 1 x 0.3 =
// 0.3. The music flag has no part in it.
TEST(AudioSettings, TheScreenOpensWithTheStoredSoundAndLevel) {
    struct Case {
        int sound;
        int music;
        float level;
        float master;
    };
    for (const Case c : {Case{1, 0, 1.0f, 1.0f}, Case{0, 1, 0.7f, 0.0f}, Case{1, 1, 0.3f, 0.3f}}) {
        AudioControls f;
        f.store().setInt("sound", c.sound);
        f.store().setInt("music", c.music);
        f.store().setFloat("musicvolume", c.level);
        f.start();
        EXPECT_FLOAT_EQ(sl::Audio::masterVolume(), c.master) << c.sound << c.music << c.level;
    }
}

// The toggle swaps 0 and 1 only. With 5 stored a press matches neither, so both the stored value
// and the icon chosen at start-up stay as they were.
TEST(AudioSettings, AStoredFlagOtherThanZeroOrOneIsLeftAlone) {
    AudioControls f;
    f.store().setInt("sound", 5);
    f.start();
    const sl::Sprite icon = f.music->SoundImg->sprite;
    f.music->Sound();
    EXPECT_EQ(f.store().getInt("sound"), 5);
    EXPECT_EQ(f.music->SoundImg->sprite, icon);
}

// --- the menu ------------------------------------------------------------------------------------

class MenuScreen : public FrontendFixture {
public:
    MenuScreen() {
        sl::SceneObject& o = engine.createObject("Menu");
        o.setActive(false);
        menu = &o.addComponent<Menu>();
        // The list holds the addresses of the menu's own handles, so the loop assigns the fields
        // themselves. The panels start hidden and the two showcase objects shown, which is the
        // state with no overlay open.
        for (auto* panel :
             {&menu->menu, &menu->escape, &menu->gamemode, &menu->storepanel, &menu->rewarded}) {
            *panel = &engine.createObject("Panel");
            (*panel)->setActive(false);
        }
        menu->inventory = &engine.createObject("Showcase");
        menu->tuvcanvis = &engine.createObject("Touch");
        o.setActive(true);
        engine.frame(kFrame);
    }
    bool showcaseShown() const {
        return menu->inventory->activeSelf() && menu->tuvcanvis->activeSelf();
    }
    // Not the negation of showcaseShown(): with just one of the two objects active both return
    // false, so a half-done switch fails either check.
    bool showcaseHidden() const {
        return !menu->inventory->activeSelf() && !menu->tuvcanvis->activeSelf();
    }
    Menu* menu = nullptr;
};

TEST(MenuShowcase, AnyOpenOverlayHidesTheShowcaseAndClosingAllShowsIt) {
    using Field = sl::Ref<sl::SceneObject> Menu::*;
    // Pointers to members let one loop try each overlay alone, in a fresh menu, so no panel can
    // cover for another.
    const Field panels[] = {&Menu::rewarded, &Menu::storepanel, &Menu::menu, &Menu::escape,
                            &Menu::gamemode};
    for (Field panel : panels) {
        MenuScreen f;
        EXPECT_TRUE(f.showcaseShown());
        (f.menu->*panel)->setActive(true);
        // The showcase follows the panels during a frame, not at the setActive() call, hence a
        // frame before each check.
        f.engine.frame(kFrame);
        EXPECT_TRUE(f.showcaseHidden());
        (f.menu->*panel)->setActive(false);
        f.engine.frame(kFrame);
        EXPECT_TRUE(f.showcaseShown());
    }
}

TEST(MenuShowcase, TheRuleHoldsWithPanelsMissingFromTheScene) {
    MenuScreen f;
    // An emptied handle must neither stop the check nor count as an open overlay; the open
    // gamemode panel still has to hide the showcase.
    f.menu->rewarded.reset();
    f.menu->gamemode->setActive(true);
    f.engine.frame(kFrame);
    EXPECT_TRUE(f.showcaseHidden());
}

TEST(MenuExitDialog, NoShowsTheMenuAndUnmutesOnlyWhenBothFlagsSayTrue) {
    // A null pointer means the key is not written at all. The flags are strings, and one "True"
    // beside a "False" leaves the source muted.
    struct Case {
        const char* soundOn;
        const char* musicOn;
        bool unmuted;
    };
    for (const Case c : {Case{nullptr, nullptr, false}, Case{"True", "False", false},
                         Case{"True", "True", true}}) {
        MenuScreen f;
        if (c.soundOn) f.store().setString("SoundOn", c.soundOn);
        if (c.musicOn) f.store().setString("MusicOn", c.musicOn);
        auto& source = f.engine.createObject("Source").addComponent<sl::AudioSource>();
        // Muted beforehand, so that only No() can account for a source that ends up audible.
        source.mute = true;
        f.menu->No();
        EXPECT_TRUE(f.menu->menu->activeSelf());
        EXPECT_EQ(!source.mute, c.unmuted) << (c.soundOn ? c.soundOn : "-");
    }
}

TEST(MenuExitDialog, YesQuits) {
    MenuScreen f;
    // The quit request is process-wide; the fixture's destructor clears it for the next test.
    f.menu->yes();
    EXPECT_TRUE(sl::Application::quitRequested());
}

TEST(MenuLinks, EachButtonOpensItsPageAndTheSettingsFileMayMoveIt) {
    const auto dir = std::filesystem::temp_directory_path() / "siegeline-menu-links";
    std::filesystem::create_directories(dir);
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is loaded.
        std::ofstream(dir / "settings.json")
            << R"({"links": {"privacy": "https://example.net/our-privacy"}})";
    }
    sl::Settings::load(dir / "settings.json");
    MenuScreen f;
    f.menu->PrivacyPolicy();
    f.menu->Rateus();
    f.menu->Marshbuck();
    f.menu->Veldtrover();
    // The file names only the privacy link, so the other three fall back to the constants in Menu.
    // The order is that of the presses.
    EXPECT_EQ(sl::Web::opened(),
              (std::vector<std::string>{"https://example.net/our-privacy", Menu::kRateUsAddress,
                                        Menu::kMarshbuckAddress, Menu::kVeldtroverAddress}));
    // Unbound before the directory goes, so that later tests don't inherit the changed link.
    sl::Settings::unbind();
    std::filesystem::remove_all(dir);
}

// --- the promotion card ------------------------------------------------------------------------

class Promotion : public FrontendFixture {
public:
    // Only card 1 is left active, while an empty store selects card 0, so the component's own
    // choice can be told from the scene's. No frame is run: the cards must be right as soon as the
    // holder is active.
    void start(int cards = 3) {
        sl::SceneObject& o = engine.createObject("Promotion");
        o.setActive(false);
        promo = &o.addComponent<CrossPromoManager>();
        for (int i = 0; i < cards; ++i) {
            promo->_GameDataPause.emplace_back(&engine.createObject("Card " + std::to_string(i)));
            promo->_GameDataPause.back()->setActive(i == 1);  // as a scene might leave them
        }
        o.setActive(true);
    }
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (const auto& card : promo->_GameDataPause)
            out.push_back(card->activeSelf());
        return out;
    }
    CrossPromoManager* promo = nullptr;
};

TEST(CrossPromotion, EachPressMovesTheRotationOnAndOpensThePressedLink) {
    Promotion f;
    f.start();
    EXPECT_EQ(f.shown(), (std::vector<bool>{true, false, false}));
    const char* links[] = {"https://a.example.org/", "https://b.example.org/",
                           "https://c.example.org/"};
    // With three cards the index goes 0, 1, 2 and back to 0. Each press stores the new index and
    // shows that card, while the address opened is the one passed in, whatever the rotation says.
    const int stored[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        f.promo->DownloadGame(links[i]);
        EXPECT_EQ(f.store().getInt("CrossEnable"), stored[i]);
        std::vector<bool> expected(3, false);
        expected[static_cast<std::size_t>(stored[i])] = true;
        EXPECT_EQ(f.shown(), expected);
    }
    EXPECT_EQ(sl::Web::opened(), (std::vector<std::string>(links, links + 3)));
}

TEST(CrossPromotion, AStoredIndexOutsideTheCardsLeavesThemAsBuilt) {
    // 3 is the first index past the end, and it also tells a restart from a wrap: (3 + 1) % 3
    // would give 1, but the next press must store 0.
    for (int stored : {5, 3, -1, -7}) {
        Promotion f;
        f.store().setInt("CrossEnable", stored);
        f.start();
        EXPECT_EQ(f.shown(), (std::vector<bool>{false, true, false})) << stored;
        EXPECT_TRUE(sl::Log::contains("Nothing")) << stored;
        f.promo->DownloadGame("https://a.example.org/");
        EXPECT_EQ(f.store().getInt("CrossEnable"), 0) << stored;
        EXPECT_EQ(f.shown(), (std::vector<bool>{true, false, false})) << stored;
    }
}

TEST(CrossPromotion, TheNewIndexIsOnDiskBeforeTheAddressOpens) {
    const auto dir = std::filesystem::temp_directory_path() / "siegeline-promo-save";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "progress.db";
    Promotion f;
    // Set after the fixture is built and before start(), so that the component reads and writes
    // the store on disk instead of the engine's in-memory one.
    sl::Store::setCurrent(std::make_shared<sl::Store>(file));
    f.start();
    // Stays -1 if the launcher never runs or the key is not in the file, and either one fails the
    // check.
    int onDisk = -1;
    // With recording and headless mode off, the address goes on to the launcher set below, which
    // takes the place of a real browser.
    sl::Web::setRecording(false);
    sl::Application::setHeadless(false);
    sl::Web::setLauncher([&](const std::vector<std::string>&) {
        // A second store on the same file sees only what has been written out, not values the
        // first one still holds in memory.
        onDisk = sl::Store(file).getInt("CrossEnable", -1);
        return true;
    });
    f.promo->DownloadGame("https://a.example.org/");
    // The launcher captures locals of this test by reference, so it must be gone before they are.
    sl::Web::setLauncher({});
    sl::Web::setRecording(true);
    EXPECT_EQ(onDisk, 1);
    // The shared store lets go of the file before its directory is deleted.
    sl::Store::setCurrent(std::make_shared<sl::Store>());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game::test
