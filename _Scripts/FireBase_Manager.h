#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/core/engine.h"
#include "platform/media/analytics.h"

namespace game {

// Reports the game's start, menu and pause presses and mission results to the analytics
// service, by event name only. The first manager made stays for the whole run.
class FireBase_Manager : public sl::Component {
public:
    using AppHandle = sl::AnalyticsClient::AppHandle;

    // The client's default application object. The prerequisite check hands it over on the
    // client's worker thread, so the check holds a copy of this slot rather than the manager:
    // copies share one value, and a manager that leaves with its scene before the check ends
    // is never written to.
    class AppSlot {
    public:
        AppHandle get() const;
        void set(AppHandle handle);
        bool empty() const { return get().empty(); }

    private:
        struct Shared {
            mutable std::mutex mutex;
            AppHandle handle;
        };
        std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    };

    static constexpr const char* kDependencyError = "Could not resolve all Firebase dependencies: ";

    static sl::Ref<FireBase_Manager> instance;
    AppSlot app;

    // Handlers bound to buttons and screen events; each logs one event.
    void Play_Button();
    void UnlockAllCars();
    void Garage();
    void Settings_Button();
    void Pause_Button();
    void Weapon_Selection();
    void Daily_Reward_Button();
    void Current_Level(int lvl);
    void Quit();
    void Level_Started();
    void Level_Failed();
    void Level_Completed();

protected:
    void created() override;
    void firstFrame() override;

private:
    static void logEvent(std::string name);
    static std::string levelsUnlockedEvent(const char* outcome);
};

}  // namespace game
