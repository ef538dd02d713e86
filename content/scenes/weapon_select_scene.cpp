/*
 * Builds the armoury: a 3D stage with the showcase weapons, and over it a canvas with the shop,
 * the choices, the thumbnails and the panels that open on top. One WeaponSwitch is the hub: the
 * builders fill its lists and pointers and bind buttons to its methods, while PanelSwitching
 * closes the panels. Weapons are matched by index alone, so the stage and the thumbnails both walk
 * showcaseWeapons() in the same order. The stage must come first, because later steps look up its
 * camera and showcase by name.
 */
#include "content/scenes/weapon_select_scene.h"

#include <string>

#include "_Scripts/CamerOrbit.h"
#include "_Scripts/ChangeImages.h"
#include "_Scripts/GunRatate.h"
#include "_Scripts/LevelLoader.h"
#include "_Scripts/LevelLoading.h"
#include "_Scripts/PanelSwitching.h"
#include "_Scripts/Score.h"
#include "_Scripts/StoreKeys.h"
#include "_Scripts/WeaponSwitch.h"
#include "_Scripts/rotateCar.h"
#include "content/analytics.h"
#include "content/components/ChoiceHighlight.h"
#include "content/components/MusicTrack.h"
#include "content/components/PlayOnShow.h"
#include "content/components/ShowcaseStrip.h"
#include "content/geometry.h"
#include "content/modes/operations/operations_panel.h"
#include "content/modes/story/missions.h"
#include "content/palette.h"
#include "content/scenes/main_menu.h"
#include "content/weapons.h"
#include "content/widgets.h"
#include "platform/core/camera.h"
#include "platform/core/light.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/media/animation_clip.h"
#include "platform/media/animation_player.h"
#include "platform/ui/binding.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace sl::content {
namespace {

namespace a = ui::anchor;
namespace p = palette;
using game::FireBase_Manager;
using game::WeaponSwitch;

// --- the showcase stage ----------------------------------------------------------------------

void buildStage(Scene& scene, WeaponSwitch& shop) {
    namespace g = geometry;
    SceneObject& sun = scene.createObject("Sun");
    sun.transform().setRotation(Quat::euler(40, -35, 0));
    Light& light = sun.addComponent<Light>();
    light.color = Color::hex(0xfff0dc);
    light.ambient = Color::hex(0x59606a);

    SceneObject& camera = scene.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0, 2.2f, -4.0f});
    // The camera aims at the very point where the "Showcase" object is placed below, so the two
    // positions have to change together.
    camera.transform().lookAt({0, 1.15f, 0});
    Camera& view = camera.addComponent<Camera>();
    view.fieldOfView = 40;
    view.skyTop = Color::hex(0x20262e);
    view.skyHorizon = Color::hex(0x3a4048);
    view.fogColor = Color::hex(0x2a3038);

    SceneObject& stage = scene.createObject("Stage");
    g::block(stage, "Floor", {0, -0.1f, 0}, {14, 0.2f, 14}, p::kConcreteDark);
    g::block(stage, "Back Wall", {0, 3, 4}, {14, 6, 0.4f}, p::kConcrete);
    g::pillar(stage, "Pedestal", {0, 0, 0}, 0.6f, 0.7f, p::kMetalDark);
    g::crateStack(stage, {-4.2f, 0, 3.0f}, 15);
    g::sandbags(stage, {4.6f, 0, 3.2f}, 3.0f, -10);
    g::pillar(stage, "Side Pedestal", {-2.6f, 0, 1.6f}, 0.35f, 0.5f, p::kMetalDark);
    SceneObject& ammo = stage.createChild("Ammo Display");
    ammo.transform().setPosition({-2.6f, 0.72f, 1.6f});
    ammo.addComponent<game::GunRatate>();
    g::block(ammo, "Ammo Box", {0, 0, 0}, {0.5f, 0.3f, 0.3f}, p::kObjective);

    SceneObject& table = scene.createObject("Showcase");
    table.transform().setPosition({0, 1.15f, 0});
    // Turns slowly on its own; a sideways drag turns it by hand.
    table.addComponent<game::rotateCar>().sensitivity = 0.3f;
    auto& orbit = camera.addComponent<game::CamerOrbit>();
    orbit.target = &table;
    // A close look at a hand-held weapon: nearer than the orbit's own defaults allow.
    orbit.orbitSettings.minDistance = 2.5f;
    // These limits, 2.5 and 8, are repeated as the range of the distance slider in
    // buildShowcaseTouch; change both together or the slider and the orbit will disagree.
    orbit.orbitSettings.maxDistance = 8;
    orbit.orbitSettings.distance = 6;
    int index = 0;
    // Each pass adds one element to every one of the five lists, so index i means the same weapon
    // in the models, prices, damage, range and power values. Skipping an entry in just one of them
    // would shift every later weapon.
    for (const ShowcaseWeapon& entry : showcaseWeapons()) {
        SceneObject& model = table.createChild("Weapon " + std::to_string(index++));
        model.transform().setLocalScale({2.4f, 2.4f, 2.4f});
        model.transform().setLocalRotation(Quat::euler(0, 90, 0));
        buildWeaponModel(model, entry, false);
        model.setActive(index == 1);  // weapon 0 until the switch takes over
        shop.weapon.emplace_back(&model);
        shop.prices.push_back(entry.price);
        shop.damagesValues.push_back(entry.damage);
        shop.rangeValues.push_back(entry.range);
        shop.powerValues.push_back(entry.power);
    }
}

