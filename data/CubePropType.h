#pragma once

// What a prop cube gives when a ball hits it.
enum class CubePropType : int
{
    Gold = 0,
    Bullet = 1,
    PropReplace = 2,
};
