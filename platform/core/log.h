#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

enum class LogLevel { Debug, Info, Warning, Error };

const char* logLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// The game's diagnostic log. Lines are kept in a bounded history that tests and the console
// read; they also go to stderr at or above the echo level. Safe to call from any thread: the
// analytics completion handler logs from its worker.
class Log {
public:
    static void write(LogLevel level, std::string_view text);
    static void debug(std::string_view text) { write(LogLevel::Debug, text); }
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }

    // The last `count` lines, oldest first.
    static std::vector<LogLine> recent(std::size_t count = 1000);
    // Whether any kept line contains `fragment` (at `level` or above).
    static bool contains(std::string_view fragment, LogLevel atLeast = LogLevel::Debug);
    static void clear();

    // Lines below this level are kept but not echoed to stderr.
    static void setEchoLevel(LogLevel level);
    // Extra receiver of every line (the window's console overlay); empty to remove.
    static void setListener(std::function<void(const LogLine&)> listener);

private:
    static constexpr std::size_t kHistory = 4096;
};

}  // namespace sl
