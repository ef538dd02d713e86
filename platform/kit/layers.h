#pragma once

#include "platform/physics/physics.h"

namespace sl {

// The collision layers the game's scenes are built with.
constexpr int kPropLayer = 0;     // level geometry, cover and props with damage receivers
constexpr int kPlayerLayer = 11;  // the player's body
constexpr int kEnemyLayer = 13;   // enemies' body parts
constexpr int kLeanLayer = 20;    // the player's leaning proxy

// What a walking body bumps into: the level and props.
constexpr LayerMask kLevelMask = layerBit(kPropLayer);
// The player's shots start inside the player's own colliders: leave those layers out.
constexpr LayerMask kPlayerShotMask =
    kDefaultRaycastLayers & ~layerBit(kPlayerLayer) & ~layerBit(kLeanLayer);
// Everything an explosion can hurt.
constexpr LayerMask kDamageableMask =
    layerBit(kPropLayer) | layerBit(kPlayerLayer) | layerBit(kEnemyLayer) | layerBit(kLeanLayer);

constexpr bool isFleshLayer(int layer) {
    return layer == kPlayerLayer || layer == kEnemyLayer || layer == kLeanLayer;
}

}  // namespace sl
