#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/kit/player/player_character.h"
#include "platform/media/animation_player.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace game {

// The controller of the gameplay scene: shows the chosen mode's content, fails the match when
// the player's hit points drop below 5.1, owns the pause and end-of-match panels, pays the
// kill reward and gives haptic feedback for the kit's damage and head-shot calls.
class GameManager : public sl::Component {
public:
    static constexpr float kFailHealth = 5.1f;
    static constexpr int kKillReward = 50;
    static constexpr float kPauseDelay = 0.5f;

    sl::Ref<sl::SceneObject> FPS_Player;
    std::vector<sl::TemplateRef> HumanNPC;
    std::vector<sl::TemplateRef> ZombiesNPC;
    sl::Ref<sl::SceneObject> Level_Text;
    std::int32_t totalNPC = 0;
    sl::Ref<sl::Text> NPCLeft;
    bool autoFire = true;
    sl::Ref<sl::Image> autoFireImage;
    sl::Sprite autoFireOn;
    sl::Sprite AutoFireOff;
    sl::Ref<sl::AnimationPlayer> scoreanim;
    sl::Ref<sl::PlayerCharacter> PlayerHealth;
    float health = 0;
    sl::Ref<sl::SceneObject> HeadShotIcon;
    sl::Ref<sl::SceneObject> GamePlay;
    sl::Ref<sl::SceneObject> gameplay_Canvas;
    sl::Ref<sl::SceneObject> hud;
    sl::Ref<sl::SceneObject> GamePause;
    sl::Ref<sl::SceneObject> LevelOver;
    sl::Ref<sl::SceneObject> LevelComplete;
    sl::Ref<sl::SceneObject> LoadingSplash;
    static sl::Ref<GameManager> instance;
    sl::Ref<sl::SceneObject> FPS_PlayerWeapon;
    sl::Ref<sl::SceneObject> Survival_Mode;
    sl::Ref<sl::SceneObject> Level_Mode;
    sl::Ref<sl::SceneObject> directinallight;
    // The complete panel's DOUBLE REWARD button: it pays once per completion, then greys out.
    sl::Ref<sl::Button> doubleRewardButton;
    // The complete panel's summary of the match: time, kills, head shots, coins earned.
    sl::Ref<sl::Text> summaryText;

    // "TIME 1:05   KILLS 2   HEAD SHOTS 1   COINS +100", from whole seconds.
    static std::string summaryLine(double seconds, int kills, int headShots, int coins);

    GameManager();

    void Game_Fail();
    void Game_Complete();
    void AddScore();

    // Button handlers.
    void PausedHere();
    void Resume();
    void Restart();
    void Next();
    void OnGun();
    void OnAutoFire();
    void OnDoubleReward();

    // Haptic handlers.
    void Selection_Vibrate();
    void Damage_Health_vibrate();
    void TriggerFailure();

    // Shows or hides GamePlay, gameplay_Canvas and hud together.
    void showHud(bool shown);

protected:
    void created() override;
    void firstFrame() override;
    void frameTick() override;

private:
    sl::Routine pauseRoutine();
    void showModeContent();
    // Hands the auto-fire toggle to the kit's weapons manager, which pulls the trigger.
    void applyAutoFire();

    void writeSummary();

    bool doubleRewardOpen_ = false;
    double startTime_ = 0;
    std::int32_t startCoins_ = 0;
};

}  // namespace game
