#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct ImGuiInputTextCallbackData;

namespace sl::desktop {

// The developer console over the game, opened and closed with the backquote key: an ImGui
// window with the scrollback (commands, their results, and the log's warnings and errors)
// and a line to type into. Lines run through the app's console; while it is open the game
// gets no input.
class ConsoleOverlay {
public:
    using Runner = std::function<std::string(const std::string&)>;

    explicit ConsoleOverlay(Runner run);
    ~ConsoleOverlay();
    ConsoleOverlay(const ConsoleOverlay&) = delete;
    ConsoleOverlay& operator=(const ConsoleOverlay&) = delete;

    bool available() const { return static_cast<bool>(run_); }
    bool open() const { return open_; }
    void toggle();
    void close() { open_ = false; }

    // Runs a line as if typed: echoes it, runs it, adds its output lines.
    void submit(const std::string& line);
    // Inside an ImGui frame.
    void draw(float width, float height);
    std::vector<std::string> scrollback() const;

private:
    void add(std::string line);
    void takeLogLines();
    static int historyCallback(ImGuiInputTextCallbackData* data);

    Runner run_;
    bool open_ = false;
    bool focusInput_ = false;
    bool scrollToEnd_ = false;
    char input_[512] = {};
    std::deque<std::string> lines_;
    std::vector<std::string> history_;
    int historyPos_ = -1;
    // Log lines can come from other threads (the analytics worker); they wait here.
    std::mutex pendingMutex_;
    std::vector<std::string> pending_;
    static constexpr std::size_t kKept = 1000;
};

}  // namespace sl::desktop
