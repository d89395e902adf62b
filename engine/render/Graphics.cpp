/*
 * Draws meshes, vertex arrays and full-screen passes with OpenGL, and holds the render state they
 * share in one State object. Callers report the context first, then choose a target and camera;
 * BindMaterialPass selects the program, sets the fixed state and uploads the uniforms, and the
 * draw call follows it. Material properties come from the material, then the globals, then the
 * shader's defaults. Blend, cull, depth and program are cached, so changes made to them by direct
 * GL calls would go unnoticed. The Delete functions free GL objects only in the context generation
 * that made them.
 */
#include "engine/render/Graphics.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/time/Clock.h"

#include <SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <map>

namespace engine
{
namespace
{
// Property ids of uniforms the engine fills in itself, looked up once so that BindMaterialPass
// compares integers for each uniform rather than names.
struct BuiltinIds
{
    int model = Shader::PropertyToId("u_Model");
    int normalMatrix = Shader::PropertyToId("u_NormalMatrix");
    int view = Shader::PropertyToId("u_View");
    int proj = Shader::PropertyToId("u_Proj");
    int viewProj = Shader::PropertyToId("u_ViewProj");
    int cameraPos = Shader::PropertyToId("u_CameraPos");
    int time = Shader::PropertyToId("u_Time");
    int lightDir = Shader::PropertyToId("u_LightDir");
    int lightColour = Shader::PropertyToId("u_LightColor");
    int ambient = Shader::PropertyToId("u_Ambient");
    int skyTop = Shader::PropertyToId("u_SkyTop");
    int skyHorizon = Shader::PropertyToId("u_SkyHorizon");
    int skyBottom = Shader::PropertyToId("u_SkyBottom");
    int screen = Shader::PropertyToId("u_ScreenParams");
    int mainTex = Shader::PropertyToId("_MainTex");
};

const BuiltinIds& Ids()
{
    static const BuiltinIds ids;
    return ids;
}

struct State
{
    bool hasContext = false;
    bool gles = false;
    // Goes up with each new context. The first one is 1, so an object stamped 0 does not match it.
    std::uint32_t generation = 0;
    glm::ivec2 screenSize{0, 0};
    // Not owned; null stands for the default framebuffer.
    RenderTexture* target = nullptr;
    Rect viewport;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    // The global maps are keyed by property id and read at draw time, when the material has no
    // value of its own.
    std::map<int, glm::vec4> globalVectors;
    std::map<int, float> globalFloats;
    std::map<int, const Texture*> globalTextures;
    RenderSettings settings;
    FrameStats stats;
    // The GL state last set, so unchanged state is not sent again.
    unsigned int program = 0;
    // -1 stands for unknown, so the next Apply call sends its state to GL whatever it is.
    int blend = -1;
    int cull = -1;
    int depthWrite = -1;
    int depthTest = -1;
    unsigned int emptyVertexArray = 0;
    std::shared_ptr<Material> copyMaterial;
};

// Never destroyed: textures and meshes freed during exit still ask it whether a context lives.
State& S()
{
    static State* state = new State;
    return *state;
}

// A new context starts with its own state and object names, so the remembered values no longer
// describe it. The vertex array is forgotten, not deleted, because its context may already be
// gone.
void ResetStateCache()
{
    State& s = S();
    s.program = 0;
    s.blend = -1;
    s.cull = -1;
    s.depthWrite = -1;
    s.depthTest = -1;
    s.emptyVertexArray = 0;
}

void ApplyBlend(BlendMode mode)
{
    State& s = S();
    if (s.blend == static_cast<int>(mode))
    {
        return;
    }
    s.blend = static_cast<int>(mode);
    switch (mode)
    {
    case BlendMode::Opaque:
        glDisable(GL_BLEND);
        break;
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        // Alpha of the target accumulates as coverage, so render textures composite correctly.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Premultiplied:
        glEnable(GL_BLEND);
        // The source colour has already been multiplied by its alpha, so it is added at full
        // strength.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        // Colour is added in proportion to the source alpha; the zero and one leave the target's
        // alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    }
}

void ApplyCull(CullMode mode)
{
    State& s = S();
    if (s.cull == static_cast<int>(mode))
    {
        return;
    }
    s.cull = static_cast<int>(mode);
    if (mode == CullMode::Off)
    {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(mode == CullMode::Back ? GL_BACK : GL_FRONT);
}

// Test and write are cached separately. Draws write no depth while the test is off, whatever the
// mask says, so a pass that is to write depth needs both.
void ApplyDepth(bool test, bool write)
{
    State& s = S();
    if (s.depthTest != static_cast<int>(test))
    {
        s.depthTest = static_cast<int>(test);
        if (test)
        {
            glEnable(GL_DEPTH_TEST);
            // Equal depth passes, so a second pass over the same mesh is not rejected by the depth
            // the first one wrote.
            glDepthFunc(GL_LEQUAL);
        }
        else
        {
            glDisable(GL_DEPTH_TEST);
        }
    }
    if (s.depthWrite != static_cast<int>(write))
    {
        s.depthWrite = static_cast<int>(write);
        glDepthMask(write ? GL_TRUE : GL_FALSE);
    }
}

// White also covers a property the shader does not declare and a default name not listed here;
// multiplying by it changes nothing.
const Texture* DefaultTexture(const Shader& shader, int id)
{
    if (const ShaderProperty* property = shader.FindProperty(id))
    {
        if (property->defaultTexture == "black")
        {
            return Texture::Black();
        }
        if (property->defaultTexture == "grey")
        {
            return Texture::Grey();
        }
        if (property->defaultTexture == "particle")
        {
            return Texture::SoftDot();
        }
    }
    return Texture::White();
}

// Looks in the material, then the globals, then the shader's declared default, and ends at zero.
// ReadFloat and ReadTexture keep the same order, so a material's own value hides a global of the
// same name.
glm::vec4 ReadVector(const Material& material, const Shader& shader, int id)
{
    if (const glm::vec4* value = material.FindVector(id))
    {
        return *value;
    }
    const State& s = S();
    if (auto found = s.globalVectors.find(id); found != s.globalVectors.end())
    {
        return found->second;
    }
    if (const ShaderProperty* property = shader.FindProperty(id))
    {
        return property->defaultValue;
    }
    return glm::vec4(0.0f);
}

float ReadFloat(const Material& material, const Shader& shader, int id)
{
    if (const float* value = material.FindFloat(id))
    {
        return *value;
    }
    const State& s = S();
    if (auto found = s.globalFloats.find(id); found != s.globalFloats.end())
    {
        return found->second;
    }
    if (const ShaderProperty* property = shader.FindProperty(id))
    {
        // Defaults are held as vectors; a float takes the first component.
        return property->defaultValue.x;
    }
    return 0.0f;
}

// An entry whose texture is null counts as unset and falls through to the next source, so setting
// a global to null brings back the shader's default. Callers use the result without a null check.
const Texture* ReadTexture(const Material& material, const Shader& shader, int id)
{
    if (const MaterialTexture* slot = material.FindTexture(id); slot != nullptr && slot->texture != nullptr)
    {
        return slot->texture;
    }
    const State& s = S();
    if (auto found = s.globalTextures.find(id); found != s.globalTextures.end() && found->second != nullptr)
    {
        return found->second;
    }
    return DefaultTexture(shader, id);
}

// GL objects are freed only while their context is current: a window closed without telling us
// (or the exit after it) must not reach the driver with no context.
bool CanDelete(std::uint32_t generation)
{
    const State& s = S();
    if (!s.hasContext || generation != s.generation)
    {
        return false;
    }
    // The context may come from SDL or from EGL directly; either one being current is enough.
    return SDL_GL_GetCurrentContext() != nullptr || eglGetCurrentContext() != EGL_NO_CONTEXT;
}

void UploadMatrix(int location, const glm::mat4& m)
{
    // glm stores matrices column by column, as GL expects, so no transpose is asked for.
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}
} // namespace

// Must run with the new context current, since it queries GL. The new generation number cuts off
// objects made in an earlier context.
void Graphics::ContextCreated(bool gles)
{
    State& s = S();
    s.hasContext = true;
    s.gles = gles;
    ++s.generation;
    s.target = nullptr;
    ResetStateCache();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A size set beforehand wins. Otherwise the viewport is used, which GL starts at the size of
    // the window the context is first attached to.
    if (s.screenSize.x <= 0 || s.screenSize.y <= 0)
    {
        s.screenSize = {viewport[2], viewport[3]};
    }
}

// Makes no GL calls, as the context may be gone already. Objects still held from it are passed
// over by the Delete functions: hasContext is false now, and the next context has another
// generation.
void Graphics::ContextLost()
{
    State& s = S();
    s.hasContext = false;
    s.target = nullptr;
    ResetStateCache();
}

bool Graphics::HasContext()
{
    return S().hasContext;
}

bool Graphics::IsGles()
{
    return S().gles;
}

std::uint32_t Graphics::ContextGeneration()
{
    return S().generation;
}

void Graphics::SetScreenSize(glm::ivec2 size)
{
    // Only records the size; the GL viewport follows at the next SetRenderTarget with null.
    S().screenSize = size;
}

glm::ivec2 Graphics::ScreenSize()
{
    return S().screenSize;
}

void Graphics::SetRenderTarget(RenderTexture* target)
{
    State& s = S();
    // Recorded even without a context, and before TargetSize is called below, which reads it.
    s.target = target;
    if (!s.hasContext)
    {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target != nullptr ? target->Framebuffer() : 0);
    const glm::ivec2 size = TargetSize();
    // Binding a framebuffer leaves the GL viewport alone, so it is set to the whole target here. A
    // partial viewport has to be set after the target, not before.
    SetViewport({0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)});
}

RenderTexture* Graphics::RenderTarget()
{
    return S().target;
}

glm::ivec2 Graphics::TargetSize()
{
    const State& s = S();
    return s.target != nullptr ? s.target->Size() : s.screenSize;
}

void Graphics::SetViewport(const Rect& pixels)
{
    State& s = S();
    s.viewport = pixels;
    if (s.hasContext)
    {
        // The casts drop fractions: an x of 10.9 becomes 10.
        glViewport(static_cast<GLint>(pixels.x), static_cast<GLint>(pixels.y), static_cast<GLsizei>(pixels.width),
                   static_cast<GLsizei>(pixels.height));
    }
}

Rect Graphics::Viewport()
{
    return S().viewport;
}

void Graphics::Clear(bool colour, bool depth, const Colour& clearColour)
{
    if (!HasContext())
    {
        return;
    }
    GLbitfield mask = 0;
    if (colour)
    {
        glClearColor(clearColour.r, clearColour.g, clearColour.b, clearColour.a);
        // glClear obeys the colour mask, so all four channels are opened first.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth)
    {
        // glClear obeys the depth mask too. Going through ApplyDepth keeps the cache in step with
        // GL; the test stays as it was, with unknown (-1) taken as off.
        ApplyDepth(S().depthTest == 1, true);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    // A clear covers the viewport only, as a camera with a viewport rect expects.
    const Rect& v = S().viewport;
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(v.x), static_cast<GLint>(v.y), static_cast<GLsizei>(v.width),
              static_cast<GLsizei>(v.height));
    glClear(mask);
    // Scissoring ends here even if SetScissor had turned it on, so a caller's rectangle has to be
    // set again after a clear.
    glDisable(GL_SCISSOR_TEST);
}

void Graphics::SetScissor(const Rect* pixels)
{
    if (!HasContext())
    {
        return;
    }
    if (pixels == nullptr)
    {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // GL rejects negative sizes. Clamped to zero, an empty rectangle lets no pixel through.
    glScissor(static_cast<GLint>(pixels->x), static_cast<GLint>(pixels->y),
              static_cast<GLsizei>(std::max(pixels->width, 0.0f)), static_cast<GLsizei>(std::max(pixels->height, 0.0f)));
}

void Graphics::SetCamera(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& position)
{
    State& s = S();
    s.view = view;
    s.projection = projection;
    // The view is applied first, as glm multiplies column vectors from the left. The product is
    // worked out once here and reused by every draw until the next call.
    s.viewProjection = projection * view;
    s.cameraPosition = position;
}

const glm::mat4& Graphics::ViewMatrix()
{
    return S().view;
}

const glm::mat4& Graphics::ProjectionMatrix()
{
    return S().projection;
}

glm::vec3 Graphics::CameraPosition()
{
    return S().cameraPosition;
}

void Graphics::SetGlobalTexture(std::string_view name, const Texture* texture)
{
    // Only the pointer is kept, so the texture must stay alive until the name is set to something
    // else.
    S().globalTextures[Shader::PropertyToId(name)] = texture;
}

void Graphics::SetGlobalVector(std::string_view name, const glm::vec4& value)
{
    S().globalVectors[Shader::PropertyToId(name)] = value;
}

void Graphics::SetGlobalFloat(std::string_view name, float value)
{
    S().globalFloats[Shader::PropertyToId(name)] = value;
}

RenderSettings& Graphics::Settings()
{
    return S().settings;
}

// Makes one pass ready to draw: program, fixed state, then the uniforms the program lists. On
// false the caller must not draw, because an earlier program may still be bound; it means no
// context, a pass out of range, or a program with id 0.
bool Graphics::BindMaterialPass(const Material& material, int pass, const glm::mat4& model)
{
    State& s = S();
    if (!s.hasContext)
    {
        return false;
    }
    const Shader& shader = *material.GetShader();
    if (pass < 0 || pass >= shader.PassCount())
    {
        return false;
    }
    // The keyword mask takes part in the choice, so two materials with the same shader may get
    // different programs.
    const ShaderProgram& program = shader.Program(pass, material.KeywordMask());
    if (program.id == 0)
    {
        return false;
    }
    if (s.program != program.id)
    {
        glUseProgram(program.id);
        s.program = program.id;
    }
    const ShaderPassDesc& desc = shader.Pass(pass);
    ApplyBlend(material.BlendOverride().value_or(desc.blend));
    ApplyCull(desc.cull);
    ApplyDepth(desc.depthTest, desc.depthWrite);

    const BuiltinIds& ids = Ids();
    const RenderSettings& settings = s.settings;
    const glm::ivec2 size = TargetSize();
    // Values are sent again at each call, because materials that share a program overwrite one
    // another's uniforms. The engine's ids are tested first, so a material cannot override them.
    for (const UniformSlot& slot : program.uniforms)
    {
        const int id = slot.propertyId;
        if (id == ids.model)
        {
            UploadMatrix(slot.location, model);
        }
        else if (id == ids.normalMatrix)
        {
            // The inverse transpose keeps normals perpendicular to surfaces under uneven scale: a
            // model that doubles x halves the x of its normals.
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
            glUniformMatrix3fv(slot.location, 1, GL_FALSE, glm::value_ptr(normal));
        }
        else if (id == ids.view)
        {
            UploadMatrix(slot.location, s.view);
        }
        else if (id == ids.proj)
        {
            UploadMatrix(slot.location, s.projection);
        }
        else if (id == ids.viewProj)
        {
            UploadMatrix(slot.location, s.viewProjection);
        }
        else if (id == ids.cameraPos)
        {
            glUniform3fv(slot.location, 1, glm::value_ptr(s.cameraPosition));
        }
        else if (id == ids.time)
        {
            const float t = static_cast<float>(Clock::Time());
            glUniform4f(slot.location, t, std::sin(t), std::cos(t), Clock::DeltaTime());
        }
        else if (id == ids.lightDir)
        {
            // The setting may have any length but zero, which has no direction to normalise.
            const glm::vec3 d = glm::normalize(settings.lightDirection);
            glUniform3fv(slot.location, 1, glm::value_ptr(d));
        }
        else if (id == ids.lightColour)
        {
            glUniform4fv(slot.location, 1, glm::value_ptr(settings.lightColour));
        }
        else if (id == ids.ambient)
        {
            glUniform4fv(slot.location, 1, glm::value_ptr(settings.ambientColour));
        }
        else if (id == ids.skyTop)
        {
            glUniform4fv(slot.location, 1, glm::value_ptr(settings.skyTop));
        }
        else if (id == ids.skyHorizon)
        {
            glUniform4fv(slot.location, 1, glm::value_ptr(settings.skyHorizon));
        }
        else if (id == ids.skyBottom)
        {
            glUniform4fv(slot.location, 1, glm::value_ptr(settings.skyBottom));
        }
        else if (id == ids.screen)
        {
            // The size of the current target, not always the screen, with its reciprocals. max
            // keeps the division defined when a side is 0.
            glUniform4f(slot.location, static_cast<float>(size.x), static_cast<float>(size.y),
                        1.0f / static_cast<float>(std::max(size.x, 1)), 1.0f / static_cast<float>(std::max(size.y, 1)));
        }
        else if (slot.textureUnit >= 0)
        {
            const Texture* texture = ReadTexture(material, shader, id);
            if (texture == s.target && texture != nullptr)
            {
                // Reading the target being drawn is undefined; the shader sees black instead.
                texture = Texture::Black();
            }
            // Unit first: an upload binds the texture where it stands, which must not be a unit
            // already set for this draw.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(slot.textureUnit));
            const unsigned int handle = texture->GlHandle();
            glBindTexture(GL_TEXTURE_2D, handle);
        }
        else if (slot.derived == UniformSlot::Derived::ScaleOffset && material.FindVector(id) == nullptr)
        {
            // A vector the material sets itself skips this branch and is read by type further
            // down. With no texture entry the UVs stay unchanged: scale 1, offset 0.
            const MaterialTexture* texture = material.FindTexture(slot.textureId);
            const glm::vec2 scale = texture != nullptr ? texture->scale : glm::vec2(1.0f);
            const glm::vec2 offset = texture != nullptr ? texture->offset : glm::vec2(0.0f);
            glUniform4f(slot.location, scale.x, scale.y, offset.x, offset.y);
        }
        else if (slot.derived == UniformSlot::Derived::TexelSize && material.FindVector(id) == nullptr)
        {
            const Texture* texture = ReadTexture(material, shader, slot.textureId);
            const float w = static_cast<float>(texture->Width());
            const float h = static_cast<float>(texture->Height());
            // A 256 x 128 texture gives (1/256, 1/128, 256, 128), so a shader can step to the next
            // texel by adding x or y.
            glUniform4f(slot.location, 1.0f / w, 1.0f / h, w, h);
        }
        else if (slot.glType == GL_FLOAT)
        {
            glUniform1f(slot.location, ReadFloat(material, shader, id));
        }
        else if (slot.glType == GL_FLOAT_VEC4)
        {
            glUniform4fv(slot.location, 1, glm::value_ptr(ReadVector(material, shader, id)));
        }
        else if (slot.glType == GL_FLOAT_VEC3)
        {
            const glm::vec4 v = ReadVector(material, shader, id);
            glUniform3f(slot.location, v.x, v.y, v.z);
        }
        else if (slot.glType == GL_FLOAT_VEC2)
        {
            const glm::vec4 v = ReadVector(material, shader, id);
            glUniform2f(slot.location, v.x, v.y);
        }
        else if (slot.glType == GL_INT || slot.glType == GL_BOOL)
        {
            // Integers and booleans are read as floats, and the cast drops the fraction: 2.9 is
            // sent as 2.
            glUniform1i(slot.location, static_cast<GLint>(ReadFloat(material, shader, id)));
        }
    }
    return true;
}

// Draws with whatever program and state are bound, so a successful BindMaterialPass has to come
// first.
void Graphics::DrawArrays(unsigned int vertexArray, Topology topology, int count, bool indexed)
{
    if (!HasContext() || count <= 0)
    {
        return;
    }
    glBindVertexArray(vertexArray);
    const GLenum mode = topology == Topology::Lines ? GL_LINES : GL_TRIANGLES;
    if (indexed)
    {
        // The null is a byte offset of 0 into the index buffer recorded in the vertex array.
        glDrawElements(mode, count, GL_UNSIGNED_INT, nullptr);
    }
    else
    {
        glDrawArrays(mode, 0, count);
    }
    FrameStats& stats = S().stats;
    ++stats.drawCalls;
    if (topology == Topology::Triangles)
    {
        stats.triangles += count / 3;
    }
}

// A negative pass draws every pass in order; any other value draws that one alone. A pass that
// cannot be bound is skipped, and the rest are still drawn.
void Graphics::DrawMesh(const Mesh& mesh, const glm::mat4& model, const Material& material, int submesh, int pass)
{
    if (!HasContext())
    {
        return;
    }
    int first = 0;
    int count = 0;
    mesh.SubMeshRange(submesh, first, count);
    if (count <= 0)
    {
        return;
    }
    const unsigned int vertexArray = mesh.VertexArray();
    if (vertexArray == 0)
    {
        return;
    }
    const Topology topology = mesh.SubMeshTopology(submesh);
    const GLenum mode = topology == Topology::Lines ? GL_LINES : GL_TRIANGLES;
    const int passes = material.GetShader()->PassCount();
    for (int p = 0; p < passes; ++p)
    {
        if (pass >= 0 && p != pass)
        {
            continue;
        }
        if (!BindMaterialPass(material, p, model))
        {
            continue;
        }
        glBindVertexArray(vertexArray);
        // GL takes the start as a byte offset, at four bytes an index: a submesh that begins at
        // index 36 starts at byte 144.
        glDrawElements(mode, count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
        FrameStats& stats = S().stats;
        ++stats.drawCalls;
        if (topology == Topology::Triangles)
        {
            stats.triangles += count / 3;
        }
    }
}

void Graphics::DrawFullScreen(const Material& material, int pass)
{
    State& s = S();
    if (!s.hasContext)
    {
        return;
    }
    if (!BindMaterialPass(material, pass, glm::mat4(1.0f)))
    {
        return;
    }
    // Made on first use, and again after a context change, which sets the cached name back to 0.
    if (s.emptyVertexArray == 0)
    {
        GLuint array = 0;
        glGenVertexArrays(1, &array);
        s.emptyVertexArray = array;
    }
    // A core profile draws nothing without a bound vertex array, even for gl_VertexID.
    glBindVertexArray(s.emptyVertexArray);
    // Three vertices with no buffers behind them: the vertex shader has to place them itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++s.stats.drawCalls;
}

void Graphics::Blit(const Texture* source, RenderTexture* target, const Material* material, int pass)
{
    State& s = S();
    if (!s.hasContext)
    {
        return;
    }
    // Two nulls are let through, since they mean different things: a black source and the default
    // framebuffer.
    if (source == target && source != nullptr)
    {
        Log::Warning("Blit onto its own source is skipped");
        return;
    }
    if (!s.copyMaterial)
    {
        s.copyMaterial = std::make_shared<Material>(Shader::Find("Hidden/Copy"));
    }
    const Material& used = material != nullptr ? *material : *s.copyMaterial;
    // The source is set on a copy only when the caller's material names another texture.
    Material withSource = used;
    // A null source reads as black. Setting it on the copy leaves the caller's material unchanged.
    withSource.SetTexture("_MainTex", source != nullptr ? source : Texture::Black());
    // The target stays bound after the blit, with the viewport over all of it. A caller that was
    // drawing elsewhere must set its own target again.
    SetRenderTarget(target);
    const int passes = used.GetShader()->PassCount();
    for (int p = 0; p < passes; ++p)
    {
        if (pass < 0 || p == pass)
        {
            DrawFullScreen(withSource, p);
        }
    }
    ++s.stats.blits;
}

std::vector<std::uint8_t> Graphics::ReadPixels(RenderTexture* source)
{
    const glm::ivec2 size = source != nullptr ? source->Size() : S().screenSize;
    return ReadPixels(source, {0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)});
}

std::vector<std::uint8_t> Graphics::ReadPixels(RenderTexture* source, const Rect& pixels)
{
    State& s = S();
    const int w = static_cast<int>(pixels.width);
    const int h = static_cast<int>(pixels.height);
    // Clamped so that a negative size gives an empty result rather than a huge allocation. Without
    // a context the bytes stay zero.
    std::vector<std::uint8_t> result(static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)) * 4);
    if (!s.hasContext || result.empty())
    {
        return result;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, source != nullptr ? source->Framebuffer() : 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Rows arrive bottom first, four bytes to a pixel.
    glReadPixels(static_cast<GLint>(pixels.x), static_cast<GLint>(pixels.y), w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                 result.data());
    // Puts back the framebuffer that s.target still names, so later draws go where the state says.
    glBindFramebuffer(GL_FRAMEBUFFER, s.target != nullptr ? s.target->Framebuffer() : 0);
    return result;
}

void Graphics::Finish()
{
    if (HasContext())
    {
        // Blocks until GL has completed every command sent so far.
        glFinish();
    }
}

FrameStats Graphics::Stats()
{
    return S().stats;
}

void Graphics::ResetStats()
{
    // The counts add up across draws until this is called.
    S().stats = {};
}

// Names are only unique within one context: after a change, the same number could belong to a new
// object, so nothing is deleted for an old generation. Zeros in the list are skipped.
void Graphics::DeleteBuffers(std::uint32_t generation, std::initializer_list<unsigned int> buffers)
{
    if (!CanDelete(generation))
    {
        return;
    }
    for (unsigned int buffer : buffers)
    {
        if (buffer != 0)
        {
            glDeleteBuffers(1, &buffer);
        }
    }
}

void Graphics::DeleteVertexArray(std::uint32_t generation, unsigned int vertexArray)
{
    if (vertexArray != 0 && CanDelete(generation))
    {
        glDeleteVertexArrays(1, &vertexArray);
    }
}

void Graphics::DeleteTexture(std::uint32_t generation, unsigned int texture)
{
    if (texture != 0 && CanDelete(generation))
    {
        glDeleteTextures(1, &texture);
    }
}

void Graphics::DeleteFramebuffer(std::uint32_t generation, unsigned int framebuffer)
{
    if (framebuffer != 0 && CanDelete(generation))
    {
        glDeleteFramebuffers(1, &framebuffer);
    }
}

void Graphics::DeleteRenderbuffer(std::uint32_t generation, unsigned int renderbuffer)
{
    if (renderbuffer != 0 && CanDelete(generation))
    {
        glDeleteRenderbuffers(1, &renderbuffer);
    }
}

void Graphics::DeleteProgram(std::uint32_t generation, unsigned int program)
{
    if (program != 0 && CanDelete(generation))
    {
        // GL may give the same id to a later program. With the old id still cached,
        // BindMaterialPass would then skip glUseProgram for it.
        if (S().program == program)
        {
            S().program = 0;
        }
        glDeleteProgram(program);
    }
}

} // namespace engine
