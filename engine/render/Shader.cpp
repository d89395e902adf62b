/*
 * Keeps shaders in a process-wide registry by name and turns their GLSL bodies into linked GL
 * programs when a draw asks for one. A description is registered without touching GL; a later
 * lookup resolves aliases and hands out the shared object, whose program cache is filled per pass
 * and keyword mask. Linking also reads back the active uniforms and ties them to interned property
 * ids, so material values and uniforms meet by number instead of by string. Cached programs belong
 * to one context generation and are rebuilt when it changes. The property table takes a lock; the
 * registry and the program cache take none.
 */
#include "engine/render/Shader.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Graphics.h"

#include <epoxy/gl.h>

#include <map>
#include <mutex>
#include <unordered_map>

namespace engine
{
namespace
{
// The transparent comparator std::less<> lets a string_view be looked up without building a
// string, and the map's ordering is what makes Names() come out sorted.
struct Registry
{
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
    std::map<std::string, std::string, std::less<>> aliases;
    bool builtinsAdded = false;
};

Registry& Shaders()
{
    static Registry registry;
    if (!registry.builtinsAdded)
    {
        // Set before the call: registration that comes back through Register or RegisterAlias
        // enters this function again and would otherwise recurse without end.
        registry.builtinsAdded = true;
        RegisterBuiltinShaders();
    }
    return registry;
}

// An id is the index of its name in the vector, so both containers must grow together and entries
// must not be removed or reordered.
struct PropertyNames
{
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};

PropertyNames& PropertyTable()
{
    static PropertyNames names;
    return names;
}

// Shared by every stage: the values Graphics sets per frame, camera and draw.
constexpr const char* CommonPrelude = R"(
uniform mat4 u_Model;
uniform mat3 u_NormalMatrix;
uniform mat4 u_View;
uniform mat4 u_Proj;
uniform mat4 u_ViewProj;
uniform vec3 u_CameraPos;
uniform vec4 u_Time;
uniform vec3 u_LightDir;
uniform vec4 u_LightColor;
uniform vec4 u_Ambient;
uniform vec4 u_SkyTop;
uniform vec4 u_SkyHorizon;
uniform vec4 u_SkyBottom;
uniform vec4 u_ScreenParams;
)";

// Fixed attribute locations let one vertex layout serve every shader. They go into the vertex
// stage only, being vertex inputs.
constexpr const char* VertexPrelude = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Colour;
)";

