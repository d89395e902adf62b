#pragma once

#include <string>

#include "gameplay/ShapeTypeEnum.h"

// Which slot counts the arc mesh builder can build on ring k (1 to 5): a round arc needs at least one
// piece after its gap is cut off, a polygon needs three sides and enough of them to clear the ring
// inside it.
class RingSlotLimits
{
public:
    static constexpr float kRadiusBase = 0.8f;
    static constexpr float kRadiusAdd = 0.4f;
    static constexpr float kHeight = 0.15f;

    static float InnerRadius(int ring);
    static float OuterRadius(int ring);

    // Pieces of one arc of a round ring with that many slots (0 means nothing can be built).
    static int RoundPieces(int ring, int slots);
    // The fewest polygon sides that keep a polygon ring clear of the band inside it.
    static int MinPolygonSides(int ring);
    static int MaxSlots(ShapeTypeEnum shape, int ring);

    // Whether the ring can be built; why it cannot otherwise.
    static bool CanBuild(ShapeTypeEnum shape, int ring, int slots, std::string* why = nullptr);
};
