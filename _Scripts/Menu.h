#pragma once

#include <string>

#include "platform/core/engine.h"

namespace game {

// The main menu: keeps the weapon showcase and its touch layer out of sight while an overlay
// panel is open, runs the exit dialog and opens the game's web pages.
class Menu : public sl::Component {
public:
    // The build's addresses; a "links" entry of the same name in the settings file wins.
    static constexpr const char* kPrivacyPolicyLink = "privacy";
    static constexpr const char* kRateUsLink = "rate";
    static constexpr const char* kMarshbuckLink = "marshbuck";
    static constexpr const char* kVeldtroverLink = "veldtrover";
    static constexpr const char* kPrivacyPolicyAddress = "https://siegeline.example.org/privacy";
    static constexpr const char* kRateUsAddress = "https://store.example.org/app/siegeline";
    static constexpr const char* kMarshbuckAddress = "https://store.example.org/app/marshbuck";
    static constexpr const char* kVeldtroverAddress = "https://store.example.org/app/veldtrover";

    sl::Ref<sl::SceneObject> menu;
    sl::Ref<sl::SceneObject> escape;
    sl::Ref<sl::SceneObject> gamemode;
    sl::Ref<sl::SceneObject> storepanel;
    sl::Ref<sl::SceneObject> rewarded;
    sl::Ref<sl::SceneObject> inventory;
    sl::Ref<sl::SceneObject> tuvcanvis;

    // The address of a link: the settings file's, else the build's.
    static std::string address(const char* link, const char* fallback);

    void yes();
    void No();
    void PrivacyPolicy();
    void Rateus();
    void Marshbuck();
    void Veldtrover();
    // Kept for the screen's bindings; they do nothing.
    void MoreGames() {}
    void ShowInterstitial() {}
    void ShowRewardedAD() {}
    void ShowRewardedInterstitial() {}

    // Whether an overlay panel covers the showcase.
    bool overlayOpen() const;

protected:
    void firstFrame() override;
    void frameTick() override;
};

}  // namespace game
