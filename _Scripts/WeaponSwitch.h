#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

// The weapon-selection screen: shows one showcase weapon at a time with its stat bars and
// price, sells weapons for coins, records the enemy type, the mode, the weapon and the mission
// in the progress store, unlocks the mission buttons reached so far and starts the gameplay
// scene.
class WeaponSwitch : public sl::Component {
public:
    static constexpr int kGameplayScene = 1;
    static constexpr float kSwitchDelay = 0.005f;
    // The child of a mission button that is its lock mark.
    static constexpr std::size_t kLevelLockChild = 2;

    std::vector<sl::Ref<sl::SceneObject>> weapon;
    std::vector<std::int32_t> prices;
    std::vector<float> damagesValues;
    std::vector<float> rangeValues;
    std::vector<float> powerValues;
    std::vector<sl::Ref<sl::Image>> specsSliders;  // damage, range, power
    sl::Ref<sl::Text> priceText;
    sl::Ref<sl::SceneObject> buy;
    sl::Ref<sl::SceneObject> playButton;
    sl::Ref<sl::SceneObject> lockButton;
    sl::Ref<sl::SceneObject> Unloced;
    sl::Ref<sl::SceneObject> NotEnough;
    sl::Ref<sl::SceneObject> Level_Panel;
    std::vector<sl::Ref<sl::SceneObject>> Levels;
    sl::Ref<sl::SceneObject> loading_Panel;
    // The panel of operation cards that Play opens when operations are the chosen mode.
    sl::Ref<sl::SceneObject> Operations_Panel;

    std::int32_t current = 0;  // the weapon on show
    std::int32_t total = 0;    // showcase weapons

    // Button handlers.
    void OnChangeWeapons(int gunIndex);
    void BuyObject();
    void OnPlay();
    void SelectLevel(int index);
    void OnLevelMode();
    void OnSurvival();
    void Human_Select();
    void Zombie_Select();
    void OnAddCoins();
    void OtherGames(std::string _gameurl);
    void Quit();
    void Selection_Vibrate();

protected:
    void firstFrame() override;
    void frameTick() override;

private:
    sl::Routine Switch(int index);
    void chooseDefaults();
    void unlockLevels();
    void fillBars();
    void showOwnership();
    bool inShowcase(int weaponIndex) const;
    // The entry of a per-weapon array for the weapon on show, or nullptr (reported once per
    // array) when the scene gave that array too few entries.
    template <class T>
    const T* entryFor(const std::vector<T>& values, const char* arrayName);
    void loadGameplay();

    std::set<std::string> reported_;
};

}  // namespace game