// --- the panels ------------------------------------------------------------------------------

// A panel that pops in when shown and plays "exit" when closed through the panel switch.
void animatePanel(SceneObject& panel) {
    auto& player = panel.addComponent<AnimationPlayer>();
    player.unscaledTime = true;
    player.add(AnimationClip::scaleTo("enter", {0.85f, 0.85f, 1}, Vec3::one(), 0.15f));
    // This clip leaves the panel at 0.85, the scale "enter" starts from, so the next showing grows
    // it back to full size.
    player.add(AnimationClip::scaleTo("exit", Vec3::one(), {0.85f, 0.85f, 1}, 0.25f));
    // The clip is chosen by name, so this string has to match the one given to scaleTo above.
    panel.addComponent<PlayOnShow>().clip = "enter";
}

// Binds the press to Swape with the panel as its argument, so one switcher serves several panels.
// The callers here also run animatePanel on the same object, which supplies the "exit" clip for
// closing.
Button& closeButton(SceneObject& card, game::PanelSwitching& switcher, SceneObject& panel,
                    const char* caption, Vec2 at, Vec2 position) {
    Button& close = ui::button(card, "Close", caption, at, position, {220, 64}, p::kButton);
    bind(close, switcher, &game::PanelSwitching::Swape, Ref<SceneObject>(&panel));
    return close;
}

void buildNotEnough(SceneObject& canvas, WeaponSwitch& shop, game::PanelSwitching& switcher) {
    Image& back = ui::backdrop(canvas, "NotEnough", Color(0, 0, 0, 0.5f));
    Image& card = ui::panel(back.object(), "Card", a::kCentre, {0, 0}, {560, 280},
                            Color::hex(p::kHudPanel, 0.95f));
    ui::icon(card.object(), "Coin", Icon::Coin, a::kTop, {0, -50}, {56, 56},
             Color::hex(p::kCoinGold));
    ui::label(card.object(), "Message", "NOT ENOUGH COINS", a::kCentre, {0, 10}, {520, 50}, 36,
              Text::Align::Center, Color::hex(p::kBad))
        .bold = true;
    // The amount is plain text and does not follow the reward by itself; if the pay per kill
    // changes, this line has to be edited too.
    ui::label(card.object(), "Hint", "Every kill pays 50 coins.", a::kCentre, {0, -36}, {520, 36},
              24);
    closeButton(card.object(), switcher, back.object(), "OK", a::kBottom, {0, 50});
    animatePanel(back.object());
    back.object().setActive(false);
    // The shop gets the backdrop and not the card, so showing or hiding this one object covers the
    // dimming as well as the message.
    shop.NotEnough = &back.object();
}

