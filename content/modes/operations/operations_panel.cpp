/*
 * Builds the front end's way into the operations: a mode button, a panel of three cards and a
 * deploying screen. buildOperationsChoice has to run first, because the OperationsMenu it puts on
 * the button is what buildOperationsPanel binds the cards to. Pressing a card calls the menu's
 * Deploy with that card's operation value. The two unlock keys go both to the menu and to
 * EnvLocking, so a change of key must reach both.
 */
#include "content/modes/operations/operations_panel.h"

#include <string>

#include "_Scripts/EnvLocking.h"
#include "_Scripts/Loading_Script.h"
#include "_Scripts/PanelSwitching.h"
#include "_Scripts/StoreKeys.h"
#include "_Scripts/WeaponSwitch.h"
#include "content/components/ChoiceHighlight.h"
#include "content/components/OperationChoice.h"
#include "content/components/OperationsMenu.h"
#include "content/components/PlayOnShow.h"
#include "content/palette.h"
#include "content/widgets.h"
#include "platform/core/object.h"
#include "platform/media/animation_clip.h"
#include "platform/media/animation_player.h"
#include "platform/ui/binding.h"
#include "platform/ui/image.h"

namespace sl::content {
namespace {

namespace a = ui::anchor;
namespace p = palette;

// The texts of a card, its face colour as 0xRRGGBB, and the OperationChoice value that its press
// hands to Deploy.
struct Card {
    const char* name;
    const char* kind;
    const char* detail;
    unsigned colour;
    int operation;
};
// The order matters: cards are laid out from left to right in it, and buildOperationsPanel puts
// the lock looks on indexes 1 and 2.
const Card kCards[] = {
    {"SLUM STREET", "NUMBERED LEVELS", "12 levels, each one harder", 0x8e5a48,
     OperationChoice::Levels},
    {"JUNGLE", "WAR ZONE", "Fight up the trail to extraction", 0x3f5a2c, OperationChoice::WarZone},
    {"MOUNTAIN PASS", "TRIGGER WAVES", "Four waves down the pass", 0x4f6e9a,
     OperationChoice::Waves},
};

// The locked look of a card (a dark veil with the lock and what opens it) and its unlocked
// look (a small OPEN badge); EnvLocking shows one of the two.
void lockLooks(SceneObject& card, const char* opensWith, SceneObject*& locked,
               SceneObject*& unlocked) {
    // As large as the card's face, and added after the card's texts, so that it covers them.
    Image& veil = ui::panel(card, "Locked", a::kCentre, {0, 0}, {300, 360}, Color(0, 0, 0, 0.72f));
    ui::icon(veil.object(), "Lock", Icon::Lock, a::kCentre, {0, 30}, {80, 80});
    ui::label(veil.object(), "Opens", opensWith, a::kCentre, {0, -50}, {280, 60}, 22);
    Image& badge =
        ui::panel(card, "Unlocked", a::kTop, {0, -30}, {120, 36}, Color::hex(p::kGood, 0.9f));
    ui::label(badge.object(), "Caption", "OPEN", a::kCentre, {0, 0}, {110, 32}, 22).bold = true;
    // Neither look is hidden here; the caller passes both on to EnvLocking.
    locked = &veil.object();
    unlocked = &badge.object();
}

SceneObject& card(SceneObject& parent, OperationsMenu& menu, const Card& c, float x) {
    SceneObject& o = parent.createChild(std::string("Card ") + c.name);
    auto& face = o.addComponent<Image>();
    face.place(a::kCentre, {x, -10}, {300, 360});
    face.color = Color::hex(c.colour, 0.95f);
    // The button shares the face's object and rectangle, so the whole card takes the press.
    auto& press = o.addComponent<Button>();
    press.place(a::kCentre, {x, -10}, {300, 360});
    bind(press, menu, &OperationsMenu::Deploy, c.operation);
    ui::label(o, "Name", c.name, a::kCentre, {0, 60}, {280, 56}, 34).bold = true;
    ui::label(o, "Kind", c.kind, a::kCentre, {0, 16}, {280, 32}, 22, Text::Align::Center,
              Color::hex(p::kObjective));
    ui::label(o, "Detail", c.detail, a::kCentre, {0, -30}, {280, 60}, 20);
    ui::label(o, "Deploy", "DEPLOY", a::kBottom, {0, 36}, {200, 40}, 26).bold = true;
    return o;
}

void animate(SceneObject& panel) {
    auto& player = panel.addComponent<AnimationPlayer>();
    // On unscaled time the clips keep running even when the game's time is stopped.
    player.unscaledTime = true;
    player.add(AnimationClip::scaleTo("enter", {0.85f, 0.85f, 1}, Vec3::one(), 0.15f));
    player.add(AnimationClip::scaleTo("exit", Vec3::one(), {0.85f, 0.85f, 1}, 0.25f));
    // Only "enter" is tied to showing the panel; "exit" is just registered with the player under
    // its name.
    panel.addComponent<PlayOnShow>().clip = "enter";
}

SceneObject& deployingScreen(SceneObject& canvas) {
    Image& back = ui::backdrop(canvas, "Deploying", Color::hex(0x0b0e11));
    ui::label(back.object(), "Title", "DEPLOYING...", a::kCentre, {0, 20}, {800, 70}, 48).bold =
        true;
    ui::label(back.object(), "Hint", "Stand by for insertion.", a::kCentre, {0, -40}, {800, 40},
              24);
    // Sits on the backdrop itself, where buildOperationsPanel fetches it with getComponent.
    back.object().addComponent<game::Loading_Script>();
    back.object().setActive(false);
    return back.object();
}

}  // namespace

OperationsMenu& buildOperationsChoice(SceneObject& canvas, Vec2 choice) {
    // The menu sits on the always-shown mode button: it must see STORY and SURVIVAL pressed
    // while its panel is closed.
    Button& mode =
        ui::button(canvas, "Operations", "OPERATIONS", a::kLeft, choice, {220, 60}, p::kButton);
    auto& menu = mode.object().addComponent<OperationsMenu>();
    menu.jungleKey = game::keys::Jungle_Unlocked;
    menu.mountainKey = game::keys::Mountain_Unlocked;
    bind(mode, menu, &OperationsMenu::Choose);
    auto& highlight = mode.object().addComponent<ChoiceHighlight>();
    highlight.key = game::keys::Operations_Mode;
    highlight.image = mode.object().getComponent<Image>();
    return menu;
}

// Completes the menu as well as building the panel: `deploying` and `loader` stay unset until this
// has run.
void buildOperationsPanel(SceneObject& canvas, game::WeaponSwitch& shop,
                          game::PanelSwitching& switcher, OperationsMenu& menu) {
    Image& back = ui::backdrop(canvas, "Operations_Panel", Color(0, 0, 0, 0.6f));
    Image& frame = ui::panel(back.object(), "Card", a::kCentre, {0, 0}, {1060, 560},
                             Color::hex(p::kHudPanel, 0.95f));
    ui::label(frame.object(), "Title", "SELECT OPERATION", a::kTop, {0, -44}, {800, 60}, 44).bold =
        true;
    SceneObject* cards[3] = {};
    // The centres fall at x = -340, 0 and 340. Cards 300 wide leave gaps of 40, and the outer
    // edges at 490 stay inside the frame's half width of 530.
    for (int i = 0; i < 3; ++i)
        cards[i] = &card(frame.object(), menu, kCards[i], -340.0f + 340.0f * static_cast<float>(i));

    auto& locking = back.object().addComponent<game::EnvLocking>();
    locking.setStringValue1 = game::keys::Jungle_Unlocked;
    locking.setStringValue2 = game::keys::Mountain_Unlocked;
    SceneObject *jungleLocked = nullptr, *jungleOpen = nullptr, *mountLocked = nullptr,
                *mountOpen = nullptr;
    // Card 0, Slum Street, gets no lock looks. The captions are plain text, separate from the
    // unlock keys, so they have to be kept in step with the unlocking rule by hand.
    lockLooks(*cards[1], "Win story mission 4", jungleLocked, jungleOpen);
    lockLooks(*cards[2], "Win story mission 8", mountLocked, mountOpen);
    locking.JungleLocked = jungleLocked;
    locking.JungleUnlocked = jungleOpen;
    locking.MountLocked = mountLocked;
    locking.MountUnlocked = mountOpen;

    Button& close =
        ui::button(frame.object(), "Close", "BACK", a::kBottom, {0, 40}, {220, 56}, p::kButton);
    bind(close, switcher, &game::PanelSwitching::Swape, Ref<SceneObject>(&back.object()));
    animate(back.object());

    // Added to the canvas after the panel, so that it covers the cards.
    SceneObject& deploying = deployingScreen(canvas);
    menu.deploying = &deploying;
    menu.loader = deploying.getComponent<game::Loading_Script>();
    back.object().setActive(false);
    shop.Operations_Panel = &back.object();
}

}  // namespace sl::content
