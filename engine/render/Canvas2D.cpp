/*
 * Collects rectangles, images and text in canvas units and draws them in batches. Begin fixes the
 * target, viewport and canvas size; shapes then pass through Polygon, which applies the current
 * transform and appends to shared vertex arrays, with one index list per batch. Flush uploads
 * these as submeshes of a single mesh and draws the batches in the order they were added. Clip,
 * transform and material are read when a shape is added, so changing them affects later shapes.
 * Batches hold plain pointers to textures and materials, which must stay alive until the flush at
 * End or DrawMesh.
 */
#include "engine/render/Canvas2D.h"

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// The third component of 1 lets the translation column count. There is no divide by r.z, so the
// matrix has to be affine.
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p)
{
    const glm::vec3 r = m * glm::vec3(p, 1.0f);
    return {r.x, r.y};
}

// Point on the rect's edge in the direction of `angle` (radians, 0 = +x, y grows downwards) from the centre.
glm::vec2 EdgePoint(const Rect& rect, float angle)
{
    const glm::vec2 centre = rect.Centre();
    const glm::vec2 half = rect.Size() * 0.5f;
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    // Distance along d to the left or right edge; ty is the same for top and bottom, and the
    // nearer edge is the one hit. An axis-parallel direction gets a huge distance instead of a
    // division by zero: in a 200 x 100 rect at angle 0, tx is 100 and ty 1e30, which gives the
    // middle of the right edge.
    const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    return centre + d * std::min(tx, ty);
}
} // namespace

// Both materials use the same shader and differ in the UI_SOLID keyword, so Flush can choose
// between them per batch without switching keywords.
Canvas2D::Canvas2D()
    : uiMaterial_(std::make_unique<Material>(Shader::Find("Ringshot/UI"))),
      solidMaterial_(std::make_unique<Material>(Shader::Find("Ringshot/UI")))
{
    solidMaterial_->EnableKeyword("UI_SOLID");
    mesh_.SetName("canvas");
    mesh_.MarkDynamic();
}

// Defined here because the header only forward-declares Material, and unique_ptr needs the
// complete type to delete it.
Canvas2D::~Canvas2D() = default;

glm::vec2 Canvas2D::CanvasSizeFor(glm::ivec2 pixels, glm::vec2 reference, float matchWidthOrHeight)
{
    // The logarithms below need positive ratios, so a target or reference without area yields the
    // reference itself.
    if (pixels.x <= 0 || pixels.y <= 0 || reference.x <= 0.0f || reference.y <= 0.0f)
    {
        return reference;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(static_cast<float>(pixels.x) / reference.x);
    const float logHeight = std::log2(static_cast<float>(pixels.y) / reference.y);
    // Blending logarithms makes doubling one side and halving the other cancel out at 0.5. For
    // 2304 x 1024 pixels on 576 x 1024, the logs are 2 and 0, the scale at 0.5 is 2 and the canvas
    // is 1152 x 512.
    const float scale = std::exp2(logWidth + (logHeight - logWidth) * match);
    return glm::vec2(pixels) / scale;
}

void Canvas2D::Begin(RenderTexture* target, const Rect& viewportPixels, glm::vec2 canvasSize)
{
    // Ends a pass still open before its target and viewport are overwritten, so its quads land
    // where they were meant to.
    if (drawing_)
    {
        End();
    }
    drawing_ = true;
    target_ = target;
    viewport_ = viewportPixels;
    // Later code divides by the canvas size, so each side is at least one unit.
    canvasSize_ = glm::max(canvasSize, glm::vec2(1.0f));
    clips_.clear();
    transforms_.clear();
    material_ = nullptr;
    batchesDrawn_ = 0;
}

void Canvas2D::Begin(RenderTexture* target, glm::vec2 canvasSize)
{
    const glm::ivec2 size = target != nullptr ? target->Size() : Graphics::ScreenSize();
    Begin(target, {0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)}, canvasSize);
}

