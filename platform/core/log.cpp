/*
 * Keeps one process-wide log state, guarded by a single mutex: recent lines, echo threshold and
 * listener. A written line is echoed if severe enough, stored, then handed to the listener once
 * the lock is released.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace sl {
namespace {

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> lines;
    LogLevel echoLevel = LogLevel::Warning;
    std::function<void(const LogLine&)> listener;
};

// Built on the first call, so code that logs during static initialisation finds it ready.
LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    std::function<void(const LogLine&)> listener;
    LogLine line{level, std::string(text)};
    {
        std::lock_guard lock(s.mutex);
        if (level >= s.echoLevel) {
            std::fprintf(stderr, "[%s] %s\n", logLevelName(level), line.text.c_str());
        }
        s.lines.push_back(line);
        // Each write adds one line, so dropping one is enough to hold the bound.
        if (s.lines.size() > kHistory) s.lines.pop_front();
        // Copied under the lock but called after it: std::mutex is not recursive, so a listener
        // that logs would otherwise deadlock. A listener being replaced may still receive a line
        // already in progress.
        listener = s.listener;
    }
    if (listener) listener(line);
}

std::vector<LogLine> Log::recent(std::size_t count) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // With 1500 lines kept and a count of 1000, this starts at index 500; a larger count returns
    // everything.
    std::size_t first = s.lines.size() > count ? s.lines.size() - count : 0;
    return {s.lines.begin() + static_cast<std::ptrdiff_t>(first), s.lines.end()};
}

bool Log::contains(std::string_view fragment, LogLevel atLeast) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    for (const LogLine& line : s.lines) {
        if (line.level >= atLeast && line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void Log::clear() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

void Log::setEchoLevel(LogLevel level) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.echoLevel = level;
}

void Log::setListener(std::function<void(const LogLine&)> listener) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.listener = std::move(listener);
}

}  // namespace sl
