#pragma once

#include <vector>

#include "platform/core/component.h"

namespace sl::content {

// The modes beyond the story have no end to their enemies and no ammunition lying about: each
// kill hands every gun the player carries one magazine into its reserve, up to the reserve it
// started with, so a player who hits what they aim at never runs dry.
class KillResupply : public Component {
public:
    // Rounds added for each kill, as magazines of the gun.
    int magazinesPerKill = 1;

protected:
    void enabled() override;
    void frameTick() override;

private:
    void resupply(long long kills);

    int kills_ = 0;
    std::vector<int> fullReserve_;
};

}  // namespace sl::content