void Canvas2D::End()
{
    if (!drawing_)
    {
        return;
    }
    // Must run while target_, viewport_ and canvasSize_ still belong to this pass. The clip stack
    // can be emptied afterwards because each batch carries its own clip.
    Flush();
    if (!clips_.empty() || !transforms_.empty())
    {
        Log::Warning("Canvas2D: a clip or transform was pushed and never popped");
    }
    // Leftover entries are dropped so that they cannot reach the next pass.
    clips_.clear();
    transforms_.clear();
    drawing_ = false;
}

// With a 1152 x 1024 viewport on a 576 x 1024 canvas the axes give 2 and 1, and the result is 1.
float Canvas2D::PixelScale() const
{
    return std::min(viewport_.width / canvasSize_.x, viewport_.height / canvasSize_.y);
}

glm::vec2 Canvas2D::PixelToCanvas(glm::vec2 pixelTopLeft) const
{
    const glm::ivec2 size = target_ != nullptr ? target_->Size() : Graphics::ScreenSize();
    // The viewport is measured from the bottom and the point from the top, so this is the gap
    // above the viewport: a target 1000 high with y = 50 and height 800 gives 150. Points outside
    // the viewport come out beyond the canvas, unclamped.
    const float top = static_cast<float>(size.y) - (viewport_.y + viewport_.height);
    return {(pixelTopLeft.x - viewport_.x) / viewport_.width * canvasSize_.x,
            (pixelTopLeft.y - top) / viewport_.height * canvasSize_.y};
}

// Exact inverse of PixelToCanvas apart from rounding, so the two must change together.
glm::vec2 Canvas2D::CanvasToPixel(glm::vec2 canvas) const
{
    const glm::ivec2 size = target_ != nullptr ? target_->Size() : Graphics::ScreenSize();
    const float top = static_cast<float>(size.y) - (viewport_.y + viewport_.height);
    return {viewport_.x + canvas.x / canvasSize_.x * viewport_.width, top + canvas.y / canvasSize_.y * viewport_.height};
}

Rect Canvas2D::CurrentClip() const
{
    return clips_.empty() ? Rect{0.0f, 0.0f, canvasSize_.x, canvasSize_.y} : clips_.back();
}

