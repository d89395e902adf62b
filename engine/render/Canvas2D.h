#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TextLayout.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <memory>
#include <string_view>
#include <vector>

namespace engine
{

class Material;
class RenderTexture;
class Texture;

// Borders of a sliced (9-slice) image in pixels of its texture, drawn `scale` canvas units per
// texture pixel. Corners keep their size; edges and centre stretch. When the rect is smaller than
// two borders they shrink in proportion.
struct SliceBorders
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float scale = 1.0f;
    bool fillCentre = true;
};

enum class FillMethod
{
    None,
    Horizontal, // origin 0: from the left, 1: from the right
    Vertical,   // origin 0: from the bottom, 1: from the top
    Radial360,  // origin 0: bottom, 1: right, 2: top, 3: left
};

struct ImageFill
{
    FillMethod method = FillMethod::None;
    float amount = 1.0f; // 0..1
    int origin = 0;
    bool clockwise = true;
};

// The 2D batch of the interface layer. Coordinates are canvas units with the origin at the top left
// and y growing downwards; Begin maps the canvas size onto a pixel viewport of the target. Quads are
// collected and drawn at End (or before a mesh), one draw per run of the same texture, material and
// clip. Clip rects are axis-aligned (scissor) and nest by intersection.
class Canvas2D
{
public:
    Canvas2D();
    ~Canvas2D();
    Canvas2D(const Canvas2D&) = delete;
    Canvas2D& operator=(const Canvas2D&) = delete;

    // The canvas size for a target: the reference size scaled to match the width (0), the height
    // (1) or between (the logarithmic blend of both); the other side grows or shrinks with the aspect.
    static glm::vec2 CanvasSizeFor(glm::ivec2 pixels, glm::vec2 reference = {576.0f, 1024.0f},
                                   float matchWidthOrHeight = 0.5f);

    // target null: the default framebuffer. viewport in pixels of the target, origin bottom left.
    void Begin(RenderTexture* target, const Rect& viewportPixels, glm::vec2 canvasSize);
    // The whole target.
    void Begin(RenderTexture* target, glm::vec2 canvasSize);
    void End();
    bool Drawing() const { return drawing_; }

    glm::vec2 CanvasSize() const { return canvasSize_; }
    // Target pixels per canvas unit (the smaller of the two axes).
    float PixelScale() const;
    // Canvas point of a target pixel (origin top left) and back.
    glm::vec2 PixelToCanvas(glm::vec2 pixelTopLeft) const;
    glm::vec2 CanvasToPixel(glm::vec2 canvas) const;

    // A textured quad (null texture: plain colour). uv is in texture space (v up from the bottom);
    // the rect's top edge shows the uv rect's top (v max).
    void DrawImage(const Texture* texture, const Rect& rect, const Rect& uv = {0.0f, 0.0f, 1.0f, 1.0f},
                   const Colour& colour = Colours::White, const SliceBorders* sliced = nullptr,
                   const ImageFill* fill = nullptr);
    void DrawRect(const Rect& rect, const Colour& colour);
    // Lays the text out in the rect and draws it; returns the layout (size, line count).
    TextLayoutResult DrawText(std::string_view utf8, const Rect& rect, const TextStyle& style);
    // Glyph quads laid out earlier, moved by offset, alpha multiplied.
    void DrawTextQuads(const TextLayoutResult& layout, glm::vec2 offset = {0.0f, 0.0f}, float alpha = 1.0f);
    // A mesh in canvas space (x right, y down, z towards the viewer, within +-1000). Flushes the quads
    // drawn so far, so it appears above them.
    void DrawMesh(const Mesh& mesh, const Material& material, const glm::mat4& canvasModel);

    // Intersected with the current clip (after the current transform, as a bounding box).
    void PushClip(const Rect& rect);
    void PopClip();
    // The clip in force, in canvas units; the whole canvas when none is pushed.
    Rect CurrentClip() const;
    // A 2D affine matrix (canvas units) applied to everything drawn until the matching pop.
    void PushTransform(const glm::mat3& transform);
    void PopTransform();
    // What maps the points given to canvas units now (identity when none is pushed).
    glm::mat3 CurrentTransform() const { return transforms_.empty() ? glm::mat3(1.0f) : transforms_.back(); }
    // A material in place of "Ringshot/UI" (it reads "_MainTex" and vertex colours); null restores.
    void SetMaterial(const Material* material);

    int BatchCount() const { return batchesDrawn_; }

private:
    struct Batch
    {
        const Texture* texture = nullptr;
        const Material* material = nullptr;
        Rect clip;
        bool clipped = false;
        int submesh = 0;
    };
    struct Vertex
    {
        glm::vec2 position;
        glm::vec2 uv;
        Colour colour;
    };

    void Polygon(const Texture* texture, const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);
    void Quad(const Texture* texture, const Rect& rect, const Rect& uv, const Colour& colour);
    void Flush();
    void SetupTarget();
    Batch& BatchFor(const Texture* texture);

    bool drawing_ = false;
    RenderTexture* target_ = nullptr;
    Rect viewport_;
    glm::vec2 canvasSize_{576.0f, 1024.0f};
    std::vector<Rect> clips_;
    std::vector<glm::mat3> transforms_;
    const Material* material_ = nullptr;
    std::unique_ptr<Material> uiMaterial_;
    std::unique_ptr<Material> solidMaterial_;
    std::vector<Batch> batches_;
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec2> uvs_;
    std::vector<Colour> colours_;
    std::vector<std::vector<std::uint32_t>> indices_;
    Mesh mesh_;
    int batchesDrawn_ = 0;
};

} // namespace engine
