#pragma once

// Where a break happened on screen, which picks the stereo layer of its sound.
enum class SoundPos : int
{
    Nomal = 0,
    Left = 1,
    Right = 2,
};
