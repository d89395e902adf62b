#pragma once

// A slice of a ring: its two radii and the angle it spans, in degrees.
struct SectorData
{
    SectorData() = default;
    SectorData(float innerR, float outR, float angle) : outRadius(outR), innerRadius(innerR), angleDegree(angle) {}

    float outRadius = 0.0f;
    float innerRadius = 0.0f;
    float angleDegree = 0.0f;
};