// A mission button: child 0 its number, child 1 its name, child 2 the lock mark the switch
// hides once the mission is reached. Locked buttons do not press.
Button& missionButton(SceneObject& card, WeaponSwitch& shop, int number, Vec2 position) {
    SceneObject& o = card.createChild("Mission " + std::to_string(number));
    // Image and Button are components of the mission object and take no child index. The labels
    // and the lock must be created in the order below, as the lock is found by its position; put
    // new children after it.
    auto& face = o.addComponent<Image>();
    face.place(a::kCentre, position, {170, 150});
    face.color = Color::hex(p::kButton, 0.95f);
    auto& button = o.addComponent<Button>();
    button.place(a::kCentre, position, {170, 150});
    button.interactable = false;
    ui::label(o, "Number", std::to_string(number), a::kCentre, {0, 22}, {150, 70}, 56).bold = true;
    // Missions count from 1 and the table from 0, so mission 5 reads entry 4. A number below 1 or
    // above the table's size would read outside it.
    ui::label(o, "Name", missionTable()[static_cast<std::size_t>(number - 1)].name, a::kBottom,
              {0, 24}, {160, 32}, 20, Text::Align::Center, Color(1, 1, 1, 0.8f));
    // Dimmed, with a small padlock in the corner: the number stays readable.
    Image& lock = ui::panel(o, "Lock", a::kCentre, {0, 0}, {170, 150}, Color(0, 0, 0, 0.55f));
    // The padlock is a child of the dimming panel, so hiding child 2 removes both at once.
    ui::icon(lock.object(), "Lock Icon", Icon::Lock, a::kTopRight, {-22, -22}, {28, 28},
             Color(1, 1, 1, 0.85f));
    // The shop and the analytics both receive the mission number counted from 1, not the list
    // index.
    bind(button, shop, &WeaponSwitch::SelectLevel, number);
    reportPress(button, &FireBase_Manager::Current_Level, number);
    // Buttons are appended in mission order by buildMissionPanel, so mission n ends up at index n
    // - 1.
    shop.Levels.emplace_back(&o);
    return button;
}

void buildMissionPanel(SceneObject& canvas, WeaponSwitch& shop, game::PanelSwitching& switcher) {
    Image& back = ui::backdrop(canvas, "Level_Panel", Color(0, 0, 0, 0.6f));
    Image& card = ui::panel(back.object(), "Card", a::kCentre, {0, 0}, {1060, 560},
                            Color::hex(p::kHudPanel, 0.95f));
    ui::label(card.object(), "Title", "SELECT MISSION", a::kTop, {0, -44}, {800, 60}, 44).bold =
        true;
    for (int n = 1; n <= kMissionCount; ++n) {
        // Five buttons to a row: mission 7 gives column 1 and row 1, which is x = -200 and y =
        // -90. Only two heights exist, so an eleventh mission would land on top of the sixth.
        const int column = (n - 1) % 5, row = (n - 1) / 5;
        missionButton(card.object(), shop, n,
                      {-400.0f + 200.0f * column, row == 0 ? 80.0f : -90.0f});
    }
    closeButton(card.object(), switcher, back.object(), "BACK", a::kBottom, {0, 48});
    animatePanel(back.object());
    back.object().setActive(false);
    shop.Level_Panel = &back.object();
}

