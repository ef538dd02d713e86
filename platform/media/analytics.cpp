/*
 * Keeps analytics events in a file without making callers wait for the disk, and reports whether
 * that can work. logEvent() queues under mutex_, and the writer thread takes the whole queue as
 * one batch and writes it with the lock released. Checks have their own thread, queue and mutex,
 * so a slow handler does not hold up events. Both threads start at first use and are joined in the
 * destructor, once their queues are empty.
 */
#include "platform/media/analytics.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace sl {
namespace {

constexpr const char* kFileName = "analytics.jsonl";

long long wallClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Opening for append creates a missing file and leaves an existing one's contents alone. A folder
// that could not be made shows up as a failed open, so `ec` is not read.
bool canAppend(const std::filesystem::path& path) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream probe(path, std::ios::app);
    return probe.good();
}

bool endsInsideALine(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // Opened at the end, so tellg() is the size; a missing or empty file has no line to finish.
    if (!in || in.tellg() <= 0) return false;
    in.seekg(-1, std::ios::end);
    return in.get() != '\n';
}

}  // namespace

const char* statusName(AnalyticsClient::Status status) {
    using S = AnalyticsClient::Status;
    switch (status) {
        case S::Available:
            return "Available";
        case S::UnavailableDisabled:
            return "UnavailableDisabled";
        case S::UnavailableInvalid:
            return "UnavailableInvalid";
        case S::UnavailableMissing:
            return "UnavailableMissing";
        case S::UnavailablePermission:
            return "UnavailablePermission";
        case S::UnavailableUpdating:
            return "UnavailableUpdating";
        case S::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case S::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

AnalyticsClient& AnalyticsClient::instance() {
    return of(Engine::require());
}

AnalyticsClient& AnalyticsClient::of(Engine& engine) {
    return engine.service<AnalyticsService>().client;
}

AnalyticsClient::AnalyticsClient() = default;

// The checker is joined before the writer is told to stop, because a handler may still log an
// event, and logEvent() drops events once stopping_ is set.
AnalyticsClient::~AnalyticsClient() {
    waitForChecks();
    {
        std::lock_guard lock(checksMutex_);
        checksStopping_ = true;
    }
    checksWake_.notify_all();
    if (checker_.joinable()) checker_.join();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        held_ = false;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
}

// --- prerequisite check ----------------------------------------------------------------------

AnalyticsClient::Status AnalyticsClient::check() const {
    std::filesystem::path path;
    {
        std::lock_guard lock(mutex_);
        if (forced_) return *forced_;
        if (!enabled_) return Status::UnavailableDisabled;
        path = resolvedPath();
    }
    if (path.empty()) return Status::UnavailableMissing;
    // The disk is touched with mutex_ released, so a slow probe does not block logEvent().
    return canAppend(path) ? Status::Available : Status::UnavailablePermission;
}

// A handler must not call waitForChecks(): checking_ stays true until the handler returns, so it
// would wait for itself.
void AnalyticsClient::checkPrerequisites(std::function<void(Status)> done) {
    std::lock_guard lock(checksMutex_);
    checkQueue_.push_back(std::move(done));
    if (!checker_.joinable()) checker_ = std::thread([this] { checkerLoop(); });
    checksWake_.notify_one();
}

void AnalyticsClient::checkerLoop() {
    std::unique_lock lock(checksMutex_);
    for (;;) {
        checksWake_.wait(lock, [this] { return checksStopping_ || !checkQueue_.empty(); });
        // The queue is tested, not the stop flag, so checks still waiting at shutdown are run
        // first.
        if (checkQueue_.empty()) return;
        std::function<void(Status)> done = std::move(checkQueue_.front());
        checkQueue_.pop_front();
        checking_ = true;
        lock.unlock();
        const Status status = check();
        // An exception escaping a worker thread would end the process.
        try {
            if (done) done(status);
        } catch (const std::exception& e) {
            Log::error(std::string("analytics: prerequisite handler failed: ") + e.what());
        } catch (...) {
            Log::error("analytics: prerequisite handler failed");
        }
        done = nullptr;  // what the handler holds goes before the check counts as done
        lock.lock();
        checking_ = false;
        checksDone_.notify_all();
    }
}

void AnalyticsClient::forceStatus(std::optional<Status> status) {
    std::lock_guard lock(mutex_);
    forced_ = status;
}

void AnalyticsClient::waitForChecks() {
    std::unique_lock lock(checksMutex_);
    checksDone_.wait(lock, [this] { return checkQueue_.empty() && !checking_; });
}

// --- events ----------------------------------------------------------------------------------

void AnalyticsClient::logEvent(std::string name) {
    std::lock_guard lock(mutex_);
    if (!enabled_ || stopping_) return;
    ensureWriter();
    // The time is taken here rather than at writing, so an event held back in the queue keeps its
    // own moment.
    queue_.push_back({std::move(name), wallClockMs()});
    wake_.notify_one();
}

void AnalyticsClient::ensureWriter() {
    if (!writer_.joinable()) writer_ = std::thread([this] { writerLoop(); });
}

void AnalyticsClient::flush() {
    std::unique_lock lock(mutex_);
    // With the writer held the queue cannot drain, and the wait below would not end until a
    // release.
    if (held_ && !queue_.empty()) {
        Log::warning("analytics: flush() while the writer is held; nothing written");
        return;
    }
    drained_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void AnalyticsClient::writerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (!held_ && !queue_.empty()); });
        if (queue_.empty()) break;  // stopping, and everything is written
        std::vector<Queued> batch(std::make_move_iterator(queue_.begin()),
                                  std::make_move_iterator(queue_.end()));
        queue_.clear();
        std::filesystem::path path = resolvedPath();
        // Set under the same lock that empties the queue; otherwise flush() could see an empty
        // queue and return before the batch is written.
        writing_ = true;
        lock.unlock();
        write(batch, path);
        lock.lock();
        writing_ = false;
        drained_.notify_all();
    }
    drained_.notify_all();
}

