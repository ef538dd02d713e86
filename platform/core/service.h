#pragma once

namespace sl {

// A per-engine facility (physics world, audio mixer, widget input) that takes part in the
// frame. Made on first use by Engine::service<T>(), which constructs T(Engine&); destroyed
// after every scene object is gone.
class Service {
public:
    virtual ~Service() = default;
    // Before the frame's first step, with the frame's unscaled time: a replay puts the
    // recorded input and frame time in place here, a recording writes them down.
    virtual void frameStart(float& /*unscaledDeltaTime*/) {}
    // Frame step 3: each fixed step, after the components' fixedTick().
    virtual void fixedStep(float /*dt*/) {}
    // After the late pass, before drawing.
    virtual void lateFrame() {}
    // Frame step 7.
    virtual void draw() {}
    // After the active scene was replaced.
    virtual void sceneReplaced() {}
};

}  // namespace sl