void buildLoadingPanel(SceneObject& canvas, WeaponSwitch& shop) {
    Image& back = ui::backdrop(canvas, "Loading", Color::hex(0x0b0e11));
    SceneObject& o = back.object();
    ui::label(o, "Title", "LOADING MISSION", a::kCentre, {0, 60}, {800, 70}, 48).bold = true;
    SceneObject& barObject = o.createChild("Progress");
    auto& bar = barObject.addComponent<Slider>();
    bar.place(a::kCentre, {0, -20}, {640, 28});
    // The bar only displays progress, so the player must not be able to drag it.
    bar.interactable = false;
    bar.fillColor = Color::hex(p::kButtonAccent);
    Text& percent = ui::label(o, "Percent", "0%", a::kCentre, {0, -70}, {300, 40}, 28);
    // The loading screen tracks the load it starts when it is shown.
    o.addComponent<game::LevelLoader>();
    // The panel passes itself, its bar and its percentage text to the component that updates them.
    // Unlike the other two panels built here, it has no close button and no clips.
    auto& loading = o.addComponent<game::LevelLoading>();
    loading.loadingScreen = &o;
    loading.slider = &bar;
    loading.progressText = &percent;
    o.setActive(false);
    shop.loading_Panel = &o;
}

// --- the shop --------------------------------------------------------------------------------

void statBar(SceneObject& panel, WeaponSwitch& shop, const char* name, float y) {
    ui::label(panel, std::string(name) + " Label", name, a::kTopLeft, {80, y}, {130, 30}, 22,
              Text::Align::Left);
    ui::panel(panel, std::string(name) + " Track", a::kTopLeft, {280, y}, {220, 18},
              Color(1, 1, 1, 0.15f));
    // The bar has the same rectangle as the track and is created after it, so the pale track shows
    // wherever the bar is not filled.
    Image& fill = ui::panel(panel, std::string(name) + " Bar", a::kTopLeft, {280, y}, {220, 18},
                            Color::hex(p::kButtonAccent));
    fill.fill = Image::Fill::Horizontal;
    // The bars are told apart only by their place in this list, which is the order of the calls in
    // buildShop: damage 0, range 1, power 2.
    shop.specsSliders.emplace_back(&fill);
}

void buildShop(SceneObject& canvas, WeaponSwitch& shop) {
    Image& stats = ui::panel(canvas, "Stats", a::kRight, {-230, 80}, {420, 240});
    statBar(stats.object(), shop, "DAMAGE", -40);
    statBar(stats.object(), shop, "RANGE", -90);
    statBar(stats.object(), shop, "POWER", -140);
    shop.priceText = &ui::label(stats.object(), "Price", "", a::kBottom, {0, 34}, {380, 40}, 28,
                                Text::Align::Center, Color::hex(p::kCoinGold));

    Button& buy = ui::button(canvas, "Buy", "BUY", a::kRight, {-230, -90}, {300, 84}, p::kCoinGold,
                             Icon::Coin);
    bind(buy, shop, &WeaponSwitch::BuyObject);
    shop.buy = &buy.object();
    // Play occupies exactly the same rectangle as Buy, so only one of them should be visible at a
    // time. Neither is hidden here; the shop receives both objects for that.
    Button& play = ui::button(canvas, "Play", "PLAY", a::kRight, {-230, -90}, {300, 84},
                              p::kButtonAccent, Icon::Play);
    bind(play, shop, &WeaponSwitch::OnPlay);  // the main menu's PLAY reports the press
    shop.playButton = &play.object();

    // The box wraps the icon so that the shop has a single object to show or hide.
    SceneObject& lock = ui::box(canvas, "Locked", a::kCentre, {0, 20}, {140, 140});
    ui::icon(lock, "Lock", Icon::Lock, a::kCentre, {0, 0}, {110, 110}, Color(1, 1, 1, 0.9f));
    shop.lockButton = &lock;
    Image& badge = ui::panel(canvas, "Unlocked", a::kCentre, {0, -150}, {220, 44},
                             Color::hex(p::kGood, 0.85f));
    ui::label(badge.object(), "Caption", "UNLOCKED", a::kCentre, {0, 0}, {210, 40}, 24).bold = true;
    shop.Unloced = &badge.object();
}

