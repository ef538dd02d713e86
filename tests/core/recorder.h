/*
 * A component that writes its lifecycle and trigger calls into a journal shared by several
 * recorders, so that one list shows the order of calls across objects. The journal is held by
 * reference and must outlive the component, since teardown writes to it too.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace sl::test {

// Appends "<label>:<call>" to a shared journal for every lifecycle call it receives.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

    // Optional hooks, run after the call itself is noted, so whatever they cause lands later in
    // the journal.
    std::function<void()> onFirstFrame;
    std::function<void()> onFrameTick;

protected:
    void created() override { note("created"); }
    void enabled() override { note("enabled"); }
    void disabled() override { note("disabled"); }
    void firstFrame() override {
        note("firstFrame");
        if (onFirstFrame) onFirstFrame();
    }
    void fixedTick() override { note("fixedTick"); }
    void frameTick() override {
        note("frameTick");
        if (onFrameTick) onFrameTick();
    }
    void lateTick() override { note("lateTick"); }
    void destroyed() override { note("destroyed"); }
    // Notes the other object's tag, not its name.
    void triggerEnter(SceneObject& other) override { note("enter " + other.tag()); }
    void triggerExit(SceneObject& other) override { note("exit " + other.tag()); }

private:
    void note(const std::string& call) { journal_.push_back(label_ + ":" + call); }
    std::vector<std::string>& journal_;
    std::string label_;
};

}  // namespace sl::test
