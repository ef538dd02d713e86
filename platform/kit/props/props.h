#pragma once

// The prop damage receivers, for code that routes a plain amount of damage to whichever one
// a struck object carries.

#include "platform/kit/props/breakable_object.h"
#include "platform/kit/props/explosive_object.h"
#include "platform/kit/props/falling_object.h"
#include "platform/kit/props/lean_collider_damage.h"
#include "platform/kit/props/mine.h"