// Returns 0 after logging the driver's message, with the shader object already deleted, so the
// caller cleans up only non-zero ids.
unsigned int CompileStage(GLenum stage, const std::string& source, const std::string& shaderName, int pass)
{
    GLuint id = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(id, 1, &text, nullptr);
    glCompileShader(id);
    GLint ok = 0;
    glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
    if (ok == 0)
    {
        GLint length = 0;
        glGetShaderiv(id, GL_INFO_LOG_LENGTH, &length);
        // At least one byte, so the buffer is valid even when the driver reports an empty log.
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(id, length, nullptr, log.data());
        Log::Error(Format("Shader {0} pass {1}: the {2} stage does not compile: {3}", shaderName, pass,
                          stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
        glDeleteShader(id);
        return 0;
    }
    return id;
}
} // namespace

struct Shader::Impl
{
    // Key: pass index in the high bits, keyword mask in the low 32.
    mutable std::unordered_map<std::uint64_t, ShaderProgram> programs;
};

Shader::Shader(ShaderDesc desc) : desc_(std::move(desc)), impl_(std::make_unique<Impl>())
{
    // The enabled set travels as a 32-bit mask, one bit per keyword index, so a 33rd keyword would
    // have no bit.
    if (desc_.keywords.size() > 32)
    {
        Log::Warning(Format("Shader {0}: only the first 32 keywords are used", desc_.name));
        desc_.keywords.resize(32);
    }
    for (const auto& property : desc_.properties)
    {
        // Kept parallel to desc_.properties: FindProperty searches the ids and uses the same index
        // to reach the property.
        propertyIds_.push_back(PropertyToId(property.name));
    }
}

Shader::~Shader()
{
    for (auto& [key, program] : impl_->programs)
    {
        // The generation goes along with the id because a program name means something only in the
        // context that made it.
        Graphics::DeleteProgram(program.generation, program.id);
    }
}

std::shared_ptr<Shader> Shader::Find(std::string_view name)
{
    Registry& registry = Shaders();
    // Aliases are tried first, so one hides a shader of the same name. Only one step is followed:
    // an alias must point at a registered name, not at another alias.
    if (auto alias = registry.aliases.find(name); alias != registry.aliases.end())
    {
        name = alias->second;
    }
    auto found = registry.shaders.find(name);
    if (found == registry.shaders.end())
    {
        Log::Warning(Format("Shader not found: {0}", name));
        return nullptr;
    }
    return found->second;
}

bool Shader::Exists(std::string_view name)
{
    Registry& registry = Shaders();
    return registry.shaders.contains(name) || registry.aliases.contains(name);
}

std::shared_ptr<Shader> Shader::Register(ShaderDesc desc)
{
    auto shader = std::make_shared<Shader>(std::move(desc));
    // Shaders() adds the built-ins before this assignment, so a shader registered under a built-in
    // name replaces it. Holders of the old pointer keep the old shader.
    Shaders().shaders[shader->Name()] = shader;
    return shader;
}

void Shader::RegisterAlias(const std::string& alias, const std::string& name)
{
    // The target is resolved in Find, not here, so an alias may be added before its shader.
    Shaders().aliases[alias] = name;
}

std::vector<std::string> Shader::Names()
{
    std::vector<std::string> names;
    for (const auto& [name, shader] : Shaders().shaders)
    {
        names.push_back(name);
    }
    return names;
}

int Shader::PropertyToId(std::string_view name)
{
    PropertyNames& names = PropertyTable();
    // Held over both lookup and insert, so two threads asking for a new name get the same id.
    std::lock_guard lock(names.mutex);
    auto found = names.ids.find(std::string(name));
    if (found != names.ids.end())
    {
        return found->second;
    }
    const int id = static_cast<int>(names.names.size());
    names.names.emplace_back(name);
    names.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::IdToName(int id)
{
    PropertyNames& names = PropertyTable();
    std::lock_guard lock(names.mutex);
    static const std::string none;
    if (id < 0 || id >= static_cast<int>(names.names.size()))
    {
        return none;
    }
    return names.names[static_cast<std::size_t>(id)];
}

const ShaderProperty* Shader::FindProperty(int propertyId) const
{
    for (std::size_t i = 0; i < propertyIds_.size(); ++i)
    {
        if (propertyIds_[i] == propertyId)
        {
            return &desc_.properties[i];
        }
    }
    return nullptr;
}

int Shader::KeywordIndex(std::string_view keyword) const
{
    for (std::size_t i = 0; i < desc_.keywords.size(); ++i)
    {
        if (desc_.keywords[i] == keyword)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string Shader::VersionPrefix()
{
    if (Graphics::IsGles())
    {
        // ES fragment shaders have no default float precision, so bodies without their own
        // precision line would fail there.
        return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
    }
    return "#version 330 core\n";
}

const ShaderProgram& Shader::Program(int pass, std::uint32_t keywordMask) const
{
    // Pass 1 with keywords 0 and 2 enabled (mask 5) gives 0x100000005.
    const std::uint64_t key = (static_cast<std::uint64_t>(pass) << 32) | keywordMask;
    // unordered_map keeps its elements in place when it grows, so a returned reference survives
    // later calls for other keys. A rebuild after a context change overwrites the same entry.
    ShaderProgram& program = impl_->programs[key];
    if (program.generation == Graphics::ContextGeneration())
    {
        return program;
    }
    // Made in an older context (or never): build it now. A failure is kept so it logs once.
    program = ShaderProgram{};
    // Stamped before the early returns below, so a failed entry matches on the next call and comes
    // back with id 0 instead of compiling again.
    program.generation = Graphics::ContextGeneration();
    if (pass < 0 || pass >= PassCount())
    {
        return program;
    }

    std::string defines;
    for (std::size_t i = 0; i < desc_.keywords.size(); ++i)
    {
        if ((keywordMask & (1u << i)) != 0)
        {
            defines += "#define " + desc_.keywords[i] + "\n";
        }
    }
    const ShaderPassDesc& passDesc = Pass(pass);
    // GLSL wants #version ahead of everything else, and the defines must come before the body that
    // tests them.
    const std::string head = VersionPrefix() + defines + CommonPrelude;
    GLuint vertex = CompileStage(GL_VERTEX_SHADER, head + VertexPrelude + passDesc.vertex, desc_.name, pass);
    GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, head + passDesc.fragment, desc_.name, pass);
    // Both stages are compiled before this check, so errors in both are logged in one go.
    if (vertex == 0 || fragment == 0)
    {
        if (vertex != 0)
        {
            glDeleteShader(vertex);
        }
        if (fragment != 0)
        {
            glDeleteShader(fragment);
        }
        return program;
    }

    GLuint id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    glLinkProgram(id);
    // Once linked, the program no longer needs its stage objects; detaching lets the deletes free
    // them at once.
    glDetachShader(id, vertex);
    glDetachShader(id, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (linked == 0)
    {
        GLint length = 0;
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(id, length, nullptr, log.data());
        Log::Error(Format("Shader {0} pass {1} does not link: {2}", desc_.name, pass, log));
        glDeleteProgram(id);
        return program;
    }

    program.id = id;
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    GLint previous = 0;
    // glUniform1i below writes to the program in use, so this one is bound for the loop and the
    // caller's is put back after it.
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(id);
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i)
    {
        char name[128];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
        std::string uniformName(name, static_cast<std::size_t>(length));
        // Arrays are reported as "name[0]"; cutting at the bracket gives the plain name that
        // materials use, with one slot for the whole array.
        if (auto bracket = uniformName.find('['); bracket != std::string::npos)
        {
            uniformName.resize(bracket);
        }
        UniformSlot slot;
        slot.location = glGetUniformLocation(id, uniformName.c_str());
        if (slot.location < 0)
        {
            continue; // a member of a uniform block
        }
        slot.propertyId = PropertyToId(uniformName);
        for (auto [suffix, kind] : {std::pair{std::string_view("_ST"), UniformSlot::Derived::ScaleOffset},
                                    std::pair{std::string_view("_TexelSize"), UniformSlot::Derived::TexelSize}})
        {
            // "_MainTex_ST" gets the id of "_MainTex" as its texture. The size test rejects a name
            // that is only the suffix.
            if (uniformName.size() > suffix.size() && uniformName.ends_with(suffix))
            {
                slot.derived = kind;
                slot.textureId = PropertyToId(std::string_view(uniformName).substr(0, uniformName.size() - suffix.size()));
            }
        }
        slot.glType = type;
        if (type == GL_SAMPLER_2D)
        {
            // Units count up from 0 over the 2D samplers alone. The value is stored in the
            // program, so it needs setting only once per link.
            slot.textureUnit = nextUnit++;
            glUniform1i(slot.location, slot.textureUnit);
        }
        program.uniforms.push_back(slot);
    }
    glUseProgram(static_cast<GLuint>(previous));
    return program;
}

} // namespace engine
