/*
 * Builds the settings panel: a backdrop with a card, three tabs and one page per tab, returned
 * hidden. The sound page is wired by hand to the music and volume components, while the other two
 * pages are generated from tables of pointers to PlayerSettings members, so a new row there is one
 * more table entry. ControlSettings collects the rows of both generated pages in shared lists, and
 * each widget's listener hands back its index in them. The components for music, volume and the
 * generated rows sit on a controller object outside the panel.
 */
#include <string>

#include "_Scripts/ChangePanel.h"
#include "_Scripts/ChangeSprite.h"
#include "_Scripts/MusicManager.h"
#include "_Scripts/SoundManager.h"
#include "content/components/ControlSettings.h"
#include "content/palette.h"
#include "content/scenes/main_menu.h"
#include "content/widgets.h"
#include "platform/core/object.h"
#include "platform/media/settings.h"
#include "platform/ui/binding.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sl::content {
namespace {

namespace a = ui::anchor;
namespace p = palette;

// The position in this list is the page index shared by the tab, its mark and the page itself.
// Index 0 gets the sound page and pageEntries tells 1 from 2, so reordering the names alone would
// put them over the wrong rows.
constexpr const char* kPages[] = {"SOUND", "CONTROLS", "VIDEO"};

// Rows run downwards from 150 in steps of 54: row 0 is at 150, row 2 at 42 and row 5, the last on
// the controls page, at -120. The parts of a row all take their height from here, which keeps them
// in line.
float rowY(int row) {
    return 150.0f - 54.0f * static_cast<float>(row);
}

Slider& slider(SceneObject& page, const std::string& name, int row, SettingRange range) {
    SceneObject& o = page.createChild(name + " Slider");
    auto& s = o.addComponent<Slider>();
    s.place(a::kCentre, {80, rowY(row)}, {360, 30});
    s.setRange(range.min, range.max);
    s.fillColor = Color::hex(p::kButtonAccent);
    return s;
}

void caption(SceneObject& page, const std::string& name, const char* text, int row) {
    ui::label(page, name + " Label", text, a::kCentre, {-290, rowY(row)}, {300, 40}, 24,
              Text::Align::Left);
}

// The text starts empty; buildPage stores a pointer to it beside the slider so that
// ControlSettings can fill it in.
Text& valueText(SceneObject& page, const std::string& name, int row) {
    return ui::label(page, name + " Value", "", a::kCentre, {330, rowY(row)}, {110, 40}, 24,
                     Text::Align::Left, Color::hex(p::kCoinGold));
}

struct SliderEntry {
    const char* name;
    const char* text;
    // A pointer to member says which setting the row edits without tying the table to one
    // PlayerSettings object.
    float PlayerSettings::*member;
    SettingRange range;
    const char* unit;
};
struct SwitchEntry {
    const char* name;
    const char* text;
    bool PlayerSettings::*member;
};
struct PageEntries {
    std::vector<SliderEntry> sliders;
    std::vector<SwitchEntry> switches;
};

// Both tables are static, so the returned reference stays valid after the call. Any page other
// than 1 yields the video rows, even 0, so the caller must keep the sound page away from here.
const PageEntries& pageEntries(int page) {
    static const PageEntries controls{
        {{"Mouse", "MOUSE LOOK", &PlayerSettings::mouseSensitivity, kSensitivityRange, "x"},
         {"Gamepad", "GAMEPAD LOOK", &PlayerSettings::gamepadSensitivity, kSensitivityRange, "x"},
         {"Touch", "TOUCH LOOK", &PlayerSettings::touchSensitivity, kSensitivityRange, "x"},
         {"Stick Size", "TOUCH STICK SIZE", &PlayerSettings::touchStickSize, kStickSizeRange, "x"},
         {"Stick Opacity", "TOUCH STICK OPACITY", &PlayerSettings::touchStickOpacity,
          kStickOpacityRange, "%"}},
        {{"Invert Y", "INVERT LOOK Y", &PlayerSettings::invertY}}};
    static const PageEntries video{
        {{"Field Of View", "FIELD OF VIEW", &PlayerSettings::fieldOfView, kFieldOfViewRange, "°"}},
        {{"Fullscreen", "FULLSCREEN", &PlayerSettings::fullscreen},
         {"VSync", "VSYNC", &PlayerSettings::vsync}}};
    return page == 1 ? controls : video;
}

void buildPage(SceneObject& page, int index, ControlSettings& settings) {
    const PageEntries& rows = pageEntries(index);
    int row = 0;
    for (const SliderEntry& s : rows.sliders) {
        caption(page, s.name, s.text, row);
        Slider& bar = slider(page, s.name, row, s.range);
        // Taken before the push, so it is the index of the entry about to be added. The list runs
        // on across pages: the controls page fills 0 to 4, and the field of view slider on the
        // video page becomes 5.
        const int at = static_cast<int>(settings.sliders.size());
        settings.sliders.push_back({&bar, &valueText(page, s.name, row), s.member, s.unit});
        // The listener keeps a Ref it can test and an index, not a pointer to the list entry,
        // which could move as the list grows.
        Ref<ControlSettings> target = &settings;
        bar.onValueChanged.add(settings, [target, at](float) {
            if (target) target->onSlider(at);
        });
        ++row;
    }
    for (const SwitchEntry& s : rows.switches) {
        caption(page, s.name, s.text, row);
        Button& flip = ui::button(page, std::string(s.name) + " Switch", "", a::kCentre,
                                  {80, rowY(row)}, {140, 50}, p::kButton);
        // Switches are numbered apart from the sliders, though both share the row counter: invert
        // Y is switch 0 in row 5, fullscreen is switch 1 and vsync switch 2.
        const int at = static_cast<int>(settings.switches.size());
        Text& state = ui::label(flip.object(), "State", "", a::kCentre, {0, 0}, {130, 44}, 24);
        state.bold = true;
        settings.switches.push_back({&state, s.member});
        bind(flip, settings, &ControlSettings::Toggle, at);
        ++row;
    }
}

void buildSoundPage(SceneObject& page, SceneObject& controller) {
    auto& music = controller.addComponent<game::MusicManager>();
    music.S_On = ui::sprite("icon Speaker", Color::white(), Icon::Speaker);
    music.S_Off = ui::sprite("icon SpeakerOff", Color::white(), Icon::SpeakerOff);
    music.M_On = ui::sprite("icon Music", Color::white(), Icon::Music);
    music.M_Off = ui::sprite("icon MusicOff", Color::white(), Icon::MusicOff);
    caption(page, "Sound", "SOUND", 0);
    Button& sound = ui::iconButton(page, "Sound Toggle", Icon::Speaker, a::kCentre, {-60, rowY(0)},
                                   56, p::kButton);
    // The result of find is used unchecked, so an icon button must have a child named "Icon" that
    // carries an Image.
    music.SoundImg = sound.object().find("Icon")->getComponent<Image>();
    bind(sound, music, &game::MusicManager::Sound);
    caption(page, "Music", "MUSIC", 1);
    Button& tune = ui::iconButton(page, "Music Toggle", Icon::Music, a::kCentre, {-60, rowY(1)}, 56,
                                  p::kButton);
    music.MusicImg = tune.object().find("Icon")->getComponent<Image>();
    bind(tune, music, &game::MusicManager::Music);
    caption(page, "Volume", "VOLUME", 2);
    auto& volume = controller.addComponent<game::SoundManager>();
    volume.volumeslider = &slider(page, "Volume", 2, {0, 1});
    // Bound after slider() has set the range of 0 to 1, so setting up the range cannot reach
    // ChangeVolume.
    bind(*volume.volumeslider, volume, &game::SoundManager::ChangeVolume);
}

}  // namespace

