/*
 * Builds the gameplay HUD under one canvas and hands back pointers to the pieces that have to be
 * shown, hidden or written later. The build functions create widgets under the object they are
 * given and attach the components that keep them live. State flows in from the player rig, whose
 * pointers are copied into readouts during the build, so the rig has to be complete first. Presses
 * flow out through touch actions, action buttons and methods bound on the manager, which also
 * receives a few widgets and sprites directly.
 */
#include "content/scenes/gameplay_hud.h"

#include "_Scripts/CrosshairAnim.h"
#include "_Scripts/CrosssHairTransform.h"
#include "_Scripts/GameManager.h"
#include "_Scripts/GrenadeText.h"
#include "_Scripts/HealthBar.h"
#include "_Scripts/Score.h"
#include "content/analytics.h"
#include "content/components/ActionButton.h"
#include "content/components/HideAfterDelay.h"
#include "content/components/PlayerReadout.h"
#include "content/components/ReportWhenShown.h"
#include "content/components/TouchAction.h"
#include "content/components/TouchOnly.h"
#include "content/palette.h"
#include "content/scenes/player_rig.h"
#include "content/widgets.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/kit/hud/damage_indicator.h"
#include "platform/kit/player/player_character.h"
#include "platform/kit/player/player_input.h"
#include "platform/kit/weapons/weapons_manager.h"
#include "platform/media/animation_clip.h"
#include "platform/media/animation_player.h"
#include "platform/media/audio_source.h"
#include "platform/media/sound_bank.h"
#include "platform/ui/binding.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_panel.h"
#include "platform/ui/widget.h"

