/*
 * Builds the front end's menu on a canvas that already holds the armoury: the main panel, the
 * panels that open from it and the controller object that carries the menu logic, the daily reward
 * and the back key. The panels built here start hidden and are shown or hidden by button presses,
 * through small callbacks or through handlers bound on the controller's components. Each panel
 * builder fills in the fields of the component it serves and returns the panel with its closing
 * button, which the back key needs at the end. Creation order matters, because later children of
 * the canvas lie over earlier ones.
 */
#include "content/scenes/main_menu.h"

#include <string>

#include "_Scripts/CrossPromoManager.h"
#include "_Scripts/DailyReward.h"
#include "_Scripts/FireBase_Manager.h"
#include "_Scripts/Menu.h"
#include "_Scripts/PanelSwitching.h"
#include "_Scripts/WeaponSwitch.h"
#include "content/analytics.h"
#include "content/components/BackKey.h"
#include "content/modes/story/missions.h"
#include "content/palette.h"
#include "content/weapons.h"
#include "content/widgets.h"
#include "platform/core/object.h"
#include "platform/media/settings.h"
#include "platform/ui/binding.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace sl::content {
namespace {

namespace a = ui::anchor;
namespace p = palette;
using game::FireBase_Manager;
using game::Menu;

// A button that shows one object and hides another (the screen's own panel bindings).
void opens(Button& button, SceneObject* show, SceneObject* hide) {
    // The callback outlives this call, so it holds its own handles by value. Either side may be
    // null: a close button passes nothing to show, and a button whose panel lies over the menu
    // passes nothing to hide.
    Ref<SceneObject> shown = show, hidden = hide;
    button.onClick.add(button, [shown, hidden] {
        if (hidden) hidden->setActive(false);
        if (shown) shown->setActive(true);
    });
}

// Makes a dimmed full backdrop with a titled card in its middle. The backdrop is what callers show
// and hide, and the card goes with it as its child; new content belongs on the card, handed back
// through cardOut, which must not be null. The title is 40 units narrower than the card, so a card
// 1120 wide gets a title of 1080.
SceneObject& overlay(SceneObject& canvas, const char* name, Vec2 size, const char* title,
                     Image** cardOut) {
    Image& back = ui::backdrop(canvas, name, Color(0, 0, 0, 0.6f));
    Image& card =
        ui::panel(back.object(), "Card", a::kCentre, {0, 0}, size, Color::hex(p::kHudPanel, 0.96f));
    ui::label(card.object(), "Title", title, a::kTop, {0, -40}, {size.x - 40, 56}, 40).bold = true;
    back.object().setActive(false);
    *cardOut = &card;
    return back.object();
}

// The button is returned as well as bound, so that the back key can be given the same way out of
// the panel as the player's tap.
Button& closer(SceneObject& card, SceneObject& panel, const char* caption = "CLOSE") {
    Button& close = ui::button(card, "Close", caption, a::kBottom, {0, 46}, {220, 60}, p::kButton);
    opens(close, nullptr, &panel);
    return close;
}

// --- the reward calendar ---------------------------------------------------------------------

struct Calendar {
    // What the caller needs later: the panel for the button that opens it, and the closing button
    // for the back key.
    SceneObject* panel;
    Button* close;
};

// Makes the seven day tiles and registers their parts with the reward component, which must
// outlive the tiles' click bindings. The text lines start empty and the check marks hidden, so a
// tile's state is left to the component.
Calendar buildCalendar(SceneObject& canvas, game::DailyReward& reward) {
    Image* card = nullptr;
    SceneObject& panel = overlay(canvas, "Daily Reward", {1120, 520}, "DAILY REWARD", &card);
    ui::label(card->object(), "Hint", "A reward every day you come back: seven days, then again.",
              a::kTop, {0, -92}, {1000, 34}, 22, Text::Align::Center, Color(1, 1, 1, 0.75f));
    for (int day = 0; day < 7; ++day) {
        // Tiles stand 150 apart around the card's centre: day 0 at -450, day 3 at 0, day 6 at 450.
        // At 136 wide they leave gaps of 14, and the outer edges at 518 stay inside the card's
        // half width of 560.
        const float x = -450.0f + 150.0f * static_cast<float>(day);
        Button& tile = ui::button(card->object(), "Day " + std::to_string(day + 1), "", a::kCentre,
                                  {x, -10}, {136, 220}, day == 6 ? p::kButtonAccent : p::kButton);
        SceneObject& o = tile.object();
        // All seven tiles call the same handler and pass no day number, so the tile that was
        // pressed does not tell the component which day is meant.
        bind(tile, reward, &game::DailyReward::GetReward);
        ui::label(o, "Day", "DAY " + std::to_string(day + 1), a::kTop, {0, -26}, {130, 34}, 24)
            .bold = true;
        ui::icon(o, "Coin", Icon::Coin, a::kCentre, {0, 22}, {52, 52}, Color::hex(p::kCoinGold));
        // The amount shown is read from the reward's own table, so a change there reaches the
        // tile; the table needs at least seven entries.
        ui::label(
            o, "Coins", std::to_string(game::DailyReward::kCoins[static_cast<std::size_t>(day)]),
            a::kCentre, {0, -24}, {130, 34}, 28, Text::Align::Center, Color::hex(p::kCoinGold));
        Text& line = ui::label(o, "Line", "", a::kBottom, {0, 26}, {132, 30}, 17);
        Image& claimed = ui::icon(o, "Claimed", Icon::Check, a::kTopRight, {-18, -18}, {30, 30},
                                  Color::hex(p::kGood));
        claimed.object().setActive(false);
        // The three lists grow together, so one index means the same day in each of them. Skipping
        // an entry for one tile would shift the parts of all later days.
        reward.DayButton.emplace_back(o.getComponent<Image>());
        reward.ClaimedImages.emplace_back(&claimed);
        reward.ButtonTexts.emplace_back(&line);
    }
    reward.RewardPanel = &panel;
    return {&panel, &closer(card->object(), panel)};
}

// --- the promotion card ----------------------------------------------------------------------

struct Promoted {
    const char* name;
    const char* tagline;
    const char* link;
    const char* address;
    unsigned colour;
};
// The order counts: the card built from row i takes its download link from row i again in a second
// loop. The first two rows share their links with the Menu class, which also has a button of its
// own for each of them.
constexpr Promoted kPromoted[] = {
    {"MARSHBUCK", "Hunt the wetlands at dawn.", Menu::kMarshbuckLink, Menu::kMarshbuckAddress,
     0x3f7a4a},
    {"VELDTROVER", "Drive the savannah, rescue the herds.", Menu::kVeldtroverLink,
     Menu::kVeldtroverAddress, 0xb07a2e},
    {"IRONHOLLOW", "Hold the mine against the night.", "ironhollow",
     "https://store.example.org/app/ironhollow", 0x4a5a8a},
};

struct Promotion {
    SceneObject* panel;
    Button* close;
};

// The cards are stacked on the same spot, so just one may be active at a time. The component that
// rotates them sits on their parent, inside the hidden panel.
Promotion buildMoreGames(SceneObject& canvas, Menu& menu) {
    Image* card = nullptr;
    SceneObject& panel = overlay(canvas, "More Games", {760, 540}, "MORE GAMES", &card);
    SceneObject& cards = ui::box(card->object(), "Cards", a::kCentre, {0, 45}, {700, 260});
    std::vector<Ref<SceneObject>> built;
    for (const Promoted& game : kPromoted) {
        Image& art = ui::panel(cards, game.name, a::kCentre, {0, 0}, {680, 260},
                               Color::hex(game.colour, 0.95f));
        SceneObject& o = art.object();
        ui::label(o, "Name", game.name, a::kTop, {0, -40}, {640, 60}, 48).bold = true;
        ui::label(o, "Tagline", game.tagline, a::kCentre, {0, 10}, {640, 36}, 24);
        Button& download = ui::button(o, "Download", "DOWNLOAD", a::kBottom, {0, 50}, {280, 64},
                                      p::kButtonAccent, Icon::ArrowRight);
        built.emplace_back(&o);
        // The card is already in the list here, so the size is 1 on the first pass and larger on
        // the later ones: the first card stays active and the rest are hidden.
        o.setActive(built.size() == 1);  // the first game until the rotation says otherwise
        (void)download;
    }
    // The manager starts with the panel and shows the card the rotation stands on.
    auto& promo = cards.addComponent<game::CrossPromoManager>();
    // The list keeps the order of kPromoted, so a position in the rotation and a row in the table
    // name the same game.
    promo._GameDataPause = built;
    for (std::size_t i = 0; i < built.size(); ++i) {
        // Found by the name given in the first loop and used without a check, so the two names
        // must stay the same.
        Button& download = *built[i]->find("Download")->getComponent<Button>();
        bind(download, promo, &game::CrossPromoManager::DownloadGame,
             Settings::link(kPromoted[i].link, kPromoted[i].address));
    }
    ui::label(card->object(), "Also", "ALSO FROM US", a::kBottom, {-250, 130}, {200, 30}, 20,
              Text::Align::Center, Color(1, 1, 1, 0.7f));
    // This button and the next go straight to the menu's handlers and do not depend on which card
    // the rotation shows.
    bind(ui::button(card->object(), "Marshbuck", "MARSHBUCK", a::kBottom, {-40, 130}, {200, 48},
                    p::kButton),
         menu, &Menu::Marshbuck);
    bind(ui::button(card->object(), "Veldtrover", "VELDTROVER", a::kBottom, {190, 130}, {220, 48},
                    p::kButton),
         menu, &Menu::Veldtrover);
    return {&panel, &closer(card->object(), panel)};
}

// --- the exit dialog -------------------------------------------------------------------------

struct ExitDialog {
    SceneObject* panel;
    Button* no;
};

// The No button carries two actions, hiding the dialog and telling the menu, while Yes hides
// nothing itself and leaves the outcome to Menu::yes. The menu also gets the panel as its escape
// field.
ExitDialog buildExitDialog(SceneObject& canvas, Menu& menu) {
    Image* card = nullptr;
    SceneObject& panel = overlay(canvas, "Exit", {560, 280}, "QUIT SIEGELINE?", &card);
    ui::label(card->object(), "Note", "Your coins and progress are saved.", a::kCentre, {0, 20},
              {500, 34}, 22, Text::Align::Center, Color(1, 1, 1, 0.75f));
    Button& yes =
        ui::button(card->object(), "Yes", "YES", a::kBottom, {-130, 60}, {200, 70}, p::kBad);
    reportPress(yes, &FireBase_Manager::Quit);
    bind(yes, menu, &Menu::yes);
    Button& no =
        ui::button(card->object(), "No", "NO", a::kBottom, {130, 60}, {200, 70}, p::kButton);
    opens(no, nullptr, &panel);
    bind(no, menu, &Menu::No);
    menu.escape = &panel;
    return {&panel, &no};
}

// --- the main menu ---------------------------------------------------------------------------

struct MenuButton {
    const char* name;
    const char* caption;
    Icon icon;
};
// The position in this table sets both the row on screen and the index by which buildMainMenu
// binds the action: 0 is play, 2 the daily reward, 6 exit. Reordering the rows means changing
// those indices too.
constexpr MenuButton kButtons[] = {
    {"Play", "PLAY", Icon::Play},
    {"Settings", "SETTINGS", Icon::Gear},
    {"Daily Reward", "DAILY REWARD", Icon::Gift},
    {"More Games", "MORE GAMES", Icon::Star},
    {"Privacy", "PRIVACY", Icon::Lock},
    {"Rate", "RATE US", Icon::Star},
    {"Exit", "EXIT", Icon::Cross},
};

// Rows go down in steps of 64: row 0 sits at 190, row 1 at 126 and row 6 at -194. With a height of
// 56 that leaves 8 between buttons. Row 0 alone gets the accent colour.
Button& menuButton(SceneObject& panel, int row, const MenuButton& b) {
    const bool play = row == 0;
    return ui::button(panel, b.name, b.caption, a::kLeft, {250, 190.0f - 64.0f * row}, {340, 56},
                      play ? p::kButtonAccent : p::kButton, b.icon);
}

}  // namespace

