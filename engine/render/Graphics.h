#pragma once

#include "engine/render/Rect.h"
#include "engine/render/RenderTypes.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Material;
class Mesh;
class RenderTexture;
class Texture;

// The light and ambient every lit shader reads.
struct RenderSettings
{
    glm::vec3 lightDirection{-0.35f, -0.55f, -0.75f}; // the way the light travels (world)
    Colour lightColour{1.0f, 0.97f, 0.92f, 1.0f};
    Colour ambientColour{0.38f, 0.42f, 0.5f, 1.0f};
    // Sky colours of the reflection that glass and reflective shaders fake without a cubemap.
    Colour skyTop{0.55f, 0.7f, 0.95f, 1.0f};
    Colour skyHorizon{0.9f, 0.92f, 0.98f, 1.0f};
    Colour skyBottom{0.25f, 0.28f, 0.35f, 1.0f};
};

struct FrameStats
{
    int drawCalls = 0;
    int triangles = 0;
    int blits = 0;
};

// The GL side of rendering: the context, render targets, per-camera and global shader values, mesh
// draws and blits. Every call except the context ones needs a current context; with none, draws
// do nothing (headless runs never reach them).
class Graphics
{
public:
    // Whoever makes a GL 3.3 core or ES 3.0 context current calls ContextCreated, and ContextLost
    // before it goes away (GPU objects made in an older context are then made again).
    static void ContextCreated(bool gles = false);
    static void ContextLost();
    static bool HasContext();
    static bool IsGles();
    static std::uint32_t ContextGeneration();

    // The default framebuffer (target null) and its size in pixels.
    static void SetScreenSize(glm::ivec2 size);
    static glm::ivec2 ScreenSize();
    // Binds a target (null: the default framebuffer) with a viewport over all of it.
    static void SetRenderTarget(RenderTexture* target);
    static RenderTexture* RenderTarget();
    static glm::ivec2 TargetSize();
    // Pixels of the current target, origin bottom left (GL).
    static void SetViewport(const Rect& pixels);
    static Rect Viewport();
    static void Clear(bool colour, bool depth, const Colour& clearColour = Colours::Clear);
    // Scissor in pixels of the current target, origin bottom left; null turns it off.
    static void SetScissor(const Rect* pixels);

    static void SetCamera(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& position);
    static const glm::mat4& ViewMatrix();
    static const glm::mat4& ProjectionMatrix();
    static glm::vec3 CameraPosition();

    // Values every shader may read when its material sets none (e.g. "_GrabTexture", "_Time").
    static void SetGlobalTexture(std::string_view name, const Texture* texture);
    static void SetGlobalVector(std::string_view name, const glm::vec4& value);
    static void SetGlobalFloat(std::string_view name, float value);
    static RenderSettings& Settings();

    // Draws one submesh with every pass of the material's shader, or only `pass`.
    static void DrawMesh(const Mesh& mesh, const glm::mat4& model, const Material& material, int submesh = 0,
                         int pass = -1);
    // Draws a full-target triangle (the vertex bodies of blit shaders use gl_VertexID).
    static void DrawFullScreen(const Material& material, int pass = 0);
    // Draws `source` into `target` (null: default framebuffer) through a material pass, or a plain
    // copy when material is null. The source is "_MainTex" with "_MainTex_TexelSize".
    static void Blit(const Texture* source, RenderTexture* target, const Material* material = nullptr, int pass = -1);

    // RGBA rows of the target, bottom row first.
    static std::vector<std::uint8_t> ReadPixels(RenderTexture* source);
    static std::vector<std::uint8_t> ReadPixels(RenderTexture* source, const Rect& pixels);

    // Waits until the GPU has done everything sent so far (timing).
    static void Finish();

    static FrameStats Stats();
    static void ResetStats();

    // Uniform upload for one pass: the material's values, then globals, then the shader defaults.
    // Returns false when the program could not be made. Used by the batchers (Canvas2D, particles).
    static bool BindMaterialPass(const Material& material, int pass, const glm::mat4& model);
    // Binds a vertex array and draws; used by the batchers for their own buffers.
    static void DrawArrays(unsigned int vertexArray, Topology topology, int indexCount, bool indexed);
    // GL objects of a destroyed resource (deleted only while their context lives).
    static void DeleteBuffers(std::uint32_t generation, std::initializer_list<unsigned int> buffers);
    static void DeleteVertexArray(std::uint32_t generation, unsigned int vertexArray);
    static void DeleteTexture(std::uint32_t generation, unsigned int texture);
    static void DeleteFramebuffer(std::uint32_t generation, unsigned int framebuffer);
    static void DeleteRenderbuffer(std::uint32_t generation, unsigned int renderbuffer);
    static void DeleteProgram(std::uint32_t generation, unsigned int program);
};

} // namespace engine
