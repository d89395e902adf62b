#pragma once

#include <cstdint>

// Render and physics layers of the playing field.
namespace FieldLayers
{
constexpr int Space = 0;  // the field as the 3D camera draws it
constexpr int Ignore = 2; // surfaces only the replace prop's button ray looks for
constexpr int UI = 5;
constexpr int Ball = 8;   // balls and their skin models; balls never collide with each other
constexpr int Guide = 9;  // field objects lifted above the tutorial's dimming
constexpr int BulletEffect = 12; // skin models seen only by the skin preview camera

constexpr std::uint32_t Mask(int layer)
{
    return 1u << static_cast<unsigned>(layer);
}
} // namespace FieldLayers
