#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sl {
class EnemyAI;
}
namespace game {
class NPCAttack;
}

namespace sl::content {

// An enemy's fighting skill, set for the mission being played: mission 1 gives a careful new
// player time to learn (slow to react, light hits, a spread that widens with distance), and
// each mission after tightens it up to mission 10. Sits on the enemy's root beside its AI and
// weapon; it sets their tuning fields on its first frame, and the spread as the range changes.
// Only shots read the spread: while its enemy is neither attacking nor in a burst the
// component sleeps (no frame ticks), and the AI's aiming before the next attack wakes it.
class MissionDifficulty : public Component {
public:
    struct Skill {
        float reactionTime;    // seconds from sight to the first attack
        float damageScale;     // times the template's damage
        float intervalScale;   // times the template's pause between attacks
        float spreadPerMetre;  // metres of spread added for each metre to the target
    };
    // The skill for a mission number; numbers outside 1..10 take the nearest mission.
    static Skill skillFor(int mission);
    // The skill beyond the story, for a step of the mode being played (a survival wave, a
    // numbered level, a volume along the jungle's route, a wave of the pass): several enemies
    // fight at once there, so the first steps are gentler than mission 1, and it tightens
    // step by step up to kHardestStep; steps below 1 take step 1.
    static constexpr int kHardestStep = 12;
    static Skill skillForStep(int step);
    // The step of the mode shown in the engine's scene, or 0 when a story mission is played.
    static int modeStep(const Engine& engine);

    Ref<EnemyAI> ai;
    Ref<game::NPCAttack> attack;

protected:
    void firstFrame() override;
    void frameTick() override;

private:
    void aimFor(game::NPCAttack& gun);
    void wake();

    Skill skill_{};
    float baseSpread_ = 0;
};

}  // namespace sl::content
