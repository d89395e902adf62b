#include "screens/CircleMaskImage.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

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
    canvas.SetMaterial(&material);
    Image::Draw(canvas, groupAlpha);
    canvas.SetMaterial(nullptr);
}

void RegisterCircleMaskImage()
{
    engine::TypeRegistry::Register<CircleMaskImage>("CircleMaskImage").Base<engine::Image>();
}
