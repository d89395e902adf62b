#pragma once

#include "engine/render/RenderTypes.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

enum class PropertyKind
{
    Float,
    Vector, // vec4; colours are vectors too
    Texture,
};

// A property a shader reads, with the value a material gives when it sets none.
struct ShaderProperty
{
    std::string name;
    PropertyKind kind = PropertyKind::Float;
    glm::vec4 defaultValue{0.0f}; // floats use x
    std::string defaultTexture = "white"; // "white", "black" or "grey"
};

// One drawing pass: GLSL bodies (no #version line; the prefix is added for the context) and state.
struct ShaderPassDesc
{
    std::string vertex;
    std::string fragment;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthWrite = true;
    bool depthTest = true;
};

struct ShaderDesc
{
    std::string name;
    std::vector<ShaderPassDesc> passes;
    std::vector<ShaderProperty> properties;
    // Keywords the bodies test with #ifdef; a material's other keywords do not reach the shader.
    std::vector<std::string> keywords;
    int renderQueue = RenderQueue::Geometry;
    // Transparent draws of this shader read "_GrabTexture", a copy of what was drawn before them.
    bool grabTexture = false;
};

// A compiled program's uniform, matched to a property id (see Shader::PropertyToId).
struct UniformSlot
{
    int location = -1;
    int propertyId = -1;
    unsigned int glType = 0;
    int textureUnit = -1;
    // "<texture>_ST" (scale, offset) and "<texture>_TexelSize" uniforms name their texture here.
    int textureId = -1;
    enum class Derived
    {
        None,
        ScaleOffset,
        TexelSize,
    } derived = Derived::None;
};

struct ShaderProgram
{
    unsigned int id = 0; // 0: did not compile or link (logged once)
    std::uint32_t generation = 0;
    std::vector<UniformSlot> uniforms;
};

// Shaders by name. The built-in family ("Custom/MyGlass", "Custom/MyGlassLow", "Ringshot/Unlit",
// "Ringshot/UI", "Ringshot/Particle", "Hidden/Blur", ...) is registered on first lookup. The
// description lives without GL, so materials and their properties work headless; programs are
// compiled on first draw, one per pass and set of enabled keywords.
class Shader
{
public:
    explicit Shader(ShaderDesc desc);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Null (with a warning line) when no shader has that name.
    static std::shared_ptr<Shader> Find(std::string_view name);
    static bool Exists(std::string_view name);
    // Registers (or replaces) a shader under its name and gives it back.
    static std::shared_ptr<Shader> Register(ShaderDesc desc);
    // Another name for a registered shader.
    static void RegisterAlias(const std::string& alias, const std::string& name);
    // Every registered name (aliases not included), sorted.
    static std::vector<std::string> Names();

    // Property names are interned: the id is stable for the life of the process.
    static int PropertyToId(std::string_view name);
    static const std::string& IdToName(int id);

    const std::string& Name() const { return desc_.name; }
    const ShaderDesc& Desc() const { return desc_; }
    int PassCount() const { return static_cast<int>(desc_.passes.size()); }
    const ShaderPassDesc& Pass(int index) const { return desc_.passes[static_cast<std::size_t>(index)]; }
    int RenderQueueValue() const { return desc_.renderQueue; }
    bool UsesGrabTexture() const { return desc_.grabTexture; }
    // Null when the shader does not declare it.
    const ShaderProperty* FindProperty(int propertyId) const;
    // Bit i is keyword i of Desc().keywords; -1 when the shader has no such keyword.
    int KeywordIndex(std::string_view keyword) const;

    // Needs a current GL context. The program for a pass and keyword mask, compiled on first use.
    const ShaderProgram& Program(int pass, std::uint32_t keywordMask) const;

    // The "#version" line and precision statements for the current context (GL 3.3 core or ES 3.0).
    static std::string VersionPrefix();

private:
    struct Impl;
    ShaderDesc desc_;
    std::vector<int> propertyIds_;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
