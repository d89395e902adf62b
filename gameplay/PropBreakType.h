#pragma once

// The kind of a fired ball. None and Arc take a ball of the stock; Cricle and Continuous take none.
enum class PropBreakType : int
{
    None = 0,
    Arc = 1,
    Cricle = 2,
    Continuous = 3,
};
