/*
 * Decides anew each frame whether the weapon showcase may be seen: frameTick asks overlayOpen
 * about the five panels and sets the inventory and its touch layer to the opposite. The handlers
 * need not touch the showcase themselves; No only shows a panel, and the next tick hides the
 * showcase in response. Page links are resolved through address at the moment of the press.
 */
#include "_Scripts/Menu.h"

#include "_Scripts/Showing.h"
#include "_Scripts/StoreKeys.h"
#include "platform/core/application.h"
#include "platform/core/clock.h"
#include "platform/media/audio_source.h"
#include "platform/media/settings.h"
#include "platform/media/web.h"
#include "platform/store/store.h"

namespace game {

std::string Menu::address(const char* link, const char* fallback) {
    return sl::Settings::link(link, fallback);
}

void Menu::firstFrame() {
    // The gameplay scene may have been left while paused.
    sl::Time::setTimeScale(1);
}

bool Menu::overlayOpen() const {
    for (const sl::Ref<sl::SceneObject>* panel :
         {&rewarded, &storepanel, &menu, &escape, &gamemode})
        if (panel->get() && (*panel)->activeSelf()) return true;
    return false;
}

void Menu::frameTick() {
    const bool showcase = !overlayOpen();
    showObject(inventory, showcase);
    showObject(tuvcanvis, showcase);
}

void Menu::yes() {
    sl::Application::quit();
}

void Menu::No() {
    showObject(menu, true);
    const sl::Store& store = sl::Store::current();
    // Both settings must hold the exact text "True"; other text in either one leaves the sources'
    // mute flags as they are.
    if (store.getString(keys::SoundOn) != "True" || store.getString(keys::MusicOn) != "True")
        return;
    for (sl::AudioSource* source : sl::AudioSource::allActive(engine()))
        source->mute = false;
}

void Menu::PrivacyPolicy() {
    sl::Web::openUrl(address(kPrivacyPolicyLink, kPrivacyPolicyAddress));
}

void Menu::Rateus() {
    sl::Web::openUrl(address(kRateUsLink, kRateUsAddress));
}

void Menu::Marshbuck() {
    sl::Web::openUrl(address(kMarshbuckLink, kMarshbuckAddress));
}

void Menu::Veldtrover() {
    sl::Web::openUrl(address(kVeldtroverLink, kVeldtroverAddress));
}

}  // namespace game