// The clip is stored in canvas units after the current transform, so transforms pushed or popped
// later do not move it. A rotated rect clips to its bounding box, which is larger than the rect
// itself.
void Canvas2D::PushClip(const Rect& rect)
{
    // Inverted limits, so the first corner sets both.
    glm::vec2 lo(1e30f);
    glm::vec2 hi(-1e30f);
    const glm::mat3 m = transforms_.empty() ? glm::mat3(1.0f) : transforms_.back();
    for (glm::vec2 corner : {rect.Min(), glm::vec2(rect.XMax(), rect.y), rect.Max(), glm::vec2(rect.x, rect.YMax())})
    {
        const glm::vec2 p = Apply(m, corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Each entry already includes those below it, so the top one is the whole clip and a pop needs
    // no recalculation. Spans 0..100 and then 50..150 store 50..100.
    clips_.push_back(Rect::Intersect(CurrentClip(), Rect::FromMinMax(lo, hi)));
}

void Canvas2D::PopClip()
{
    if (clips_.empty())
    {
        Log::Warning("Canvas2D: PopClip without a clip");
        return;
    }
    clips_.pop_back();
}

void Canvas2D::PushTransform(const glm::mat3& transform)
{
    // The new matrix goes on the right: it acts on points first and the outer transforms follow.
    // The stored product makes the top entry the full transform.
    transforms_.push_back(transforms_.empty() ? transform : transforms_.back() * transform);
}

void Canvas2D::PopTransform()
{
    if (transforms_.empty())
    {
        Log::Warning("Canvas2D: PopTransform without a transform");
        return;
    }
    transforms_.pop_back();
}

// The pointer is kept and read at Flush, so edits to the material before then also show in shapes
// already added.
void Canvas2D::SetMaterial(const Material* material)
{
    material_ = material;
}

// Compares with the last batch alone. Joining an earlier one would draw a shape beneath others
// added in between, so textures A, B, A make three batches. The reference returned holds until the
// next batch is added.
Canvas2D::Batch& Canvas2D::BatchFor(const Texture* texture)
{
    const bool clipped = !clips_.empty();
    const Rect clip = CurrentClip();
    if (!batches_.empty())
    {
        Batch& last = batches_.back();
        // A run that is unclipped on both sides matches without comparing the rects.
        if (last.texture == texture && last.material == material_ && last.clipped == clipped &&
            (!clipped || last.clip == clip))
        {
            return last;
        }
    }
    Batch batch;
    batch.texture = texture;
    batch.material = material_;
    batch.clipped = clipped;
    batch.clip = clip;
    // Taken before emplace_back, so it is the index of the list about to be added.
    batch.submesh = static_cast<int>(indices_.size());
    indices_.emplace_back();
    batches_.push_back(batch);
    return batches_.back();
}

void Canvas2D::Polygon(const Texture* texture, const std::vector<Vertex>& vertices,
                       const std::vector<std::uint32_t>& indices)
{
    if (!drawing_ || vertices.empty())
    {
        return;
    }
    const Rect clip = CurrentClip();
    if (clip.Empty())
    {
        return; // wholly masked
    }
    // Null becomes the white texture here, so plain rectangles batch together and Flush can
    // recognise them by that pointer.
    Batch& batch = BatchFor(texture != nullptr ? texture : Texture::White());
    // The batches share one vertex array while callers count from 0, so indices are shifted: with
    // 8 vertices already stored, index 2 becomes 10.
    const auto base = static_cast<std::uint32_t>(positions_.size());
    const glm::mat3 m = transforms_.empty() ? glm::mat3(1.0f) : transforms_.back();
    // Transforming on the CPU lets shapes under different transforms share a batch.
    for (const Vertex& v : vertices)
    {
        positions_.emplace_back(Apply(m, v.position), 0.0f);
        uvs_.push_back(v.uv);
        colours_.push_back(v.colour);
    }
    auto& target = indices_[static_cast<std::size_t>(batch.submesh)];
    for (std::uint32_t index : indices)
    {
        target.push_back(base + index);
    }
}

void Canvas2D::Quad(const Texture* texture, const Rect& rect, const Rect& uv, const Colour& colour)
{
    // Parts without area or opacity add no vertices. DrawImage relies on this for slices whose
    // border is zero.
    if (rect.width <= 0.0f || rect.height <= 0.0f || colour.a <= 0.0f)
    {
        return;
    }
    // The rect's top (small y) shows the top of the uv rect (large v).
    const std::vector<Vertex> vertices = {
        {{rect.x, rect.y}, {uv.x, uv.YMax()}, colour},
        {{rect.XMax(), rect.y}, {uv.XMax(), uv.YMax()}, colour},
        {{rect.XMax(), rect.YMax()}, {uv.XMax(), uv.y}, colour},
        {{rect.x, rect.YMax()}, {uv.x, uv.y}, colour},
    };
    Polygon(texture, vertices, {0, 1, 2, 0, 2, 3});
}

void Canvas2D::DrawRect(const Rect& rect, const Colour& colour)
{
    Quad(nullptr, rect, {0.0f, 0.0f, 1.0f, 1.0f}, colour);
}

// Slicing takes precedence: with borders and a texture the fill is ignored. Without a texture the
// borders are ignored and the fill applies.
void Canvas2D::DrawImage(const Texture* texture, const Rect& rect, const Rect& uv, const Colour& colour,
                         const SliceBorders* sliced, const ImageFill* fill)
{
    if (rect.width <= 0.0f || rect.height <= 0.0f || colour.a <= 0.0f)
    {
        return;
    }
    if (sliced != nullptr && texture != nullptr)
    {
        const float texW = static_cast<float>(texture->Width());
        const float texH = static_cast<float>(texture->Height());
        float left = sliced->left * sliced->scale;
        float right = sliced->right * sliced->scale;
        float top = sliced->top * sliced->scale;
        float bottom = sliced->bottom * sliced->scale;
        // Borders wider than the rect shrink by a common factor so they meet without overlapping:
        // 30 and 50 in a width of 40 give k = 0.5, hence 15 and 25. The second test keeps the
        // divisor positive.
        if (left + right > rect.width && left + right > 0.0f)
        {
            const float k = rect.width / (left + right);
            left *= k;
            right *= k;
        }
        if (top + bottom > rect.height && top + bottom > 0.0f)
        {
            const float k = rect.height / (top + bottom);
            top *= k;
            bottom *= k;
        }
        const float xs[4] = {rect.x, rect.x + left, rect.XMax() - right, rect.XMax()};
        const float ys[4] = {rect.y, rect.y + top, rect.YMax() - bottom, rect.YMax()};
        // Texture cuts use the unscaled borders, even after shrinking, so a small rect shows its
        // corners squeezed instead of cropped.
        const float us[4] = {uv.x, uv.x + sliced->left / texW, uv.XMax() - sliced->right / texW, uv.XMax()};
        // v runs upwards: the top row of the rect takes the top of the uv rect.
        const float vs[4] = {uv.YMax(), uv.YMax() - sliced->top / texH, uv.y + sliced->bottom / texH, uv.y};
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 3; ++column)
            {
                if (row == 1 && column == 1 && !sliced->fillCentre)
                {
                    continue;
                }
                const Rect part = Rect::FromMinMax({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]});
                // vs falls as the row grows, so the next entry is the lower v and has to go in as
                // the minimum.
                const Rect partUv = Rect::FromMinMax({us[column], vs[row + 1]}, {us[column + 1], vs[row]});
                Quad(texture, part, partUv, colour);
            }
        }
        return;
    }
    if (fill == nullptr || fill->method == FillMethod::None)
    {
        Quad(texture, rect, uv, colour);
        return;
    }
    const float amount = std::clamp(fill->amount, 0.0f, 1.0f);
    if (amount <= 0.0f)
    {
        return;
    }
    if (fill->method == FillMethod::Horizontal)
    {
        // Rect and uv are cut by the same share, so the image is revealed and not squashed: 0.25
        // of a 200 wide rect draws 50 units with a quarter of the uv width. An origin other than 1
        // counts as the left.
        const float w = rect.width * amount;
        const float uw = uv.width * amount;
        if (fill->origin == 1)
        {
            Quad(texture, {rect.XMax() - w, rect.y, w, rect.height}, {uv.XMax() - uw, uv.y, uw, uv.height}, colour);
        }
        else
        {
            Quad(texture, {rect.x, rect.y, w, rect.height}, {uv.x, uv.y, uw, uv.height}, colour);
        }
        return;
    }
    if (fill->method == FillMethod::Vertical)
    {
        const float h = rect.height * amount;
        const float uh = uv.height * amount;
        if (fill->origin == 1)
        {
            // Filling from the top keeps the high end of v, since the rect's top shows the uv
            // rect's maximum.
            Quad(texture, {rect.x, rect.y, rect.width, h}, {uv.x, uv.YMax() - uh, uv.width, uh}, colour);
        }
        else
        {
            Quad(texture, {rect.x, rect.YMax() - h, rect.width, h}, {uv.x, uv.y, uv.width, uh}, colour);
        }
        return;
    }
    // Radial: a fan from the centre through the rect's corners that fall inside the swept angle.
    // Angles are in canvas space (y down), so "clockwise" on screen is a growing angle.
    static constexpr float startAngles[4] = {glm::half_pi<float>(), 0.0f, -glm::half_pi<float>(), glm::pi<float>()};
    // The table follows the origin order bottom, right, top, left; with y down, a quarter turn
    // points to the bottom. Origins outside 0..3 are clamped to the nearest entry.
    const float start = startAngles[std::clamp(fill->origin, 0, 3)];
    const float sweep = glm::two_pi<float>() * amount * (fill->clockwise ? 1.0f : -1.0f);
    std::vector<float> angles{start};
    const glm::vec2 half = rect.Size() * 0.5f;
    const float cornerAngles[4] = {std::atan2(half.y, half.x), std::atan2(half.y, -half.x), std::atan2(-half.y, -half.x),
                                   std::atan2(-half.y, half.x)};
    std::vector<float> inside;
    for (float corner : cornerAngles)
    {
        // Distance along the sweep from its start to this corner, in the sweep's direction.
        float d = fill->clockwise ? corner - start : start - corner;
        // fmod keeps the sign, so negative distances are moved up by a full turn. In a square,
        // clockwise from the bottom (90 degrees) to the top left corner (-135) is -225, which
        // becomes 135.
        d = std::fmod(d, glm::two_pi<float>());
        if (d < 0.0f)
        {
            d += glm::two_pi<float>();
        }
        // A corner at either end of the sweep would repeat the start or end point and add a
        // triangle without area.
        if (d > 1e-5f && d < std::abs(sweep) - 1e-5f)
        {
            inside.push_back(d);
        }
    }
    // The corners are listed in a fixed order, but the fan needs them in the order the sweep meets
    // them, whichever way it turns.
    std::sort(inside.begin(), inside.end());
    for (float d : inside)
    {
        angles.push_back(fill->clockwise ? start + d : start - d);
    }
    // The edge points run start, corners, end. Without the corners, the straight line between two
    // points would cut across the rect's corner.
    angles.push_back(start + sweep);

    // Maps a point by its share of the rect, with v flipped, so the texture stays in place as the
    // fill amount changes.
    auto toUv = [&](glm::vec2 p) {
        const glm::vec2 t = (p - rect.Min()) / rect.Size();
        return glm::vec2(uv.x + t.x * uv.width, uv.YMax() - t.y * uv.height);
    };
    std::vector<Vertex> vertices;
    vertices.push_back({rect.Centre(), toUv(rect.Centre()), colour});
    for (float angle : angles)
    {
        const glm::vec2 p = EdgePoint(rect, angle);
        vertices.push_back({p, toUv(p), colour});
    }
    std::vector<std::uint32_t> indices;
    // Vertex 0 is the centre and each triangle joins it to two neighbouring edge points. A full
    // turn from an edge's middle has start, four corners and end: 6 points and 5 triangles.
    for (std::uint32_t i = 1; i + 1 < vertices.size(); ++i)
    {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    Polygon(texture, vertices, indices);
}

