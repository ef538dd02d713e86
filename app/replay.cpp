/*
 * Records a run of an engine and plays one back against it. Recorder hears pointer reports and
 * console lines through observers and takes input and digests in frameStart; Replayer repeats them
 * in the same order for each frame: events, digest, input. Both number events and digests by the
 * frame about to run, so the two frameStart methods must keep the same order. The first answer or
 * digest that differs ends the replay through diverge().
 */
#include "app/replay.h"

#include <thread>

#include "_Scripts/StoreKeys.h"
#include "app/console.h"
#include "app/state_digest.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/store/store.h"

namespace sl::app {
namespace {

// Mirrors putInput: a field copied in only one of the two would be lost on the way from the run to
// its replay.
FrameInput currentInput(Engine& engine, float dt) {
    const InputService& in = InputService::of(engine);
    FrameInput f;
    f.dt = dt;
    f.actions = in.actions;
    f.drag = in.drag;
    f.pointer = in.pointer;
    f.pointerDown = in.pointerDown;
    f.touchInUse = in.touchInUse;
    f.screen = in.screen;
    return f;
}

void putInput(Engine& engine, const FrameInput& f) {
    InputService& in = InputService::of(engine);
    in.actions = f.actions;
    in.drag = f.drag;
    in.pointer = f.pointer;
    in.pointerDown = f.pointerDown;
    in.touchInUse = f.touchInUse;
    in.screen = f.screen;
    engine.service<WidgetInput>().setScreenSize(f.screen);
}

// The recorded screen size goes in first, so the widgets handle the position under the size it was
// reported with.
void report(WidgetInput& widgets, const WidgetInput::PointerReport& p) {
    widgets.setScreenSize(p.screen);
    switch (p.kind) {
        case WidgetInput::PointerKind::Down:
            widgets.pointerDown(p.position, p.pointerId);
            break;
        case WidgetInput::PointerKind::Move:
            widgets.pointerMove(p.position, p.pointerId);
            break;
        case WidgetInput::PointerKind::Up:
            widgets.pointerUp(p.position, p.pointerId);
            break;
        case WidgetInput::PointerKind::Cancel:
            widgets.pointerCancel(p.pointerId);
            break;
    }
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += (out.empty() ? "" : " / ") + l;
    return out;
}

}  // namespace

Recorder& Recorder::of(Engine& engine) {
    return engine.service<Recorder>();
}

bool Recorder::start(const std::filesystem::path& path, std::uint64_t seed, float frameTime,
                     std::string& error) {
    Engine::CurrentScope scope(engine_);
    if (!writer_.open(path, seed, frameTime, Store::current(), error)) return false;
    // Set only once the file is open, so a failed start leaves no observer behind. It holds
    // `this`; finish() takes it off. frames_ is read at the time of the report and so names the
    // frame to come.
    engine_.service<WidgetInput>().setObserver([this](const WidgetInput::PointerReport& p) {
        RecordedEvent e;
        e.kind = RecordedEvent::Kind::Pointer;
        e.pointer = p;
        writer_.event(frames_, e);
    });
    return true;
}

// The observer holds `this`, so the Recorder must outlive its use by the console. Lines that
// arrive while no file is open are dropped by the writer.
void Recorder::watch(Console& console) {
    console.setLineObserver([this](std::string_view line, const Console::Answer& answer) {
        RecordedEvent e;
        e.line = std::string(line);
        e.answer = answer.lines;
        writer_.event(frames_, e);
    });
}

// Reads the input as it stands, so this frame's input must already be in the service. At frames_ =
// 60 the digest shows the state after frames 0 to 59 and is written before the input of frame 60.
void Recorder::frameStart(float& dt) {
    if (!writer_.isOpen()) return;
    if (frames_ > 0 && frames_ % kDigestEvery == 0) writer_.digest(frames_, stateDigest(engine_));
    writer_.frame(frames_, currentInput(engine_, dt));
    ++frames_;
}

// The last digest covers the frames since the previous one. A second call does nothing, because
// end() has closed the file.
void Recorder::finish() {
    if (!writer_.isOpen()) return;
    writer_.digest(frames_, stateDigest(engine_));
    writer_.end(frames_);
    engine_.service<WidgetInput>().setObserver(nullptr);
}

Replayer::Replayer(Engine& engine) : engine_(engine) {}
Replayer::~Replayer() = default;

Replayer& Replayer::of(Engine& engine) {
    return engine.service<Replayer>();
}

// Of the recording's header only the frame time is applied here, not the seed or the stored
// values. next_ and done_ are not set back, so one Replayer plays one recording.
void Replayer::start(Recording recording, std::function<void(const std::string&)> report) {
    recording_ = std::move(recording);
    report_ = std::move(report);
    Console::Host host;
    host.frameTime = recording_.frameTime;
    host.runsFrames = false;
    console_ = std::make_unique<Console>(engine_, host);
    started_ = true;
}

// Also 0 after a divergence, however many frames were not played.
std::int64_t Replayer::framesLeft() const {
    return done_ ? 0 : static_cast<std::int64_t>(recording_.frames.size()) - next_;
}

void Replayer::frameStart(float& dt) {
    if (!started_ || done_) return;
    // With three frames, the first three calls play 0 to 2 and the fourth comes here. finish()
    // goes before exitCode() because the closing events and digest can still diverge.
    if (framesLeft() == 0) {
        finish();
        Application::quit(exitCode());
        return;
    }
    playEvents(next_);
    // playEvents reports a divergence only through done_, so it is tested before the digest and
    // the input.
    if (done_ || !checkDigest(next_)) return;
    const FrameInput& f = recording_.frames[static_cast<std::size_t>(next_)];
    putInput(engine_, f);
    // The recorded time replaces the caller's, so the frame advances by the same step as in the
    // run.
    dt = f.dt;
    ++next_;
    if (paced_) waitForWallClock(dt);
}

void Replayer::waitForWallClock(float dt) {
    const auto now = std::chrono::steady_clock::now();
    // A run that falls behind (a slow renderer) plays on from where it is, not in a rush.
    if (due_ < now - std::chrono::milliseconds(250)) due_ = now;
    // Adding to due_ rather than to `now` evens out small delays: with due_ at 100 ms and a dt of
    // 16 ms, a frame ready at 110 sleeps 6 ms, not 16.
    due_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<float>(dt));
    if (due_ > now) std::this_thread::sleep_until(due_);
}

