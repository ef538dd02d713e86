/*
 * Keeps the coin balance in memory and mirrors it to the store. Instance finds and caches the
 * wallet and has it load its balance, so callers may use score before the first frame. Since
 * UpdateScore writes score back each frame, a direct change to the stored balance is lost while a
 * wallet is running; Pay therefore goes through the wallet when there is one.
 */
#include "_Scripts/Score.h"

#include <algorithm>
#include <limits>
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
    if (Score* wallet = _Insatance.get()) wallet->loadBalance();
    return _Insatance.get();
}

void Score::loadBalance() {
    if (loaded_) return;
    loaded_ = true;
    score = sl::Store::current().getInt(keys::HightScore);
}

void Score::firstFrame() {
    loadBalance();
}

void Score::frameTick() {
    UpdateScore();
}

std::int32_t Score::saturated(std::int64_t balance) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(balance, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

void Score::AddScore(int newScoreValue) {
    loadBalance();
    // Widened to 64 bits before adding: 2147483647 plus 1 gives 2147483648, which saturated holds
    // at 2147483647.
    score = saturated(std::int64_t{score} + newScoreValue);
    UpdateScore();
}

void Score::MinusScore(int newvalue) {
    loadBalance();
    // May go below zero: 50 less 80 leaves -30, so callers check the funds first.
    score = saturated(std::int64_t{score} - newvalue);
    UpdateScore();
}

void Score::UpdateScore() {
    // A wallet without its text still keeps the balance: the text is the scene's business,
    // the coins are the player's.
    loadBalance();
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
    store.addInt(keys::HightScore, amount);
    store.save();
}

}  // namespace game
