#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/service.h"

namespace sl {

class Engine;

// The analytics client: event names, with the time they happened, appended as JSON lines
// ({"name":"...","time":...}) to analytics.jsonl in the data folder. Events carry no personal
// data. logEvent never waits for the disk: a writer thread does the writing, in order.
class AnalyticsClient {
public:
    enum class Status {
        Available = 0,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdating,
        UnavailableUpdaterequired,
        UnavailableOther
    };

    // The client's default application object; empty until handed out by defaultApp().
    struct AppHandle {
        std::string name;
        bool empty() const { return name.empty(); }
        explicit operator bool() const { return !empty(); }
        bool operator==(const AppHandle&) const = default;
    };

    // The current engine's client (see Engine::current()); throws MissingReference when no
    // engine exists.
    static AnalyticsClient& instance();
    static AnalyticsClient& of(Engine& engine);

    AnalyticsClient();
    ~AnalyticsClient();
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    // Checks on the client's one check thread that events can be kept (enabled, data folder
    // writable) and calls `done` there with the result. Checks run in the order asked for.
    void checkPrerequisites(std::function<void(Status)> done);
    // Tests: the status every later check reports; nullopt checks for real again.
    void forceStatus(std::optional<Status> status);
    // Waits for the checks started so far.
    void waitForChecks();

    AppHandle defaultApp() const { return AppHandle{"siegeline"}; }

    // Queues the event; dropped while analytics is off.
    void logEvent(std::string name);
    // Waits until every event queued so far is written (tests, shutdown).
    void flush();

    void setEnabled(bool enabled);
    bool enabled() const;
    // Where events go; empty means analytics.jsonl in the data folder.
    void setSinkPath(std::filesystem::path path);
    std::filesystem::path sinkPath() const;

    // Tests: holds the writer back until released, to see that logEvent does not write.
    void holdWriter(bool hold);

private:
    struct Queued {
        std::string name;
        long long timeMs;
    };
    void writerLoop();
    void ensureWriter();
    Status check() const;
    std::filesystem::path resolvedPath() const;
    void write(const std::vector<Queued>& batch, const std::filesystem::path& path);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::deque<Queued> queue_;
    bool writing_ = false;
    bool held_ = false;
    bool stopping_ = false;
    bool enabled_ = true;
    bool warnedNoPath_ = false;
    std::optional<Status> forced_;
    std::filesystem::path sink_;
    std::thread writer_;

    void checkerLoop();

    // One check thread for the client's life, however many scenes ask.
    std::mutex checksMutex_;
    std::condition_variable checksWake_;
    std::condition_variable checksDone_;
    std::deque<std::function<void(Status)>> checkQueue_;
    bool checking_ = false;
    bool checksStopping_ = false;
    std::thread checker_;
};

// One engine's analytics client; its threads finish with the engine.
class AnalyticsService : public Service {
public:
    explicit AnalyticsService(Engine&) {}
    AnalyticsClient client;
};

const char* statusName(AnalyticsClient::Status status);

}  // namespace sl
