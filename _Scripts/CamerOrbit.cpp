/*
 * Orbits a transform around a target under mouse control. A tick first updates the angles, then
 * eases the distance, then places the transform from both, so the order of the three calls
 * matters. Enabling seeds the angles from the current rotation and the distance from the settings.
 */
#include "_Scripts/CamerOrbit.h"

#include <algorithm>

#include "platform/core/math.h"
#include "platform/media/input.h"

namespace game {

void CamerOrbit::enabled() {
    m_transform = &transform();
    m_orbitDistance = orbitSettings.distance;
    const sl::Vec3 angles = m_transform->eulerAngles();
    // The axes cross over: horizontal orbit is rotation about y, and vertical orbit is rotation
    // about x.
    m_orbitX = angles.y;
    m_orbitY = angles.x;
}

void CamerOrbit::frameTick() {
    if (!target || !m_transform) return;
    const float dt = engine().clock().deltaTime;
    turn();
    reach(dt);
    place(dt);
}

void CamerOrbit::turn() {
    m_orbitX += sl::Input::axis("Mouse X") * orbitSettings.horizontalSpeed;
    m_orbitY -= sl::Input::axis("Mouse Y") * orbitSettings.verticalSpeed;
    // Clamping the stored angle itself means movement past a limit does not pile up, and reversing
    // the mouse takes effect at once.
    m_orbitY = std::clamp(m_orbitY, orbitSettings.minVerticalAngle, orbitSettings.maxVerticalAngle);
}

void CamerOrbit::reach(float dt) {
    // The slider keeps what the player set; only the distance used is held in range.
    if (_slider) orbitSettings.distance = _slider->value();
    orbitSettings.distance =
        std::clamp(orbitSettings.distance, orbitSettings.minDistance, orbitSettings.maxDistance);
    // Closes a fraction of the gap per tick: from 4 towards 10 with damping 5 and a 0.02 s frame,
    // the factor is 0.1 and the result 4.6. Capping the factor at 1 stops a long frame from
    // overshooting.
    m_orbitDistance += (orbitSettings.distance - m_orbitDistance) *
                       std::clamp(orbitSettings.distanceDamping * dt, 0.0f, 1.0f);
}

void CamerOrbit::place(float dt) {
    const sl::Quat goal = sl::Quat::euler(m_orbitY, m_orbitX, 0);
    const sl::Quat rotation = sl::slerp(m_transform->rotation(), goal,
                                        std::clamp(dt * orbitSettings.orbitDamping, 0.0f, 1.0f));
    m_transform->setRotation(rotation);
    // Uses the eased rotation rather than the goal, which keeps the target straight ahead on the
    // local z axis while the turn catches up.
    m_transform->setPosition(target->transform().position() +
                             rotation * sl::Vec3{0, 0, -m_orbitDistance});
}

}  // namespace game