TextLayoutResult Canvas2D::DrawText(std::string_view utf8, const Rect& rect, const TextStyle& style)
{
    TextLayoutResult layout = TextLayout::Build(utf8, rect, style, PixelScale());
    DrawTextQuads(layout);
    return layout;
}

// Glyphs go through Quad, so the current clip, transform and material apply, and neighbours on the
// same texture share a batch. With alpha 0 nothing is added.
void Canvas2D::DrawTextQuads(const TextLayoutResult& layout, glm::vec2 offset, float alpha)
{
    for (const TextQuad& quad : layout.quads)
    {
        Colour colour = quad.colour;
        colour.a *= alpha;
        Quad(quad.texture, {quad.rect.x + offset.x, quad.rect.y + offset.y, quad.rect.width, quad.rect.height}, quad.uv,
             colour);
    }
}

void Canvas2D::SetupTarget()
{
    Graphics::SetRenderTarget(target_);
    Graphics::SetViewport(viewport_);
    // Bottom and top are swapped so that y grows downwards, and the depth range admits z from
    // -1000 to 1000.
    const glm::mat4 projection = glm::ortho(0.0f, canvasSize_.x, canvasSize_.y, 0.0f, -1000.0f, 1000.0f);
    Graphics::SetCamera(glm::mat4(1.0f), projection, glm::vec3(canvasSize_ * 0.5f, 1000.0f));
}