void Replayer::finish() {
    if (!started_ || done_) return;
    // next_ may equal the number of frames here; `before` has one list more than that, for events
    // after the last frame.
    playEvents(next_);
    if (!done_ && checkDigest(next_)) {
        done_ = true;
        report_("replay: " + std::to_string(next_) + " frames, " + std::to_string(digestsChecked_) +
                " digests equal, kills " +
                std::to_string(Store::current().getInt(game::keys::Kills)) + ", coins " +
                std::to_string(Store::current().getInt(game::keys::HightScore)));
    }
}

void Replayer::playEvents(std::int64_t frame) {
    Engine::CurrentScope scope(engine_);
    for (const RecordedEvent& e : recording_.before[static_cast<std::size_t>(frame)]) {
        if (e.kind == RecordedEvent::Kind::Pointer) {
            report(engine_.service<WidgetInput>(), e.pointer);
            continue;
        }
        const Console::Answer answer = console_->run(e.line);
        // Answers must match line for line. On a difference the return leaves the loop, so the
        // frame's remaining events are not played.
        if (answer.lines != e.answer) {
            return diverge(frame, "the console line \"" + e.line + "\" answered \"" +
                                      joined(answer.lines) + "\", recorded \"" + joined(e.answer) +
                                      "\"");
        }
    }
}

// A frame without a digest passes; only compared digests are counted for the closing message.
bool Replayer::checkDigest(std::int64_t frame) {
    auto it = recording_.digests.find(frame);
    if (it == recording_.digests.end()) return true;
    const std::vector<std::string> differences =
        digestDifferences(it->second, stateDigest(engine_));
    if (differences.empty()) {
        ++digestsChecked_;
        return true;
    }
    std::string what;
    for (const std::string& d : differences)
        what += "\n  " + d;
    diverge(frame, "the state differs:" + what);
    return false;
}

// Setting done_ makes later calls of frameStart and finish return at once, so one divergence is
// reported and no success message follows.
void Replayer::diverge(std::int64_t frame, const std::string& what) {
    report_("replay: frame " + std::to_string(frame) + ": " + what);
    diverged_ = true;
    done_ = true;
    Application::quit(1);
}

}  // namespace sl::app
