/*
 * Holding the button eases its size up and lets a sideways pointer drag turn the gun; releasing it
 * eases the size back. The two handlers only set state, and frameTick does the moving.
 */
#include "_Scripts/GunInteraction.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/media/input.h"

namespace game {
namespace {

sl::Vec3 pointer() {
    const sl::Vec2 p = sl::Input::pointerPosition();
    return {p.x, p.y, 0};
}

}  // namespace

void GunInteraction::firstFrame() {
    originalScale = gunButton->transform().localScale();
}

void GunInteraction::OnDown() {
    // Starting from the press point keeps the first frame from turning the gun by the distance
    // since the last drag.
    lastMousePosition = pointer();
    isZoomed = true;
}

void GunInteraction::OnUp() {
    isZoomed = false;
}

void GunInteraction::frameTick() {
    const float dt = sl::Time::deltaTime();
    easeScale(dt);
    if (isZoomed) turnByDrag(dt);
}

void GunInteraction::easeScale(float dt) {
    sl::Transform& button = gunButton->transform();
    const sl::Vec3 current = button.localScale();
    const sl::Vec3 target = isZoomed ? originalScale * zoomScale : originalScale;
    // The clamp stops a long frame from overshooting: 0.02 s at speed 3 closes 6% of the gap, 0.5
    // s closes all of it.
    const float step = std::clamp(dt * zoomSpeed, 0.0f, 1.0f);
    button.setLocalScale(current + (target - current) * step);
}

void GunInteraction::turnByDrag(float dt) {
    // Only the horizontal drag turns the gun; the vertical one would tip it over.
    const sl::Vec3 now = pointer();
    gunparent->transform().rotate(sl::Vec3::up(),
                                  (now.x - lastMousePosition.x) * rotationSpeed * dt);
    lastMousePosition = now;
}

}  // namespace game