void Canvas2D::DrawMesh(const Mesh& mesh, const Material& material, const glm::mat4& canvasModel)
{
    if (!drawing_)
    {
        return;
    }
    // Comes before the context check, because Flush also empties and counts the batches when there
    // is no context.
    Flush();
    if (!Graphics::HasContext())
    {
        return;
    }
    SetupTarget();
    const Rect clip = CurrentClip();
    const float sx = viewport_.width / canvasSize_.x;
    const float sy = viewport_.height / canvasSize_.y;
    // The scissor is measured from the bottom, so the clip's lower edge gives its y. With a
    // viewport 1000 high at y = 0 on a canvas 500 high, a clip at y = 100, height 50, starts at
    // 1000 - 150 * 2 = 700 and is 100 high.
    const Rect pixels{viewport_.x + clip.x * sx, viewport_.y + viewport_.height - clip.YMax() * sy, clip.width * sx,
                      clip.height * sy};
    // The canvas has no depth of its own: a mesh sorts only against itself.
    Graphics::Clear(false, true);
    Graphics::SetScissor(clips_.empty() ? nullptr : &pixels);
    glm::mat4 model = canvasModel;
    if (!transforms_.empty())
    {
        const glm::mat3& m = transforms_.back();
        // Widens the 2D matrix to 4 x 4: the translation moves from the third column to the
        // fourth, and z passes through unchanged.
        glm::mat4 lifted(1.0f);
        lifted[0] = glm::vec4(m[0].x, m[0].y, 0.0f, 0.0f);
        lifted[1] = glm::vec4(m[1].x, m[1].y, 0.0f, 0.0f);
        lifted[3] = glm::vec4(m[2].x, m[2].y, 0.0f, 1.0f);
        model = lifted * canvasModel;
    }
    // These draws are not added to batchesDrawn_, so BatchCount leaves meshes out.
    for (int s = 0; s < mesh.SubMeshCount(); ++s)
    {
        Graphics::DrawMesh(mesh, model, material, s);
    }
    // Turned off again so that the clip does not carry over to later draws.
    Graphics::SetScissor(nullptr);
}

