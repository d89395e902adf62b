#pragma once

#include "engine/render/RenderTypes.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace engine
{
class Material;
}

// One glass look: the thirteen values the glass shaders read, each field named after its property.
struct GlassShaderAttribute
{
    engine::Colour _ColorGlass{0.45f, 0.75f, 1.0f, 0.35f};
    float _EmissiveIntensity = 0.15f;
    engine::Colour _SpecColor{1.0f, 1.0f, 1.0f, 1.0f};
    float _SpecularIntensity = 1.0f;
    float _FresnelStrength = 1.2f;
    float _Glossiness = 0.8f;
    float _NormalIntensity = 0.3f;
    float _ReflectionIntensity = 0.6f;
    float _BlurReflection = 0.2f;
    float _Refraction = 0.5f;
    float _Transparency = 1.0f;
    float _RefractionOffsetX = 0.0f;
    float _RefractionOffsetY = 0.0f;

    // Writes all thirteen properties into the material (its shader is left as it is).
    void WriteTo(engine::Material& material) const;
    // Colours blended component-wise, floats interpolated; t is clamped to 0..1.
    static GlassShaderAttribute Lerp(const GlassShaderAttribute& from, const GlassShaderAttribute& to, float t);

    // Keys are the field names; a missing key keeps the default, a key of the wrong kind logs a
    // warning (with `where`) and keeps the default too.
    static GlassShaderAttribute FromJson(const nlohmann::json& value, const char* where);
    nlohmann::json ToJson() const;
    static std::vector<GlassShaderAttribute> ListFromJson(const nlohmann::json& value, const char* where);
    static nlohmann::json ListToJson(const std::vector<GlassShaderAttribute>& sets);
};
