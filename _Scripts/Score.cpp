#include "_Scripts/Score.h"

#include <string>

#include "_Scripts/StoreKeys.h"
#include "platform/store/store.h"

namespace game {

sl::Ref<Score> Score::_Insatance;

Score* Score::Instance() {
    if (!_Insatance) {
        sl::Engine* engine = sl::Engine::current();
        if (!engine) return nullptr;
        _Insatance = engine->findComponent<Score>();
    }
    return _Insatance.get();
}

void Score::firstFrame() {
    score = sl::Store::current().getInt(keys::HightScore);
}

void Score::frameTick() {
    UpdateScore();
}

void Score::AddScore(int newScoreValue) {
    score += newScoreValue;
    UpdateScore();
}

void Score::MinusScore(int newvalue) {
    score -= newvalue;
    UpdateScore();
}

void Score::UpdateScore() {
    // A wallet without its text still keeps the balance: the text is the scene's business,
    // the coins are the player's.
    if (scoreText) scoreText->text = std::to_string(score);
    sl::Store& store = sl::Store::current();
    store.setInt(keys::HightScore, score);
    store.save();
}

void Score::Pay(int amount) {
    if (Score* wallet = Instance()) {
        wallet->AddScore(amount);
        return;
    }
    sl::Store& store = sl::Store::current();
    store.setInt(keys::HightScore, store.getInt(keys::HightScore) + amount);
    store.save();
}

}  // namespace game
