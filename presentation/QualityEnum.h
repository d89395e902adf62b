#pragma once

// Render quality levels (stored as their numbers). MIDDLE differs from HIGHT only in the camera's
// post effects.
enum class QualityEnum : int
{
    LOW = 0,
    MIDDLE = 1,
    HIGHT = 2,
};
