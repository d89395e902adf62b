#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace engine
{

// Colours are linear RGBA in 0..1.
using Colour = glm::vec4;

namespace Colours
{
inline constexpr Colour White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Colour Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Colour Clear{0.0f, 0.0f, 0.0f, 0.0f};
} // namespace Colours

// Component-wise blend with the factor clamped to 0..1.
Colour LerpColour(const Colour& from, const Colour& to, float t);

enum class BlendMode
{
    Opaque,
    Alpha,         // src * a + dst * (1 - a)
    Premultiplied, // src + dst * (1 - a)
    Additive,      // src * a + dst
};

enum class CullMode
{
    Off,
    Back,
    Front,
};

// Drawing order of materials: lower queues draw first; from Transparent on, objects are sorted back
// to front and drawn without depth writes.
namespace RenderQueue
{
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
} // namespace RenderQueue

enum class Topology
{
    Triangles,
    Lines,
};

} // namespace engine
