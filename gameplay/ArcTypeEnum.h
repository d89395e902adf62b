#pragma once

// Behaviour of an arc; the ring text's second number. Values outside the list give an arc with no
// behaviour routine.
enum class ArcTypeEnum : int
{
    Nomal = 0,
    Alpha = 1,
    Color = 2,
    Level = 3,
};