// Needs an armoury that is already built, since the fields of parts are read at once and their
// panels are searched for close buttons. The home button is created before the menu panel so that
// the panel covers it until play hides the panel.
void buildMainMenu(SceneObject& canvas, const FrontEndParts& parts) {
    // The armoury's way back to the menu, under the menu itself.
    Button& home =
        ui::iconButton(canvas, "Menu Button", Icon::Home, a::kTopLeft, {48, -44}, 60, p::kButton);
    // Opaque: the armoury waits behind it, out of sight.
    Image& back = ui::backdrop(canvas, "Main Menu", Color::white());
    back.sprite = makeGradientSprite("main menu", Color::hex(0x1c2229), Color::hex(0x3b2c22));
    SceneObject& panel = back.object();
    ui::icon(panel, "Emblem", Icon::Crosshair, a::kRight, {-330, 20}, {420, 420},
             Color(1, 1, 1, 0.06f));
    // Both numbers come from the content tables, so adding a mission or a showcase weapon changes
    // the line without an edit here.
    const std::string tagline = std::to_string(kMissionCount) + " MISSIONS  ·  SURVIVAL  ·  " +
                                std::to_string(showcaseWeapons().size()) + " WEAPONS";
    ui::label(panel, "Tagline", tagline, a::kRight, {-330, -250}, {600, 34}, 22,
              Text::Align::Center, Color(1, 1, 1, 0.45f));
    ui::label(panel, "Title", "SIEGELINE", a::kLeft, {250, 280}, {520, 90}, 72).bold = true;
    ui::label(panel, "Subtitle", "hold the line", a::kLeft, {250, 232}, {520, 30}, 24,
              Text::Align::Center, Color::hex(p::kObjective));

    // The coins stay in sight over the menu, under the panels that open from it.
    if (SceneObject* wallet = canvas.find("Wallet"))
        wallet->transform().setSiblingIndex(panel.transform().siblingIndex());

    // The controller is a child of the canvas and not of the menu panel, so hiding the panel for
    // the armoury leaves the menu, the reward and the back key active.
    SceneObject& controller = canvas.createChild("Menu");
    auto& menu = controller.addComponent<Menu>();
    auto& reward = controller.addComponent<game::DailyReward>();
    // One day in seconds: 24 x 60 x 60.
    reward.secondsToWait = 86'400;
    reward.AvailableSprite = ui::sprite("reward waiting", Color::hex(p::kButtonAccent));
    reward.NtAvailaableSprite = ui::sprite("reward collected", Color::hex(p::kButton));
    menu.menu = &panel;
    menu.gamemode = parts.shop.Level_Panel;
    menu.inventory = &parts.showcase;
    menu.tuvcanvis = &parts.showcaseTouch;

    Button* buttons[std::size(kButtons)];
    for (std::size_t i = 0; i < std::size(kButtons); ++i)
        buttons[i] = &menuButton(panel, static_cast<int>(i), kButtons[i]);
    Button& play = *buttons[0];
    Button& dailyReward = *buttons[2];
    reward.MenurewardBtn = dailyReward.object().getComponent<Image>();
    // The two reward sprites are made in the button colours already, so the image's own colour is
    // set to white.
    dailyReward.object().getComponent<Image>()->color = Color::white();

    // These come after the menu panel and therefore lie over it. The calendar needs the reward
    // component and the other two need the menu, so the components are added first.
    SceneObject& settings = buildSettingsPanel(canvas);
    const Calendar calendar = buildCalendar(canvas, reward);
    const Promotion promotion = buildMoreGames(canvas, menu);
    const ExitDialog exit = buildExitDialog(canvas, menu);
    menu.rewarded = calendar.panel;
    menu.storepanel = promotion.panel;

    // Play only takes the opaque menu away; the armoury behind it is there already and needs no
    // showing.
    opens(play, nullptr, &panel);
    reportPress(play, &FireBase_Manager::Play_Button);
    // The menu stays active under the settings, the calendar, the promotion card and the exit
    // dialog, so closing one of them has nothing to bring back.
    opens(*buttons[1], &settings, nullptr);
    reportPress(*buttons[1], &FireBase_Manager::Settings_Button);
    opens(dailyReward, calendar.panel, nullptr);
    reportPress(dailyReward, &FireBase_Manager::Daily_Reward_Button);
    opens(*buttons[3], promotion.panel, nullptr);
    // This press does two things, opening the panel and telling the menu, whereas the privacy and
    // rating buttons below open no panel here and just call their handlers.
    bind(*buttons[3], menu, &Menu::MoreGames);
    bind(*buttons[4], menu, &Menu::PrivacyPolicy);
    bind(*buttons[5], menu, &Menu::Rateus);
    opens(*buttons[6], exit.panel, nullptr);  // the dialog stands over the menu

    // The reverse of play: showing the opaque panel again covers the armoury, so nothing has to be
    // hidden.
    opens(home, &panel, nullptr);
    auto& backKey = controller.addComponent<BackKey>();
    auto* settingsClose = settings.find("Card/Close")->getComponent<Button>();
    // Each entry pairs a panel with the button that leaves it; the loading panel has none, so its
    // button is null. The lookups rely on those panels keeping a child "Card" with a "Close"
    // button in it. A new panel that should answer to the back key needs an entry here.
    backKey.panels = {
        {exit.panel, exit.no},
        {parts.shop.loading_Panel, nullptr},
        {parts.shop.NotEnough, parts.shop.NotEnough->find("Card/Close")->getComponent<Button>()},
        {parts.shop.Level_Panel,
         parts.shop.Level_Panel->find("Card/Close")->getComponent<Button>()},
        {&settings, settingsClose},
        {calendar.panel, calendar.close},
        {promotion.panel, promotion.close}};
    // Exit raises the quit dialog and home brings back the menu.
    backKey.fallback = {buttons[6], &home};
}

}  // namespace sl::content
