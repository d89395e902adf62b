#include "screens/CircleMaskImage.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace
{
constexpr const char* kVertex = R"(
out vec2 v_UV;
out vec4 v_Colour;
out vec2 v_Canvas;
void main()
{
    v_UV = a_UV;
    v_Colour = a_Colour;
    v_Canvas = a_Position.xy;
    gl_Position = u_Proj * vec4(a_Position.xy, 0.0, 1.0);
}
)";

// Canvas points grow downwards from the top left; the centre is given y up from the root's pivot.
constexpr const char* kFragment = R"(
out vec4 o_Colour;
in vec2 v_UV;
in vec4 v_Colour;
in vec2 v_Canvas;
uniform sampler2D _MainTex;
uniform vec4 _Center;
uniform float _Slider;
uniform vec4 _CanvasPivot;
void main()
{
    vec2 local = vec2(v_Canvas.x - _CanvasPivot.x, _CanvasPivot.y - v_Canvas.y);
    float d = distance(local, _Center.xy);
    float edge = max(fwidth(d), 0.001);
    float dark = _Slider <= 0.0 ? 1.0 : smoothstep(_Slider - edge, _Slider + edge, d);
    o_Colour = texture(_MainTex, v_UV) * v_Colour * vec4(1.0, 1.0, 1.0, dark);
}
)";

std::shared_ptr<engine::Shader> SpotlightShader()
{
    if (engine::Shader::Exists(CircleMaskImage::kShaderName))
    {
        return engine::Shader::Find(CircleMaskImage::kShaderName);
    }
    engine::ShaderPassDesc pass;
    pass.vertex = kVertex;
    pass.fragment = kFragment;
    pass.blend = engine::BlendMode::Alpha;
    pass.cull = engine::CullMode::Off;
    pass.depthWrite = false;
    pass.depthTest = false;
    engine::ShaderDesc desc;
    desc.name = CircleMaskImage::kShaderName;
    desc.passes = {pass};
    desc.properties = {{"_MainTex", engine::PropertyKind::Texture, {}},
                       {"_Center", engine::PropertyKind::Vector, {0, 0, 0, 0}},
                       {"_Slider", engine::PropertyKind::Float, {0, 0, 0, 0}},
                       {"_CanvasPivot", engine::PropertyKind::Vector, {0, 0, 0, 0}}};
    desc.renderQueue = engine::RenderQueue::Overlay;
    return engine::Shader::Register(desc);
}
} // namespace

engine::Material& CircleMaskImage::GetMaterial()
{
    if (!material_)
    {
        material_ = std::make_shared<engine::Material>(SpotlightShader());
    }
    return *material_;
}

void CircleMaskImage::Draw(engine::Canvas2D& canvas, float groupAlpha)
{
    engine::Material& material = GetMaterial();
    // Without a circle the shader darkens every pixel alike: the plain image gives the same pixels
    // for a fraction of the cost (it is a full-screen quad).
    if (material.GetFloat("_Slider") <= 0.0f)
    {
        Image::Draw(canvas, groupAlpha);
        return;
    }
    // Where the root's pivot lies in canvas points, for the shader's change of space.
    if (engine::RectTransform* rect = GetRectTransform())
    {
        if (engine::Canvas* root = rect->RootCanvas())
        {
            glm::vec2 pivot{0.5f, 0.5f};
            if (auto* rootRect = root->GetObject()->GetComponent<engine::RectTransform>())
            {
                pivot = rootRect->Pivot();
            }
            const glm::vec2 size = root->Size();
            material.SetVector("_CanvasPivot", glm::vec4(size.x * pivot.x, size.y * (1.0f - pivot.y), 0.0f, 0.0f));
        }
    }
    if (DrawSpotlightSquare(canvas, groupAlpha))
    {
        return;
    }
    canvas.SetMaterial(&material);
    Image::Draw(canvas, groupAlpha);
    canvas.SetMaterial(nullptr);
}

bool CircleMaskImage::DrawSpotlightSquare(engine::Canvas2D& canvas, float groupAlpha)
{
    // The image's points go to canvas units by scale and offset alone (no turn) for the square to
    // be found in its own space.
    const glm::mat3 toCanvas = canvas.CurrentTransform();
    if (GetSprite() != nullptr || type != engine::ImageType::Simple || toCanvas[0][1] != 0.0f ||
        toCanvas[1][0] != 0.0f || toCanvas[0][0] <= 0.0f || toCanvas[1][1] <= 0.0f)
    {
        return false;
    }
    const engine::Colour colour = DrawColour(groupAlpha);
    if (colour.a <= 0.0f)
    {
        return true;
    }
    // Outside the circle (and its soft edge) the shader darkens alike: only a square around it needs
    // the shader; bands around the square are plain quads of the same colour.
    engine::Material& material = GetMaterial();
    const glm::vec4 pivot = material.GetVector("_CanvasPivot");
    const glm::vec4 centre = material.GetVector("_Center");
    const float reach = material.GetFloat("_Slider") + kEdgeMargin;
    const glm::vec2 scale(toCanvas[0][0], toCanvas[1][1]);
    const glm::vec2 offset(toCanvas[2][0], toCanvas[2][1]);
    const glm::vec2 low = (glm::vec2(pivot.x + centre.x - reach, pivot.y - centre.y - reach) - offset) / scale;
    const glm::vec2 high = (glm::vec2(pivot.x + centre.x + reach, pivot.y - centre.y + reach) - offset) / scale;
    const engine::Rect whole = DrawRect();
    const float left = std::clamp(low.x, whole.x, whole.XMax());
    const float right = std::clamp(high.x, left, whole.XMax());
    const float top = std::clamp(low.y, whole.y, whole.YMax());
    const float bottom = std::clamp(high.y, top, whole.YMax());
    const engine::Rect bands[] = {{whole.x, whole.y, whole.width, top - whole.y},
                                  {whole.x, bottom, whole.width, whole.YMax() - bottom},
                                  {whole.x, top, left - whole.x, bottom - top},
                                  {right, top, whole.XMax() - right, bottom - top}};
    for (const engine::Rect& band : bands)
    {
        if (band.width > 0.0f && band.height > 0.0f)
        {
            canvas.DrawRect(band, colour);
        }
    }
    if (right > left && bottom > top)
    {
        canvas.SetMaterial(&material);
        canvas.DrawRect({left, top, right - left, bottom - top}, colour);
        canvas.SetMaterial(nullptr);
    }
    return true;
}

void RegisterCircleMaskImage()
{
    engine::TypeRegistry::Register<CircleMaskImage>("CircleMaskImage").Base<engine::Image>();
}
