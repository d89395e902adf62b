/*
 * Decides whether a ring of a given shape, position and slot count has room for its arcs. CanBuild
 * refuses ring numbers out of range first and then compares the slot count with limits that the
 * other methods find by trying counts upwards. The radii come from the ring number and the
 * header's constants, so a change to one of those moves the limits too.
 */
#include "gameplay/RingSlotLimits.h"

#include <cmath>

#include "engine/core/Format.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr int kSlotSearchLimit = 360;
} // namespace

float RingSlotLimits::InnerRadius(int ring)
{
    // Ring 1 is centred on 0.8, so with a height of 0.15 it runs from 0.725 to 0.875.
    return kRadiusBase + kRadiusAdd * static_cast<float>(ring - 1) - kHeight / 2.0f;
}

float RingSlotLimits::OuterRadius(int ring)
{
    return kRadiusBase + kRadiusAdd * static_cast<float>(ring - 1) + kHeight / 2.0f;
}

int RingSlotLimits::RoundPieces(int ring, int slots)
{
    if (slots < 1)
    {
        return 0;
    }
    // Ring 1 with 12 slots: 30 degrees less a gap of about 14.55 leaves 15.45, which is 5.15 steps
    // of 3 degrees and rounds to 5 pieces.
    double angle = 360.0 / slots - 40.0 / (kPi * OuterRadius(ring));
    double pieces = std::nearbyint(angle / 3.0);
    return pieces > 0.0 ? static_cast<int>(pieces) : 0;
}

int RingSlotLimits::MinPolygonSides(int ring)
{
    // The sides sit on cos(180/n) of the inner radius and the band reaches kHeight further in; it must
    // stay outside the outer edge of the ring below (ring 0 standing for the centre's room).
    double inner = InnerRadius(ring);
    // Ring 0 comes out at 0.475. For ring 1, five sides reach in to about 0.437 and fail, six
    // reach 0.478 and pass, so the answer is 6.
    double below = OuterRadius(ring - 1);
    for (int sides = 3; sides < kSlotSearchLimit; ++sides)
    {
        if (std::cos(kPi / sides) * inner - kHeight > below)
        {
            return sides;
        }
    }
    return kSlotSearchLimit;
}

int RingSlotLimits::MaxSlots(ShapeTypeEnum shape, int ring)
{
    int slots = 1;
    if (shape == ShapeTypeEnum::Polygon)
    {
        // The loop tests the next count before taking it, so slots is the last one that fitted: 65
        // on ring 1.
        while (slots < kSlotSearchLimit && 360.0 / (slots + 1) - 15.0 / (kPi * OuterRadius(ring)) > 0.0)
        {
            ++slots;
        }
        return slots;
    }
    while (slots < kSlotSearchLimit && RoundPieces(ring, slots + 1) >= 1)
    {
        ++slots;
    }
    return slots;
}

bool RingSlotLimits::CanBuild(ShapeTypeEnum shape, int ring, int slots, std::string* why)
{
    auto fail = [&](const std::string& reason) {
        if (why != nullptr)
        {
            *why = reason;
        }
        return false;
    };
    if (ring < 1 || ring > 5)
    {
        return fail(engine::Format("ring {0} is outside 1 to 5", ring));
    }
    switch (shape)
    {
    case ShapeTypeEnum::Circle:
    case ShapeTypeEnum::Polyhedron:
        if (slots > MaxSlots(shape, ring))
        {
            return fail(engine::Format("{0} slots on ring {1}; at most {2} can be built", slots, ring, MaxSlots(shape, ring)));
        }
        return true;
    case ShapeTypeEnum::Polygon:
        if (slots < MinPolygonSides(ring))
        {
            return fail(engine::Format("a polygon of {0} sides on ring {1}; at least {2} keep it clear of the ring inside",
                                       slots, ring, MinPolygonSides(ring)));
        }
        if (slots > MaxSlots(shape, ring))
        {
            return fail(engine::Format("{0} polygon sides on ring {1}; at most {2} can be built", slots, ring,
                                       MaxSlots(shape, ring)));
        }
        return true;
    }
    // Reached when shape was cast from a number that matches none of the three shapes.
    return fail(engine::Format("shape {0} is not a ring shape", static_cast<int>(shape)));
}