// Makes one button of the left column. The handler and the key must belong to the same choice, as
// Human_Select and Human_Selected do: the press goes to the handler, while the highlight works
// from the key, and nothing here checks that they match.
void choice(SceneObject& canvas, WeaponSwitch& shop, const char* name, const char* caption,
            Vec2 position, void (WeaponSwitch::*handler)(), const char* key) {
    Button& b = ui::button(canvas, name, caption, a::kLeft, position, {220, 60}, p::kButton);
    bind(b, shop, handler);
    auto& highlight = b.object().addComponent<ChoiceHighlight>();
    highlight.key = key;
    highlight.image = b.object().getComponent<Image>();
}

void buildChoices(SceneObject& canvas, WeaponSwitch& shop) {
    ui::label(canvas, "Enemies", "ENEMIES", a::kLeft, {140, 200}, {220, 34}, 24, Text::Align::Left,
              Color::hex(p::kObjective));
    // Buttons within a group are 70 apart and 60 high, which leaves a gap of 10. The operations
    // choice, added by buildWeaponSelectScene at -180, continues the same step below Survival at
    // -110.
    choice(canvas, shop, "Human", "SOLDIERS", {140, 150}, &WeaponSwitch::Human_Select,
           game::keys::Human_Selected);
    choice(canvas, shop, "Zombie", "ZOMBIES", {140, 80}, &WeaponSwitch::Zombie_Select,
           game::keys::Zombie_Selected);
    ui::label(canvas, "Mode", "MODE", a::kLeft, {140, 10}, {220, 34}, 24, Text::Align::Left,
              Color::hex(p::kObjective));
    choice(canvas, shop, "Story", "STORY", {140, -40}, &WeaponSwitch::OnLevelMode,
           game::keys::Level_Mode);
    choice(canvas, shop, "Survival", "SURVIVAL", {140, -110}, &WeaponSwitch::OnSurvival,
           game::keys::Survival_Mode);
}

void buildThumbnails(SceneObject& canvas, WeaponSwitch& shop, ShowcaseStrip& strip) {
    auto& marks = canvas.addComponent<game::ChangeImages>();
    // Both sprites have to exist before the loop, since each thumbnail starts out with the
    // unselected one.
    marks.selected = ui::sprite("thumbnail selected", Color::hex(p::kButtonAccent));
    marks.notSelected = ui::sprite("thumbnail", Color::hex(p::kButton));
    int index = 0;
    for (const ShowcaseWeapon& entry : showcaseWeapons()) {
        // Weapon 0 sits at -475 and weapon 5 at 475, so the row is centred for six weapons. With
        // another count it is off centre, and the start value or the step needs changing.
        const float x = -475.0f + 190.0f * static_cast<float>(index);
        Button& thumb = ui::button(canvas, "Thumbnail " + std::to_string(index), entry.name,
                                   a::kBottom, {x, 56}, {176, 76}, p::kButton);
        // The longest name must fit the thumbnail.
        thumb.object().find("Label")->getComponent<Text>()->fontSize = 18;
        // One press runs two handlers with the same index: the shop changes the weapon and
        // ChangeImages moves the mark. That index must match the model order made in buildStage.
        bind(thumb, shop, &WeaponSwitch::OnChangeWeapons, index);
        bind(thumb, marks, &game::ChangeImages::OnChange, index);
        reportPress(thumb, &FireBase_Manager::Weapon_Selection);
        Image& face = *thumb.object().getComponent<Image>();
        // The button's own colour is replaced by white, and the colour now comes from the sprites,
        // so swapping the sprite is enough to mark a thumbnail.
        face.color = Color::white();
        face.sprite = marks.notSelected;
        marks._images.emplace_back(&face);
        // The names follow the weapon order too, so that the strip can find a caption by weapon
        // index.
        strip.names.emplace_back(entry.name);
        ++index;
    }
}

