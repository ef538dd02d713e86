#include "_Scripts/CrossPromoManager.h"

#include "_Scripts/Showing.h"
#include "_Scripts/StoreKeys.h"
#include "platform/core/log.h"
#include "platform/media/web.h"
#include "platform/store/store.h"

namespace game {

void CrossPromoManager::created() {
    const long long i = sl::Store::current().getInt(keys::CrossEnable);
    // A negative index is as unusable as one past the end: the cards stay as built.
    if (i >= 0 && i < static_cast<long long>(_GameDataPause.size())) {
        NextGame();
    } else {
        sl::Log::info("Nothing");
    }
}

void CrossPromoManager::NextGame() {
    showOnly(_GameDataPause, sl::Store::current().getInt(keys::CrossEnable));
}

void CrossPromoManager::DownloadGame(std::string gamelink) {
    sl::Store& store = sl::Store::current();
    const long long k = store.getInt(keys::CrossEnable);
    const long long n = static_cast<long long>(_GameDataPause.size());
    store.setInt(keys::CrossEnable, k >= 0 && k < n - 1 ? static_cast<int>(k + 1) : 0);
    NextGame();
    sl::Log::info("CrossEnable " + std::to_string(store.getInt(keys::CrossEnable)));
    // The rotation is on disk before the browser takes the player away.
    store.save();
    sl::Web::openUrl(gamelink);
}

}  // namespace game
