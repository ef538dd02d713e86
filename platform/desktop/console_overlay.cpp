/*
 * Draws the console window and runs typed lines through the given runner. The log listener only
 * puts lines into pending_ under a mutex; draw() and submit() move them to lines_, which has no
 * lock and so belongs to the thread that calls those two. With an empty runner no listener is
 * installed, toggle() does nothing and submit() returns at once.
 */
#include "platform/desktop/console_overlay.h"

#include <imgui.h>

#include <cstring>
#include <sstream>

#include "platform/core/log.h"

namespace sl::desktop {

ConsoleOverlay::ConsoleOverlay(Runner run) : run_(std::move(run)) {
    if (!run_) return;
    // The listener holds `this`, so the destructor has to take it out before the members go.
    Log::setListener([this](const LogLine& line) {
        if (line.level < LogLevel::Warning) return;
        std::lock_guard lock(pendingMutex_);
        pending_.push_back(std::string(logLevelName(line.level)) + ": " + line.text);
    });
}

ConsoleOverlay::~ConsoleOverlay() {
    if (run_) Log::setListener({});
}

void ConsoleOverlay::toggle() {
    if (!run_) return;
    open_ = !open_;
    focusInput_ = open_;
}

void ConsoleOverlay::add(std::string line) {
    lines_.push_back(std::move(line));
    while (lines_.size() > kKept)
        lines_.pop_front();
    scrollToEnd_ = true;
}

void ConsoleOverlay::takeLogLines() {
    std::vector<std::string> taken;
    {
        // The lock covers only the swap, so logging threads do not wait while the lines are added.
        std::lock_guard lock(pendingMutex_);
        taken.swap(pending_);
    }
    for (auto& l : taken)
        add(std::move(l));
}

void ConsoleOverlay::submit(const std::string& line) {
    if (!run_ || line.empty()) return;
    // Lines logged earlier go in first and so stand above the echo.
    takeLogLines();
    add("] " + line);
    // The same line run twice in a row is kept once; position -1 means that no history entry is
    // shown.
    if (history_.empty() || history_.back() != line) history_.push_back(line);
    historyPos_ = -1;
    std::string out;
    try {
        out = run_(line);
    } catch (const std::exception& e) {
        out = std::string("error: ") + e.what();
    }
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);)
        add(l);
    takeLogLines();  // what the command logged comes after its echo
}

std::vector<std::string> ConsoleOverlay::scrollback() const {
    return {lines_.begin(), lines_.end()};
}

int ConsoleOverlay::historyCallback(ImGuiInputTextCallbackData* data) {
    auto* self = static_cast<ConsoleOverlay*>(data->UserData);
    if (data->EventFlag != ImGuiInputTextFlags_CallbackHistory || self->history_.empty()) return 0;
    const int count = static_cast<int>(self->history_.size());
    int& pos = self->historyPos_;
    // With three entries, Up gives 2, 1, 0 and stays at 0; Down from 2 gives -1, which leaves the
    // input empty.
    if (data->EventKey == ImGuiKey_UpArrow) pos = pos < 0 ? count - 1 : std::max(pos - 1, 0);
    if (data->EventKey == ImGuiKey_DownArrow) pos = pos < 0 || pos + 1 >= count ? -1 : pos + 1;
    data->DeleteChars(0, data->BufTextLen);
    if (pos >= 0) data->InsertChars(0, self->history_[static_cast<std::size_t>(pos)].c_str());
    return 0;
}

void ConsoleOverlay::draw(float width, float height) {
    // Also done while closed, so that pending_ does not grow and the lines are there on opening.
    takeLogLines();
    if (!open_) return;
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({width, height * 0.45f});
    ImGui::SetNextWindowBgAlpha(0.82f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin("Console", nullptr, flags)) {
        const float inputHeight = ImGui::GetFrameHeightWithSpacing();
        // A negative height leaves that much room below the child window for the input line.
        ImGui::BeginChild("scrollback", {0, -inputHeight}, false);
        for (const std::string& l : lines_)
            ImGui::TextUnformatted(l.c_str());
        // Called after the last line is laid out, when the cursor marks the end of the text.
        if (scrollToEnd_) ImGui::SetScrollHereY(1.0f);
        scrollToEnd_ = false;
        ImGui::EndChild();
        ImGui::PushItemWidth(-1);
        // Focus goes to the next widget, so this has to come before InputText().
        if (focusInput_) ImGui::SetKeyboardFocusHere();
        focusInput_ = false;
        const ImGuiInputTextFlags inputFlags =
            ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackHistory;
        if (ImGui::InputText("##line", input_, sizeof input_, inputFlags, historyCallback, this)) {
            submit(input_);
            input_[0] = '\0';
            focusInput_ = true;  // keep typing after Enter
        }
        ImGui::PopItemWidth();
    }
    // ImGui wants End() after every Begin(), even one that returned false.
    ImGui::End();
}

}  // namespace sl::desktop