void buildTopBar(SceneObject& canvas, ShowcaseStrip& strip) {
    ui::label(canvas, "Title", "ARMOURY", a::kTopLeft, {220, -44}, {260, 50}, 36, Text::Align::Left)
        .bold = true;
    // The caption starts empty; the names it can show are added to the strip later, by
    // buildThumbnails.
    strip.caption = &ui::label(canvas, "Weapon Name", "", a::kTop, {0, -120}, {520, 56}, 40);
    strip.caption->bold = true;

    Image& wallet = ui::panel(canvas, "Wallet", a::kTopRight, {-120, -44}, {210, 52});
    ui::icon(wallet.object(), "Coin", Icon::Coin, a::kLeft, {28, 0}, {32, 32},
             Color::hex(p::kCoinGold));
    Text& amount = ui::label(wallet.object(), "Amount", "0", a::kRight, {-76, 0}, {130, 44}, 28,
                             Text::Align::Right, Color::hex(p::kCoinGold));
    wallet.object().addComponent<game::Score>().scoreText = &amount;
}

// The layer that works the showcase: the distance slider and the hint to drag.
SceneObject& buildShowcaseTouch(SceneObject& canvas, SceneObject& camera) {
    SceneObject& layer = ui::group(canvas, "Showcase Touch");
    ui::label(layer, "Hint", "DRAG TO TURN", a::kBottom, {-330, 150}, {220, 30}, 20,
              Text::Align::Center, Color(1, 1, 1, 0.6f));
    ui::label(layer, "Zoom Label", "ZOOM", a::kBottom, {-130, 150}, {100, 30}, 20);
    SceneObject& o = layer.createChild("Distance");
    auto& distance = o.addComponent<Slider>();
    distance.place(a::kBottom, {90, 150}, {320, 26});
    // The range is set before the value, so 3.6 is taken within 2.5 to 8.
    distance.setRange(2.5f, 8);
    distance.setValue(3.6f);
    distance.fillColor = Color::hex(p::kButtonAccent);
    // The camera must already carry its CamerOrbit, which buildStage adds; the component is used
    // here without a check.
    camera.getComponent<game::CamerOrbit>()->_slider = &distance;
    return layer;
}

}  // namespace

void buildWeaponSelectScene(Scene& scene) {
    // The shop and the panel switcher are created before anything else because the builders below
    // take references to them.
    SceneObject& controller = scene.createObject("WeaponSwitch");
    auto& shop = controller.addComponent<WeaponSwitch>();
    auto& switcher = controller.addComponent<game::PanelSwitching>();
    buildStage(scene, shop);

    SceneObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    auto& strip = canvas.addComponent<ShowcaseStrip>();
    // The strip needs the shop to know which weapon is current; its caption and names are filled
    // in by the top bar and the thumbnails.
    strip.weaponSwitch = &shop;
    buildTopBar(canvas, strip);
    buildShop(canvas, shop);
    buildChoices(canvas, shop);
    // The menu returned here is kept because buildOperationsPanel needs it further down, once the
    // layers below the panel are in place.
    OperationsMenu& operations = buildOperationsChoice(canvas, {140, -180});
    buildThumbnails(canvas, shop, strip);
    // Under every panel that opens over the armoury.
    SceneObject& touch = buildShowcaseTouch(canvas, *scene.find("Main Camera"));
    // Creation order is also the stacking order on the canvas, so these panels come after the
    // armoury's own controls and the touch layer.
    buildNotEnough(canvas, shop, switcher);
    buildMissionPanel(canvas, shop, switcher);
    buildLoadingPanel(canvas, shop);
    buildOperationsPanel(canvas, shop, switcher, operations);
    // Built last so that it lies over the armoury and its panels. It is given the showcase and the
    // touch layer, and the lookup by name needs the "Showcase" object from buildStage to exist
    // already.
    buildMainMenu(canvas, {shop, switcher, *scene.find("Showcase"), touch});
    MusicTrack::addTo(scene, 0.5f);
}

}  // namespace sl::content