namespace sl::content {
namespace {

namespace p = palette;
namespace a = ui::anchor;
using game::GameManager;

Color gold() {
    return Color::hex(p::kCoinGold);
}

// --- the touch controls ----------------------------------------------------------------------

void touch(SceneObject& parent, const char* name, Icon glyph, Vec2 position, float size,
           TouchAction::Action action) {
    // Positions are offsets from the bottom right corner, so a negative x moves a control left and
    // a positive y moves it up.
    TouchAction::attachTo(
        ui::iconButton(parent, name, glyph, a::kBottomRight, position, size, p::kButton), action);
}

void touchCaption(SceneObject& parent, const char* name, const char* caption, Vec2 position,
                  TouchAction::Action action) {
    TouchAction::attachTo(
        ui::button(parent, name, caption, a::kBottomRight, position, {132, 56}, p::kButton),
        action);
}

SceneObject& buildTouchControls(SceneObject& canvas) {
    using A = TouchAction::Action;
    // The window's own touch layer steers with the left thumb and hides its buttons wherever
    // these sit, so they take over fire, aim, reload and grenade; jump, crouch and swap are
    // the HUD's own, in a column clear of the window's use button.
    SceneObject& controls = ui::group(canvas, "GamePlay");
    // Sits on the group rather than on each button, so one component answers for all seven
    // controls.
    controls.addComponent<TouchOnly>();
    touch(controls, "Fire", Icon::Crosshair, {-130, 170}, 140, A::Fire);
    touch(controls, "Aim", Icon::Ring, {-290, 110}, 96, A::Aim);
    touch(controls, "Reload", Icon::Restart, {-120, 330}, 84, A::Reload);
    touch(controls, "Grenade", Icon::Circle, {-250, 270}, 84, A::Grenade);
    // The captions are 56 high and stand 70 apart (70, 140, 210), which leaves a gap of 14 between
    // neighbours; a taller caption needs a wider step.
    touchCaption(controls, "Jump", "JUMP", {-500, 70}, A::Jump);
    touchCaption(controls, "Crouch", "CROUCH", {-500, 140}, A::Crouch);
    touchCaption(controls, "Swap", "SWAP", {-500, 210}, A::NextWeapon);
    return controls;
}

// --- the weapon in hand ----------------------------------------------------------------------

SceneObject& buildWeaponPanel(SceneObject& canvas, const PlayerRig& player) {
    // Despite its name this is a plain group below the real canvas, kept separate so the weapon
    // panel can be switched without touching the rest.
    SceneObject& part = ui::group(canvas, "gameplay_Canvas");
    // Left of centre: the right thumb's controls have the bottom right.
    Image& back = ui::panel(part, "Weapon Panel", a::kBottom, {-90, 52}, {320, 84});
    // Each label gets its own PlayerReadout that points back at that label, so the text starts
    // empty and the component supplies the words. The two calls differ only in which reading they
    // ask for.
    auto readout = [&](const char* name, PlayerReadout::Reading reading, Vec2 position,
                       float fontSize) {
        Text& t = ui::label(back.object(), name, "", a::kCentre, position, {300, 36}, fontSize);
        auto& r = t.object().addComponent<PlayerReadout>();
        r.reading = reading;
        r.weapons = player.weapons;
        r.text = &t;
    };
    readout("Weapon Name", PlayerReadout::Reading::WeaponName, {0, 18}, 22);
    readout("Ammo", PlayerReadout::Reading::Ammo, {0, -16}, 30);
    return part;
}

// --- the status HUD --------------------------------------------------------------------------

void buildHealth(SceneObject& hud, const PlayerRig& player) {
    Image& back = ui::panel(hud, "Health", a::kTopLeft, {170, -40}, {300, 48});
    ui::label(back.object(), "Caption", "HP", a::kLeft, {28, 0}, {40, 36}, 22, Text::Align::Center,
              Color::hex(p::kHealthRed))
        .bold = true;
    Image& bar = ui::panel(back.object(), "Health Bar", a::kLeft, {146, 0}, {180, 22},
                           Color::hex(p::kHealthRed));
    // A horizontal fill lets the bar shorten along its width while its 180 by 22 box stays put.
    bar.fill = Image::Fill::Horizontal;
    Text& value = ui::label(back.object(), "Health Text", "", a::kRight, {-32, 0}, {56, 40}, 22);
    // The readout writes the hit points; the bar fills itself from that text.
    auto& r = value.object().addComponent<PlayerReadout>();
    r.reading = PlayerReadout::Reading::HitPoints;
    r.player = player.character;
    r.text = &value;
    // The bar gets no pointer to the character, only this label. Whatever the readout writes is
    // the bar's input, so adding a prefix or a unit to the text would change what the bar has to
    // work from.
    bar.object().addComponent<game::HealthBar>().TexthealthText = &value;
}

void buildGrenades(SceneObject& hud, const PlayerRig& player) {
    Image& back = ui::panel(hud, "Grenade Count", a::kBottomRight, {-60, 430}, {96, 48});
    ui::icon(back.object(), "Grenade", Icon::Circle, a::kLeft, {22, 0}, {24, 24},
             Color::hex(p::kArmyGreen));
    // The "3" is just the starting text. The two field names below read the wrong way round:
    // grenade takes the label to write, while grenadeText takes the rig's grenades.
    Text& count = ui::label(back.object(), "Count", "3", a::kRight, {-26, 0}, {44, 40}, 26);
    auto& grenades = count.object().addComponent<game::GrenadeText>();
    grenades.grenade = &count;
    grenades.grenadeText = player.grenades;
}

// The crosshair opens up while the player moves and turns red over a body: the zoom clips on
// the crosshair, the colour clips on its reticle, so the two never take each other's place.
void buildCrosshair(SceneObject& hud, const PlayerRig& player) {
    SceneObject& crosshair = ui::box(hud, "Crosshair", a::kCentre, {0, 0}, {44, 44});
    auto& zoom = crosshair.addComponent<AnimationPlayer>();
    // The two clips mirror each other: ZoomIn ends at 1.45, where ZoomOut begins, so the 44 unit
    // box grows to 63.8 and returns. Change the 1.45 in both, or the crosshair jumps when one clip
    // follows the other.
    zoom.add(AnimationClip::scaleTo("ZoomIn", Vec3::one(), Vec3{1.45f, 1.45f, 1}, 0.15f));
    zoom.add(AnimationClip::scaleTo("ZoomOut", Vec3{1.45f, 1.45f, 1}, Vec3::one(), 0.2f));
    auto& spread = crosshair.addComponent<game::CrosshairAnim>();
    spread._crosshair = &crosshair;
    // Looked up once, here. The rig's root must exist and already carry its PlayerInput when the
    // HUD is built; one added afterwards would not reach the crosshair.
    spread._input = player.root->getComponent<PlayerInput>();

    const Color white(1, 1, 1, 0.85f), red = Color::hex(p::kHealthRed);
    Image& reticle =
        ui::icon(crosshair, "Reticle", Icon::Crosshair, a::kCentre, {0, 0}, {44, 44}, white);
    auto& colour = reticle.object().addComponent<AnimationPlayer>();
    AnimationClip on = AnimationClip::colorFade("crosshair", "", white, red, 0.1f);
    AnimationClip off = AnimationClip::colorFade("crosshairout", "", red, white, 0.1f);
    // Each fade lasts only 0.1, far less than the aim may rest on a body. Holding the last frame
    // keeps the reticle red until the other clip fades it back to white.
    on.holdAtEnd = off.holdAtEnd = true;
    colour.add(on);
    colour.add(off);
    reticle.object().addComponent<game::CrosssHairTransform>();
}

SceneObject& buildHeadShotIcon(SceneObject& hud) {
    SceneObject& icon = ui::box(hud, "HeadShot", a::kCentre, {0, 110}, {260, 110});
    ui::icon(icon, "Skull", Icon::Skull, a::kTop, {0, -30}, {56, 56}, Color::hex(p::kObjective));
    Text& t = ui::label(icon, "Caption", "HEADSHOT", a::kBottom, {0, 18}, {260, 36}, 30,
                        Text::Align::Center, Color::hex(p::kObjective));
    t.bold = true;
    icon.addComponent<HideAfterDelay>().delay = 0.9f;
    // Starts hidden. Whoever holds the returned object shows it by activating it, and the 0.9
    // delay above is there to take it down again.
    icon.setActive(false);
    return icon;
}

Button& buildPick(SceneObject& hud) {
    Button& pick = ui::button(hud, "Pick", "USE", a::kRight, {-140, 40}, {170, 84},
                              p::kButtonAccent, Icon::Check);
    // No manager method is bound to this button; a press goes through the Use action alone. It
    // starts hidden and is handed out as out.pick so it can be shown when there is something to
    // use.
    pick.object().addComponent<ActionButton>().action = ActionButton::Action::Use;
    pick.object().setActive(false);
    return pick;
}

void buildStatus(GameplayHud& out, SceneObject& canvas, GameManager& manager,
                 const PlayerRig& player) {
    SceneObject& hud = ui::group(canvas, "hud");
    out.hud = &hud;
    buildHealth(hud, player);
    buildCrosshair(hud, player);

    // The backing panel and the label are siblings with the same anchor and offset, not parent and
    // child, so moving one means moving the other.
    ui::panel(hud, "Kills", a::kTop, {0, -36}, {200, 44});
    out.kills = &ui::label(hud, "NPCLeft", "Down : 0", a::kTop, {0, -36}, {190, 40}, 26);
    buildGrenades(hud, player);

    Button& pause =
        ui::iconButton(hud, "Pause", Icon::Pause, a::kTopRight, {-52, -110}, 68, p::kButton);
    // A press does two separate things: it calls the manager and it is reported to analytics. The
    // Pause action added after that is also on the pause panel's Resume button, so one action
    // stands for both entering and leaving pause.
    bind(pause, manager, &GameManager::PausedHere);
    reportPress(pause, &game::FireBase_Manager::Pause_Button);
    pause.object().addComponent<ActionButton>().action = ActionButton::Action::Pause;
    Button& autoFire =
        ui::iconButton(hud, "AutoFire", Icon::Bolt, a::kTopRight, {-134, -110}, 68, p::kButton);
    bind(autoFire, manager, &GameManager::OnAutoFire);
    // The image on the button's own object is the one whose sprite shows the state, so that is the
    // pointer handed out.
    out.autoFire = autoFire.object().getComponent<Image>();
    // Both states share the circle and differ only in colour, so the button keeps its shape when
    // toggled. The sprite chosen below must match the state the manager starts in.
    manager.autoFireOn = ui::sprite("auto fire on", Color::hex(p::kButtonAccent), Icon::Circle);
    manager.AutoFireOff = ui::sprite("auto fire off", Color::hex(0x555b61), Icon::Circle);
    out.autoFire->sprite = manager.autoFireOn;  // auto fire starts on

    out.headShotIcon = &buildHeadShotIcon(hud);
    SceneObject& indicator = ui::group(hud, "Damage Indicator");
    indicator.addComponent<DamageIndicator>();
    out.pick = &buildPick(hud);
}

// --- the mission's words ---------------------------------------------------------------------

void buildMissionText(GameplayHud& out, SceneObject& canvas) {
    // The level label of level mode: the controller writes its child 0. The story shows the
    // director's mission label instead, so that text stays hidden in this scene.
    SceneObject& levelText = ui::box(canvas, "Level_Text", a::kTop, {0, -90}, {240, 40});
    // Must remain the first object created under Level_Text, since the controller finds it as
    // child 0.
    ui::label(levelText, "Label", "", a::kCentre, {0, 0}, {240, 40}, 26).object().setActive(false);
    // The box and its label are switched off separately. Activating levelText later leaves the
    // label inactive, so the controller can show the box and write to it without any words
    // appearing.
    levelText.setActive(false);
    out.levelText = &levelText;

    // With offsets measured to a widget's centre, the left edge is 250 - 230 = 20, in line with
    // the health panel's 170 - 150 = 20. Changing either width means moving that panel's x by half
    // the difference.
    Image& box = ui::panel(canvas, "Objective_Box", a::kTopLeft, {250, -118}, {460, 92});
    out.missionLabel = &ui::label(box.object(), "Level", "", a::kTopLeft, {60, -16}, {100, 28}, 20,
                                  Text::Align::Left, Color::hex(p::kObjective));
    out.objectiveText = &ui::label(box.object(), "Objective", "", a::kCentre, {0, -12}, {440, 56},
                                   21, Text::Align::Left);
    box.object().setActive(false);
    out.objectiveBox = &box.object();

    Image& banner = ui::panel(canvas, "Objective_Complete", a::kCentre, {0, 150}, {620, 110},
                              Color::hex(p::kHudPanel, 0.85f));
    Text& t = ui::label(banner.object(), "Caption", "OBJECTIVE COMPLETE", a::kCentre, {0, 0},
                        {600, 80}, 44, Text::Align::Center, Color::hex(p::kObjective));
    t.bold = true;
    // The caption is a child of the banner, so switching this one object shows or hides both.
    banner.object().setActive(false);
    out.objectiveComplete = &banner.object();
}

void buildWallet(GameplayHud& out, SceneObject& canvas) {
    Image& back = ui::panel(canvas, "Coins", a::kTopRight, {-110, -40}, {190, 48});
    SceneObject& o = back.object();
    ui::icon(o, "Coin", Icon::Coin, a::kLeft, {26, 0}, {30, 30}, gold());
    Text& amount =
        ui::label(o, "Amount", "0", a::kRight, {-70, 0}, {120, 40}, 26, Text::Align::Right, gold());
    auto& wallet = o.addComponent<game::Score>();
    wallet.scoreText = &amount;
    // The kill reward: the counter pulses and a coin rings.
    auto& pulse = o.addComponent<AnimationPlayer>();
    // The clip is on the whole Coins panel, so the icon and the amount swell together to 1.25 and
    // settle back to normal size.
    pulse.add(AnimationClip::scalePulse("coin", Vec3::one(), {1.25f, 1.25f, 1}, 0.35f));
    pulse.defaultClip = "coin";
    // Only the pulse is handed out. The sound sits on the same object, so code holding coinPulse
    // can reach it from there; moving either component elsewhere would break that.
    auto& ring = o.addComponent<AudioSource>();
    ring.clip = SoundBank::get("coin");
    ring.volume = 0.7f;
    out.coinPulse = &pulse;
}

// --- the panels ------------------------------------------------------------------------------

SceneObject& modal(SceneObject& canvas, const char* name, const char* title, unsigned colour) {
    // A panel has two layers: a dimmed backdrop that carries the name and the active switch, and a
    // centred card for the contents. The card is returned because callers add their buttons to it,
    // and panelOf leads back to the backdrop.
    Image& back = ui::backdrop(canvas, name, Color(0, 0, 0, 0.55f));
    Image& card = ui::panel(back.object(), "Card", a::kCentre, {0, 0}, {560, 420},
                            Color::hex(p::kHudPanel, 0.92f));
    Text& t = ui::label(card.object(), "Title", title, a::kTop, {0, -56}, {520, 70}, 48,
                        Text::Align::Center, Color::hex(colour));
    t.bold = true;
    back.object().addComponent<PointerPanel>();
    // Switched off before the callers add any buttons, so the panel is filled while hidden and
    // first appears complete.
    back.object().setActive(false);
    return card.object();
}

// Valid only for a card returned by modal, whose parent is the backdrop. The parent is
// dereferenced unchecked, so an object without one must not be passed.
SceneObject& panelOf(SceneObject& card) {
    return *card.parent();
}

// y is measured from the card's centre, and the card reaches 210 either way. A button is 72 high,
// so the lowest one in use, at -150, ends at -186 and leaves 24 to the card's edge.
Button& cardButton(SceneObject& card, const char* name, const char* caption, float y,
                   unsigned colour, Icon glyph) {
    return ui::button(card, name, caption, a::kCentre, {0, y}, {400, 72}, colour, glyph);
}

void buildPanels(GameplayHud& out, SceneObject& canvas, GameManager& manager) {
    SceneObject& pause = modal(canvas, "GamePause", "PAUSED", p::kHudText);
    Button& resume = cardButton(pause, "Resume", "RESUME", 40, p::kButtonAccent, Icon::Play);
    bind(resume, manager, &GameManager::Resume);
    resume.object().addComponent<ActionButton>().action = ActionButton::Action::Pause;
    bind(cardButton(pause, "Restart", "RESTART", -50, p::kButton, Icon::Restart), manager,
         &GameManager::Restart);
    // OnGun is the method behind MAIN MENU on all three cards, so a change to it affects pause,
    // failure and completion alike.
    bind(cardButton(pause, "Menu", "MAIN MENU", -140, p::kButton, Icon::Home), manager,
         &GameManager::OnGun);
    out.gamePause = &panelOf(pause);

    SceneObject& over = modal(canvas, "LevelOver", "MISSION FAILED", p::kBad);
    bind(cardButton(over, "Restart", "TRY AGAIN", 20, p::kButtonAccent, Icon::Restart), manager,
         &GameManager::Restart);
    bind(cardButton(over, "Menu", "MAIN MENU", -80, p::kButton, Icon::Home), manager,
         &GameManager::OnGun);
    // The backdrop is stored, not the card: the card itself stays active, so switching it would
    // leave the dimming behind.
    out.levelOver = &panelOf(over);
    // Goes on the object that gets switched on. modal has already deactivated it, so the event is
    // set before the panel is first shown.
    panelOf(over).addComponent<ReportWhenShown>().event = ReportWhenShown::Event::LevelFailed;

    SceneObject& done = modal(canvas, "LevelComplete", "MISSION COMPLETE", p::kGood);
    bind(cardButton(done, "Next", "NEXT MISSION", 30, p::kButtonAccent, Icon::Play), manager,
         &GameManager::Next);
    Button& reward =
        cardButton(done, "Double Reward", "DOUBLE REWARD", -60, p::kButton, Icon::Coin);
    bind(reward, manager, &GameManager::OnDoubleReward);
    // The reward button and the summary go straight to the manager instead of into the returned
    // struct, so it holds them before this build finishes.
    manager.doubleRewardButton = &reward;
    // Fits between the title and the first button: the title ends 91 below the card's top, this
    // line spans 100 to 136, and NEXT MISSION begins at 144.
    manager.summaryText = &ui::label(done, "Summary", "", a::kTop, {0, -118}, {540, 36}, 22,
                                     Text::Align::Center, Color::hex(p::kHudText));
    bind(cardButton(done, "Menu", "MAIN MENU", -150, p::kButton, Icon::Home), manager,
         &GameManager::OnGun);
    out.levelComplete = &panelOf(done);
    panelOf(done).addComponent<ReportWhenShown>().event = ReportWhenShown::Event::LevelCompleted;

    // Built without modal because it has no card and no buttons, but it gets the same PointerPanel
    // and starts hidden like the others.
    Image& loading = ui::backdrop(canvas, "LoadingSplash", Color::hex(0x0b0e11));
    Text& t =
        ui::label(loading.object(), "Caption", "LOADING...", a::kCentre, {0, 0}, {600, 80}, 48);
    t.bold = true;
    loading.object().addComponent<PointerPanel>();
    loading.object().setActive(false);
    out.loadingSplash = &loading.object();
}

}  // namespace

// The scene creates the canvas, and the returned struct only points into that tree, as do the
// pointers given to the manager. None of them may be used after those objects are destroyed.
GameplayHud buildGameplayHud(Scene& scene, GameManager& manager, const PlayerRig& player) {
    GameplayHud out;
    SceneObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    out.canvas = &canvas;
    // The wallet, the touch controls, the weapon panel and the status group are siblings under the
    // canvas, so hiding out.hud leaves the coins, the controls and the weapon in view.
    buildWallet(out, canvas);
    out.gamePlay = &buildTouchControls(canvas);
    out.gameplayCanvas = &buildWeaponPanel(canvas, player);
    buildStatus(out, canvas, manager, player);
    buildMissionText(out, canvas);
    // Created last, after everything the panels and the loading splash have to cover.
    buildPanels(out, canvas, manager);
    return out;
}

}  // namespace sl::content
