#include "_Scripts/FireBase_Manager.h"

#include "_Scripts/StoreKeys.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace game {

sl::Ref<FireBase_Manager> FireBase_Manager::instance;

FireBase_Manager::AppHandle FireBase_Manager::AppSlot::get() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->handle;
}

void FireBase_Manager::AppSlot::set(AppHandle handle) {
    std::lock_guard lock(shared_->mutex);
    shared_->handle = std::move(handle);
}

void FireBase_Manager::created() {
    // Later managers stay ordinary components of their own scenes.
    if (sl::claimInstance(instance, this)) engine().keepAcrossScenes(object());
}

void FireBase_Manager::firstFrame() {
    logEvent("Game_Start");
    sl::AnalyticsClient& client = sl::AnalyticsClient::instance();
    // Runs on the client's worker: it touches only the shared slot and the thread-safe log.
    client.checkPrerequisites([slot = app, &client](sl::AnalyticsClient::Status status) mutable {
        if (status == sl::AnalyticsClient::Status::Available) {
            slot.set(client.defaultApp());
        } else {
            sl::Log::error(std::string(kDependencyError) + sl::statusName(status));
        }
    });
}

void FireBase_Manager::logEvent(std::string name) {
    sl::AnalyticsClient::instance().logEvent(std::move(name));
}

std::string FireBase_Manager::levelsUnlockedEvent(const char* outcome) {
    // Read at the moment of the call: the mission buttons fire these as results come in. The
    // event is named after the key it reports.
    return keys::LevelsUnlocked +
           std::to_string(sl::Store::current().getInt(keys::LevelsUnlocked)) + outcome;
}

void FireBase_Manager::Play_Button() {
    logEvent("Play_Button_MainMenu");
}
void FireBase_Manager::UnlockAllCars() {
    logEvent("Unlock All Cars");
}
void FireBase_Manager::Garage() {
    logEvent("Garage Button");
}
void FireBase_Manager::Settings_Button() {
    logEvent("Settings_Button");
}
void FireBase_Manager::Pause_Button() {
    logEvent("Pause_Button");
}
void FireBase_Manager::Weapon_Selection() {
    logEvent("Weapon selection");
}
void FireBase_Manager::Daily_Reward_Button() {
    logEvent("Daily_Reward_Button");
}
void FireBase_Manager::Current_Level(int lvl) {
    logEvent("LevelNumber" + std::to_string(lvl));
}
void FireBase_Manager::Quit() {
    logEvent("Quit");
}
void FireBase_Manager::Level_Started() {
    logEvent(levelsUnlockedEvent("Started"));
}
void FireBase_Manager::Level_Failed() {
    logEvent(levelsUnlockedEvent("Failed"));
}
void FireBase_Manager::Level_Completed() {
    logEvent(levelsUnlockedEvent("Completed"));
}

}  // namespace game
