#pragma once

#include <cstdint>

#include "platform/core/engine.h"
#include "platform/ui/text.h"

namespace game {

// The coin wallet: one per scene that earns, spends or shows coins. The balance lives in the
// progress store under "HightScore"; the wallet shows it and writes it back every frame.
class Score : public sl::Component {
public:
    std::int32_t score = 0;
    sl::Ref<sl::Text> scoreText;

    static sl::Ref<Score> _Insatance;
    // The wallet of the loaded scene: the cached one while it lives, else the first active
    // wallet found in the scene; nullptr when the scene has none.
    static Score* Instance();

    void AddScore(int newScoreValue);
    void MinusScore(int newvalue);
    void UpdateScore();

    // Pays coins into the scene's wallet, or straight into the store when the scene has no
    // wallet, so a reward is never lost.
    static void Pay(int amount);
    // A balance held to the int32 range: coins never wrap round to a debt.
    static std::int32_t saturated(std::int64_t balance);

protected:
    void firstFrame() override;
    void frameTick() override;

private:
    // Takes the stored balance once: on the first frame, or earlier when coins arrive before
    // it, so that the first frame cannot write over them.
    void loadBalance();
    bool loaded_ = false;
};

}  // namespace game
