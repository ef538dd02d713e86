#pragma once

// The prop damage receivers, for code that routes a plain amount of damage to whichever one
// a struck object carries.

#include "platform/kit/breakable_object.h"
#include "platform/kit/explosive_object.h"
#include "platform/kit/falling_object.h"
#include "platform/kit/lean_collider_damage.h"
#include "platform/kit/mine.h"