SceneObject& buildSettingsPanel(SceneObject& canvas) {
    Image& back = ui::backdrop(canvas, "Settings", Color(0, 0, 0, 0.6f));
    SceneObject& panel = back.object();
    Image& card =
        ui::panel(panel, "Card", a::kCentre, {0, 0}, {1000, 620}, Color::hex(p::kHudPanel, 0.96f));
    SceneObject& c = card.object();
    ui::label(c, "Title", "SETTINGS", a::kTop, {0, -40}, {600, 56}, 40).bold = true;

    // A child of the canvas and not of the panel, so hiding the panel does not switch off the
    // components placed on it.
    SceneObject& controller = canvas.createChild("Settings Controller");
    auto& controls = controller.addComponent<ControlSettings>();
    auto& pages = c.addComponent<game::ChangePanel>();
    auto& tabs = c.addComponent<game::ChangeSprite>();
    for (int i = 0; i < 3; ++i) {
        const float x = -220.0f + 220.0f * static_cast<float>(i);
        Button& tab = ui::button(c, std::string(kPages[i]) + " Tab", kPages[i], a::kTop, {x, -110},
                                 {200, 54}, p::kButton);
        Image& mark = ui::panel(c, std::string(kPages[i]) + " Mark", a::kTop, {x, -142}, {200, 6},
                                Color::hex(p::kButtonAccent));
        mark.object().setActive(false);
        tabs.selectedSprite.emplace_back(&mark.object());
        bind(tab, pages, &game::ChangePanel::OnChangePanel, i);
        bind(tab, tabs, &game::ChangeSprite::Change, i);
        SceneObject& page =
            ui::box(c, std::string(kPages[i]) + " Page", a::kCentre, {0, -20}, {960, 420});
        page.setActive(i == 0);
        pages._panel.emplace_back(&page);
        if (i == 0) {
            buildSoundPage(page, controller);
        } else {
            buildPage(page, i, controls);
        }
    }
    Button& reset = ui::button(c, "Reset", "DEFAULTS", a::kBottomLeft, {170, 46}, {260, 60},
                               p::kButton, Icon::Restart);
    bind(reset, controls, &ControlSettings::ResetToDefaults);
    Button& close = ui::button(c, "Close", "CLOSE", a::kBottom, {0, 46}, {220, 60}, p::kButton);
    // The close listener tests this Ref before use, so it does nothing once the panel is gone.
    Ref<SceneObject> self = &panel;
    close.onClick.add(close, [self] {
        if (self) self->setActive(false);
    });
    // The panel is handed back inactive; the caller has to activate it to show it.
    panel.setActive(false);
    return panel;
}

}  // namespace sl::content