void AnalyticsClient::write(const std::vector<Queued>& batch, const std::filesystem::path& path) {
    if (path.empty()) {
        if (!warnedNoPath_) Log::warning("analytics: no data folder; events are not kept");
        warnedNoPath_ = true;
        return;
    }
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // A line cut short by a crash mid-write ends here, so the next event starts a line of its
    // own and every complete line stays valid JSON.
    std::string lines = endsInsideALine(path) ? "\n" : "";
    std::ofstream out(path, std::ios::app);
    for (const Queued& e : batch) {
        nlohmann::json line{{"name", e.name}, {"time", e.timeMs}};
        // The replace handler swaps invalid UTF-8 for a substitute character; the default would
        // throw and, on this thread, end the process. Line breaks in a name come out escaped, so
        // each event stays on one line.
        lines += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        lines += '\n';
    }
    out << lines;
    // Pushes the buffer out now, so a failed write shows in the test below.
    out.flush();
    if (!out) Log::warning("analytics: could not write " + path.string());
}

// Turning analytics off stops new events only; those already queued are still written.
void AnalyticsClient::setEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

bool AnalyticsClient::enabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void AnalyticsClient::setSinkPath(std::filesystem::path path) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(path);
}

std::filesystem::path AnalyticsClient::sinkPath() const {
    std::lock_guard lock(mutex_);
    return resolvedPath();
}

// Callers hold mutex_: sink_ is read here, and locking again would deadlock on a non-recursive
// mutex.
std::filesystem::path AnalyticsClient::resolvedPath() const {
    if (!sink_.empty()) return sink_;
    const auto& dir = Application::dataDir();
    return dir.empty() ? std::filesystem::path{} : dir / kFileName;
}

// A hold does not interrupt a batch already being written, and stopping_ overrides it.
void AnalyticsClient::holdWriter(bool hold) {
    {
        std::lock_guard lock(mutex_);
        held_ = hold;
    }
    wake_.notify_all();
}

}  // namespace sl