void Canvas2D::Flush()
{
    if (batches_.empty())
    {
        return;
    }
    if (Graphics::HasContext())
    {
        // The arrays are moved into the mesh, not copied. The clear calls at the end bring the
        // moved-from vectors back to a known empty state for the next shapes.
        mesh_.SetVertices(std::move(positions_));
        mesh_.SetUvs(std::move(uvs_));
        mesh_.SetColours(std::move(colours_));
        // The submesh count is set before the indices, so each list has a slot; list s matches the
        // batch whose submesh is s.
        mesh_.SetSubMeshCount(static_cast<int>(indices_.size()));
        for (std::size_t s = 0; s < indices_.size(); ++s)
        {
            mesh_.SetIndices(std::move(indices_[s]), static_cast<int>(s));
        }
        SetupTarget();
        const float sx = viewport_.width / canvasSize_.x;
        const float sy = viewport_.height / canvasSize_.y;
        for (const Batch& batch : batches_)
        {
            if (batch.clipped)
            {
                const Rect pixels{viewport_.x + batch.clip.x * sx, viewport_.y + viewport_.height - batch.clip.YMax() * sy,
                                  batch.clip.width * sx, batch.clip.height * sy};
                Graphics::SetScissor(&pixels);
            }
            else
            {
                Graphics::SetScissor(nullptr);
            }
            if (batch.material == nullptr && batch.texture == Texture::White())
            {
                // White texels times the colour are the colour: the same pixels without the fetch.
                Graphics::DrawMesh(mesh_, glm::mat4(1.0f), *solidMaterial_, batch.submesh);
            }
            else if (batch.material == nullptr)
            {
                // One material serves these batches in turn, so its texture is set just before
                // each draw.
                uiMaterial_->SetTexture("_MainTex", batch.texture);
                Graphics::DrawMesh(mesh_, glm::mat4(1.0f), *uiMaterial_, batch.submesh);
            }
            else
            {
                // Works on a copy, because the caller's material is const and must not end up
                // holding the batch's texture.
                Material material = *batch.material;
                material.SetTexture("_MainTex", batch.texture);
                Graphics::DrawMesh(mesh_, glm::mat4(1.0f), material, batch.submesh);
            }
            ++batchesDrawn_;
        }
        Graphics::SetScissor(nullptr);
    }
    else
    {
        // Without a context the batches still count, so BatchCount gives the same number as a real
        // pass.
        batchesDrawn_ += static_cast<int>(batches_.size());
    }
    // These must be emptied together: batches number their submeshes by the size of indices_, and
    // indices are offset by the size of positions_.
    batches_.clear();
    positions_.clear();
    uvs_.clear();
    colours_.clear();
    indices_.clear();
}

} // namespace engine
