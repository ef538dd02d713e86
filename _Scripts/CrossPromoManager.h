#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace game {

// The promotion area: one card at a time for another game of the maker. Each download press
// moves the rotation on, kept in the store under "CrossEnable".
class CrossPromoManager : public sl::Component {
public:
    std::vector<sl::Ref<sl::SceneObject>> _GameDataPause;  // the cards, in rotation order

    // Bound to each card's download button with that game's store address.
    void DownloadGame(std::string gamelink);
    void NextGame();

protected:
    void created() override;
};

}  // namespace game
