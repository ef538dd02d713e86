/*
 * Implements what the missions share. A mission hands runSteps its table on each tick, and a step
 * that is due spawns an enemy or ends the mission; finish starts the delayed routine that tells
 * the director. Spawning draws a template from the director, then places it and updates the stored
 * number of enemies present.
 */
#include "_Level_Scripts/Mission.h"

#include "_Level_Scripts/Story_Levels.h"
#include "_Scripts/RoutineNames.h"
#include "_Scripts/StoreKeys.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace game {

Mission::Mission() {
    registerRoutine(routines::Completed, [this] { return Completed(); });
}

void Mission::runSteps(std::initializer_list<Step> steps) {
    sl::Store& store = sl::Store::current();
    for (const Step& step : steps) {
        if (!step.flag) continue;
        int count = store.getInt(step.count == Count::Kills ? keys::Kills : keys::HeadShot);
        // A count that jumps from 0 to 2 between ticks runs the steps for 1 and 2 in the same
        // pass, in table order.
        if (count < step.value) continue;
        // Step holds a reference, so this clears the mission's own field, and it does so before
        // the action runs.
        step.flag = false;
        step.action();
    }
}

sl::TemplateRef Mission::drawTemplate() {
    const auto& templates = Story_Levels::instance->NPCS;
    if (templates.empty()) {
        sl::Log::error(typeName() + ": the director has no enemy templates");
        return nullptr;
    }
    return templates[static_cast<std::size_t>(
        sl::Random::global().range(static_cast<int>(templates.size())))];
}

void Mission::place(const sl::TemplateRef& tmpl, const sl::Ref<sl::SceneObject>& point,
                    bool count) {
    // An empty director list yields a null template; leaving here keeps an enemy that was not
    // created out of the count.
    if (!tmpl) return;
    engine().instantiate(tmpl, point->transform().position(), sl::Quat::identity());
    if (count) addPresent(1);
}

void Mission::spawnAt(const sl::Ref<sl::SceneObject>& point, bool count) {
    place(drawTemplate(), point, count);
}

void Mission::spawnAtRandom(const SpawnPoints& points) {
    sl::TemplateRef tmpl = drawTemplate();
    int children = static_cast<int>(object().childCount());
    if (children == 0 || points.empty()) {
        sl::Log::error(typeName() + ": no spawn points");
        return;
    }
    // The index is drawn from the child count, so points must hold an entry per child, as
    // fillFromChildren leaves it; at() throws on a shorter list.
    place(tmpl, points.at(static_cast<std::size_t>(sl::Random::global().range(children))), true);
}

void Mission::fillFromChildren(SpawnPoints& points) {
    points.clear();
    for (sl::Transform* child : object().transform().children())
        points.emplace_back(child->object());
}

void Mission::addPresent(int amount) {
    sl::Store::current().addInt(keys::Present_NPCs, amount);
}

sl::Routine Mission::Completed() {
    co_await sl::wait(kCompletionDelay);
    Story_Levels::instance->complete();
}

}  // namespace game
