#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "_Scripts/RoutineNames.h"
#include "platform/core/engine.h"

namespace game {

using SpawnPoints = std::vector<sl::Ref<sl::SceneObject>>;

// The machinery the ten mission scripts share: spawning from the director's templates,
// one-shot steps on the stored counts, and the completion routine. A mission is its table
// of steps plus its extras.
class Mission : public sl::Component {
public:
    static constexpr float kCompletionDelay = 3.0f;

    Mission();

protected:
    enum class Count { Kills, HeadShot };

    // A step fires in the first frame tick in which its count has reached its value while
    // its flag is set; firing clears the flag. Reaching rather than equalling keeps a mission
    // winnable when two enemies die in one frame.
    struct Step {
        Count count;
        int value;
        bool& flag;
        std::function<void()> action;
    };
    static Step kills(int value, bool& flag, std::function<void()> action) {
        return {Count::Kills, value, flag, std::move(action)};
    }
    static Step headShots(int value, bool& flag, std::function<void()> action) {
        return {Count::HeadShot, value, flag, std::move(action)};
    }
    // Runs the steps in table order, reading the count afresh for each.
    void runSteps(std::initializer_list<Step> steps);

    // One enemy from a random template at the point, counted in "Present_NPCs" unless
    // `count` is false.
    void spawnAt(const sl::Ref<sl::SceneObject>& point, bool count = true);
    // One enemy at a random point of `points` (the template is drawn first).
    void spawnAtRandom(const SpawnPoints& points);
    void fillFromChildren(SpawnPoints& points);
    static void addPresent(int amount);
    // Starts the completion routine: 3 s later the director is told the mission is won.
    void finish() { startRoutine(routines::Completed); }

private:
    sl::TemplateRef drawTemplate();
    void place(const sl::TemplateRef& tmpl, const sl::Ref<sl::SceneObject>& point, bool count);
    sl::Routine Completed();
};

}  // namespace game
