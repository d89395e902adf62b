/*
 * Moves a set of glass values between materials, JSON and blends of two sets. Two tables pair each
 * property name with the member that holds it, and writing, blending, reading and saving all loop
 * over these tables. Reading starts from a default set and replaces just the values that parse, so
 * bad input costs single values, not the whole set. The list functions apply the single-set ones
 * to each element in order.
 */
#include "presentation/GlassShaderAttribute.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace
{
using G = GlassShaderAttribute;

// Name and member pointer together let one loop serve every colour: the name is both shader
// property and JSON key, and the pointer picks the field in whichever set is at hand.
struct ColourProperty
{
    const char* name;
    engine::Colour G::*field;
};
struct FloatProperty
{
    const char* name;
    float G::*field;
};

// A new field needs an entry here or in kFloats; without one it would be left out of materials and
// JSON, and Lerp would return its default.
constexpr ColourProperty kColours[] = {
    {"_ColorGlass", &G::_ColorGlass},
    {"_SpecColor", &G::_SpecColor},
};
constexpr FloatProperty kFloats[] = {
    {"_EmissiveIntensity", &G::_EmissiveIntensity},
    {"_SpecularIntensity", &G::_SpecularIntensity},
    {"_FresnelStrength", &G::_FresnelStrength},
    {"_Glossiness", &G::_Glossiness},
    {"_NormalIntensity", &G::_NormalIntensity},
    {"_ReflectionIntensity", &G::_ReflectionIntensity},
    {"_BlurReflection", &G::_BlurReflection},
    {"_Refraction", &G::_Refraction},
    {"_Transparency", &G::_Transparency},
    {"_RefractionOffsetX", &G::_RefractionOffsetX},
    {"_RefractionOffsetY", &G::_RefractionOffsetY},
};

// Accepts three or four numbers; with three, alpha is 1, so [0.2, 0.4, 0.6] becomes (0.2, 0.4,
// 0.6, 1). Components are not clamped.
bool ReadColour(const nlohmann::json& value, engine::Colour& out)
{
    if (!value.is_array() || value.size() < 3 || value.size() > 4)
    {
        return false;
    }
    engine::Colour c{0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        if (!value[i].is_number())
        {
            return false;
        }
        c[static_cast<int>(i)] = value[i].get<float>();
    }
    // Assigned only after every component has parsed, so a failure such as [1, "x", 0] leaves the
    // caller's default whole.
    out = c;
    return true;
}

void Warn(const char* where, const char* key, const nlohmann::json& value)
{
    engine::Log::Warning(engine::Format("Glass set {0}: \"{1}\" has the unusable value {2}; default kept", where, key,
                                        value.dump()));
}
} // namespace

void GlassShaderAttribute::WriteTo(engine::Material& material) const
{
    for (const ColourProperty& p : kColours)
    {
        material.SetColor(p.name, this->*p.field);
    }
    for (const FloatProperty& p : kFloats)
    {
        material.SetFloat(p.name, this->*p.field);
    }
}

GlassShaderAttribute GlassShaderAttribute::Lerp(const GlassShaderAttribute& from, const GlassShaderAttribute& to,
                                                float t)
{
    // Clamping rules out extrapolation: t = 1.5 yields the values of `to`.
    const float k = std::clamp(t, 0.0f, 1.0f);
    GlassShaderAttribute out;
    for (const ColourProperty& p : kColours)
    {
        out.*p.field = from.*p.field + (to.*p.field - from.*p.field) * k;
    }
    for (const FloatProperty& p : kFloats)
    {
        // For example, 0.8 towards 0.4 at k = 0.25 gives 0.8 + (-0.4) * 0.25 = 0.7.
        out.*p.field = from.*p.field + (to.*p.field - from.*p.field) * k;
    }
    return out;
}

GlassShaderAttribute GlassShaderAttribute::FromJson(const nlohmann::json& value, const char* where)
{
    GlassShaderAttribute out;
    if (!value.is_object())
    {
        engine::Log::Warning(engine::Format("Glass set {0} is not an object; the default set stands in", where));
        return out;
    }
    for (const ColourProperty& p : kColours)
    {
        auto it = value.find(p.name);
        // A missing key is skipped silently; a key that is present but null fails in ReadColour
        // and is reported.
        if (it != value.end() && !ReadColour(*it, out.*p.field))
        {
            Warn(where, p.name, *it);
        }
    }
    for (const FloatProperty& p : kFloats)
    {
        auto it = value.find(p.name);
        if (it == value.end())
        {
            continue;
        }
        if (it->is_number())
        {
            // Whole numbers count as numbers too, so 1 is read as 1.0.
            out.*p.field = it->get<float>();
        }
        else
        {
            Warn(where, p.name, *it);
        }
    }
    return out;
}

nlohmann::json GlassShaderAttribute::ToJson() const
{
    nlohmann::json out = nlohmann::json::object();
    for (const ColourProperty& p : kColours)
    {
        const engine::Colour& c = this->*p.field;
        // The braces build a four-element JSON array. Alpha is always written, and ReadColour
        // accepts the result as it stands.
        out[p.name] = {c.r, c.g, c.b, c.a};
    }
    for (const FloatProperty& p : kFloats)
    {
        out[p.name] = this->*p.field;
    }
    return out;
}

std::vector<GlassShaderAttribute> GlassShaderAttribute::ListFromJson(const nlohmann::json& value, const char* where)
{
    std::vector<GlassShaderAttribute> sets;
    if (!value.is_array())
    {
        engine::Log::Warning(engine::Format("Glass sets {0} are not a list; none read", where));
        return sets;
    }
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        // Puts the index into the warnings, such as "sets[2]". The string must be a local, since
        // FromJson receives only a pointer to its characters.
        const std::string name = engine::Format("{0}[{1}]", where, i);
        // An unusable element still adds a default set, so positions in the result match those in
        // the JSON list.
        sets.push_back(FromJson(value[i], name.c_str()));
    }
    return sets;
}

nlohmann::json GlassShaderAttribute::ListToJson(const std::vector<GlassShaderAttribute>& sets)
{
    nlohmann::json out = nlohmann::json::array();
    for (const GlassShaderAttribute& set : sets)
    {
        out.push_back(set.ToJson());
    }
    return out;
}
