/*
 * Recolours the scene by blending per-scheme colour tables between an old and a new scheme. The
 * tables are read from a JSON asset at creation; while enabled, the object listens to the camera
 * controller's colour event and writes the blended colours to materials, particles, the camera and
 * the render settings. Glass works apart from that event: callers pass in a material, and it gets
 * the current glass shader plus values from the active attribute sets, which are copies of the
 * sets for the current quality. Materials are loaded by name and cached.
 */
#include "presentation/C3ColorControl.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/Files.h"
#include "presentation/C3CameraControl.h"
#include "presentation/GameQuality.h"
#include "presentation/UVAnimation.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace
{
// Chinese for "configuration error"; logged when the smoke table has too few schemes or colours.
constexpr const char* kConfigError = "配置错误";
constexpr const char* kGlassHigh = "Custom/MyGlass";
// Used at low quality, and as the fallback when the other glass shader is not found.
constexpr const char* kGlassLow = "Custom/MyGlassLow";

// The shipped tables hold no scene references: every reference reads as none.
class NoReferences final : public engine::ReferenceContext
{
public:
    engine::SceneObject* ResolveObject(const nlohmann::json&) const override { return nullptr; }
    engine::ComponentTarget ResolveComponent(const nlohmann::json&) const override { return {}; }
    nlohmann::json WriteObject(const engine::SceneObject*) const override { return nullptr; }
    nlohmann::json WriteComponent(const engine::Component*) const override { return nullptr; }
};

// With 4 entries, -1 becomes 0 and 7 becomes 3. Size 0 needs its own answer because std::clamp is
// undefined when the upper bound lies below the lower one; the 0 returned then is no valid index,
// so callers test for an empty table first.
int ClampScheme(int scheme, std::size_t size)
{
    if (size == 0)
    {
        return 0;
    }
    return std::clamp(scheme, 0, static_cast<int>(size) - 1);
}

// Out-of-range sets fall back to the nearest one; an empty array gives the default look.
const GlassShaderAttribute& ClampedSet(const std::vector<GlassShaderAttribute>& sets, int idx)
{
    // Static, so the reference handed out stays valid after the call.
    static const GlassShaderAttribute fallback;
    if (sets.empty())
    {
        return fallback;
    }
    return sets[static_cast<std::size_t>(ClampScheme(idx, sets.size()))];
}

// Scheme positions are kept: an entry without a usable "allcolor" list still adds an empty
// SmokeColor, so the schemes after it do not move down one index.
std::vector<SmokeColor> SmokeFromJson(const nlohmann::json& value)
{
    std::vector<SmokeColor> out;
    if (!value.is_array())
    {
        engine::Log::Warning("C3ColorControl: color_smoke is not a list; no smoke colours");
        return out;
    }
    for (const nlohmann::json& scheme : value)
    {
        SmokeColor smoke;
        const nlohmann::json* colours = scheme.is_object() && scheme.contains("allcolor") ? &scheme["allcolor"] : nullptr;
        for (const nlohmann::json& c : colours != nullptr && colours->is_array() ? *colours : nlohmann::json::array())
        {
            engine::Colour colour{1.0f};
            if (!engine::detail::ReadColour(c, colour))
            {
                engine::Log::Warning(engine::Format("C3ColorControl: smoke colour {0} is unusable; white stands in",
                                                    c.dump()));
            }
            // An unreadable colour fills its slot too, because UpdateSmoke pairs colours with
            // smoke materials and effects by position.
            smoke.allcolor.push_back(colour);
        }
        out.push_back(std::move(smoke));
    }
    return out;
}
} // namespace

// Linear in all four channels, alpha included. The clamp stops overshoot: from 0.2 to 0.6, a t of
// 0.25 gives 0.3 and a t of 3 gives 0.6.
engine::Colour C3ColorControl::Blend(const engine::Colour& from, const engine::Colour& to, float t)
{
    const float k = std::clamp(t, 0.0f, 1.0f);
    return from + (to - from) * k;
}

// Indices are clamped to this table's own length, so a short table repeats its last colour: with 2
// entries, scheme 3 reads entry 1. An empty table gives white, which is why callers that would
// rather keep the present colour test for emptiness themselves.
engine::Colour C3ColorControl::BlendTable(const std::vector<engine::Colour>& table, int old, int cur, float t)
{
    if (table.empty())
    {
        return engine::Colours::White;
    }
    return Blend(table[static_cast<std::size_t>(ClampScheme(old, table.size()))],
                 table[static_cast<std::size_t>(ClampScheme(cur, table.size()))], t);
}

// ---- life cycle and data ----

void C3ColorControl::OnCreate()
{
    SingletonMono<C3ColorControl>::OnCreate();
    LoadShippedTables();
}

// A missing file or a document of the wrong shape is logged and ends the load before any field is
// touched.
void C3ColorControl::LoadShippedTables()
{
    const std::optional<std::string> path = engine::AppFolders::FindAsset(kSchemeFile, {".json"});
    const std::optional<std::string> text = path ? engine::Files::ReadAllText(*path) : std::nullopt;
    if (!text)
    {
        engine::Log::Error(engine::Format("C3ColorControl: {0}.json is missing; the scene keeps its colours", kSchemeFile));
        return;
    }
    // Exceptions are turned off, so malformed text yields a discarded value; that is not an object
    // and falls into the error branch below.
    const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (!document.is_object() || !document.contains("fields") || !document["fields"].is_object())
    {
        engine::Log::Error(engine::Format("C3ColorControl: {0}.json has no \"fields\" object; the scene keeps its colours",
                                          kSchemeFile));
        return;
    }
    engine::TypeRegistry::ReadFields(*this, document["fields"], NoReferences{});
}

void C3ColorControl::Deserialize(const nlohmann::json& fields)
{
    ReadRecords(fields);
}

// Handles the nested records that RegisterC3ColorControl does not list as fields. A key that is
// absent leaves its member as it was, while a smoke entry that is present but not a list empties
// color_smoke.
void C3ColorControl::ReadRecords(const nlohmann::json& fields)
{
    const std::pair<const char*, std::vector<GlassShaderAttribute>*> sets[] = {
        {"AllGlassShaderAttribute", &AllGlassShaderAttribute},
        {"AllGlassShaderAttribute_Low", &AllGlassShaderAttribute_Low},
        {"AllGlassShaderAttribute_Hight", &AllGlassShaderAttribute_Hight},
        {"AllGlassShaderAttribute_HomeCenter_Low", &AllGlassShaderAttribute_HomeCenter_Low},
        {"AllGlassShaderAttribute_HomeCenter", &AllGlassShaderAttribute_HomeCenter},
    };
    for (const auto& [key, target] : sets)
    {
        if (fields.contains(key))
        {
            *target = GlassShaderAttribute::ListFromJson(fields[key], key);
        }
    }
    if (fields.contains("color_smoke"))
    {
        color_smoke = SmokeFromJson(fields["color_smoke"]);
    }
}

// Writes the same keys that ReadRecords reads, so the two have to change together. The active
// glass sets are stored next to the per-quality ones they are copied from.
void C3ColorControl::Serialize(nlohmann::json& fields) const
{
    fields["AllGlassShaderAttribute"] = GlassShaderAttribute::ListToJson(AllGlassShaderAttribute);
    fields["AllGlassShaderAttribute_Low"] = GlassShaderAttribute::ListToJson(AllGlassShaderAttribute_Low);
    fields["AllGlassShaderAttribute_Hight"] = GlassShaderAttribute::ListToJson(AllGlassShaderAttribute_Hight);
    fields["AllGlassShaderAttribute_HomeCenter_Low"] =
        GlassShaderAttribute::ListToJson(AllGlassShaderAttribute_HomeCenter_Low);
    fields["AllGlassShaderAttribute_HomeCenter"] = GlassShaderAttribute::ListToJson(AllGlassShaderAttribute_HomeCenter);
    nlohmann::json smoke = nlohmann::json::array();
    for (const SmokeColor& scheme : color_smoke)
    {
        nlohmann::json colours = nlohmann::json::array();
        for (const engine::Colour& c : scheme.allcolor)
        {
            // Four plain numbers in the order r, g, b, a.
            colours.push_back({c.r, c.g, c.b, c.a});
        }
        smoke.push_back({{"allcolor", colours}});
    }
    fields["color_smoke"] = smoke;
}

void C3ColorControl::OnEnable()
{
    // The camera controller's recolouring reaches the scene through its event.
    connections_.push_back(C3CameraControl::eventUpdateColor.Connect([this](int old, int cur, float progress) {
        UpdateColor(old, cur, progress);
        UpdateGridBG(old, cur, progress);
        UpdateCreateGrid(old, cur, progress);
    }));
}

void C3ColorControl::OnDisable()
{
    // The connected lambda captures this object, so the subscription must not outlive the enabled
    // state. Emptying the list also keeps a later OnEnable from adding a second one.
    connections_.clear();
}

// An empty name means no material is assigned and returns null without a load. Other names are
// loaded once, and later calls get the same pointer, so the methods here that use a name all write
// to one material.
std::shared_ptr<engine::Material> C3ColorControl::Mat(const std::string& name)
{
    if (name.empty())
    {
        return nullptr;
    }
    auto it = materials_.find(name);
    if (it == materials_.end())
    {
        // Kept even when missing, so a bad name logs once.
        it = materials_.emplace(name, engine::Material::Load(name)).first;
    }
    return it->second;
}

// A material that is unnamed or failed to load is skipped, which lets callers pass optional names
// unchecked.
void C3ColorControl::SetTint(const std::string& material, const char* property, const engine::Colour& colour)
{
    if (std::shared_ptr<engine::Material> mat = Mat(material))
    {
        mat->SetColor(property, colour);
    }
}

// ---- scene blend ----

void C3ColorControl::UpdateColor(int old, int cur, float progress)
{
    // Both ends clamped, so a stray index can never read past a table.
    old = std::clamp(old, 0, kSchemeCount - 1);
    cur = std::clamp(cur, 0, kSchemeCount - 1);

    // One colour serves the scrolling textures, the line grids, the border and, at the end, the
    // title effect, which keeps them in step.
    const engine::Colour grid = BlendTable(color_uvAnimation, old, cur, progress);
    for (const auto& handle : all_uvAnimation)
    {
        if (UVAnimation* uv = handle.Get())
        {
            uv->matDefaultColor = grid;
        }
    }
    for (const std::string& name : material_effectLineGrid)
    {
        SetTint(name, "_TintColor", grid);
    }
    SetTint(material_border, "_TintColor", grid);

    UpdateSmoke(old, cur, progress);

    if (engine::Camera* camera = camera3D())
    {
        // Without this test an empty table would turn the background white.
        if (!color_Camera3D.empty())
        {
            camera->backgroundColour = BlendTable(color_Camera3D, old, cur, progress);
        }
    }

    // Glass reflects a sky of the scheme's tint, so every arc, plain ones too, reads as that scheme's glass.
    if (!color_sky_normal.empty())
    {
        const engine::Colour sky = BlendTable(color_sky_normal, old, cur, progress);
        engine::RenderSettings& environment = engine::Graphics::Settings();
        environment.skyHorizon = sky;
        // The gradient is derived from the horizon tint, with blue darkened a little less than red
        // and green. A sky of (1, 0.8, 0.6) gives a top of (0.55, 0.44, 0.39).
        environment.skyTop = {sky.r * 0.55f, sky.g * 0.55f, sky.b * 0.65f, 1.0f};
        environment.skyBottom = {sky.r * 0.18f, sky.g * 0.18f, sky.b * 0.22f, 1.0f};
        // The sky behind the field takes the same tint, so it turns with the scheme it is reflected in.
        if (engine::Camera* camera = camera3D(); camera != nullptr && camera->skybox)
        {
            camera->skybox->SetColor("_Tint", sky);
        }
    }

    if (std::shared_ptr<engine::Material> cube = Mat(material_Cube))
    {
        cube->SetColor("_Color", BlendTable(color_Cube_Color, old, cur, progress));
        cube->SetColor("_SpecColor", BlendTable(color_Cube_SpecColor, old, cur, progress));
        cube->SetColor("_ReflectColor", BlendTable(color_Cube_ReflectColor, old, cur, progress));
    }

    if (C3CameraControl::HasInstance())
    {
        // The home clips are switched, not blended: below 0.5 the old scheme's clip is shown, from
        // 0.5 on the new one's. A scheme without a clip at its index leaves them all hidden.
        const int shown = progress < 0.5f ? old : cur;
        const auto& clips = C3CameraControl::instance().eff_homeclip;
        for (int i = 0; i < static_cast<int>(clips.size()); ++i)
        {
            if (engine::ParticleSystem* clip = clips[static_cast<std::size_t>(i)].Get())
            {
                clip->gameObject()->SetActive(i == shown);
            }
        }
    }

    SetTint(material_effectTitle, "_TintColor", grid);
}

// Tests the upper bounds only and relies on UpdateColor having clamped both indices to 0 or more.
// Nothing is tinted when either scheme has no entry, as there would be no colour to blend from or
// to.
void C3ColorControl::UpdateSmoke(int old, int cur, float t)
{
    const bool inside = old < static_cast<int>(color_smoke.size()) && cur < static_cast<int>(color_smoke.size());
    if (!inside)
    {
        engine::Log::Error(kConfigError);
        return;
    }
    const std::vector<engine::Colour>& from = color_smoke[static_cast<std::size_t>(old)].allcolor;
    const std::vector<engine::Colour>& to = color_smoke[static_cast<std::size_t>(cur)].allcolor;
    for (std::size_t i = 0; i < mat_Smoke.size(); ++i)
    {
        // With five materials and three colours, the first three are tinted and one error is
        // logged; the effects below still get their turn.
        if (i >= from.size() || i >= to.size())
        {
            // A short set leaves the remaining materials as they are.
            engine::Log::Error(kConfigError);
            break;
        }
        SetTint(mat_Smoke[i], "_TintColor", Blend(from[i], to[i], t));
    }
    for (std::size_t i = 0; i < effect_Smoke.size(); ++i)
    {
        if (i >= from.size() || i >= to.size())
        {
            engine::Log::Error(kConfigError);
            return;
        }
        if (engine::ParticleSystem* smoke = effect_Smoke[i].Get())
        {
            // Effect i takes the same blended colour as material i, as both lists index one colour
            // set.
            smoke->SetStartColour(Blend(from[i], to[i], t));
        }
    }
}

// Reads the table UpdateColor uses for the grid, so background and lines share a colour. The
// indices need no clamping here because BlendTable does it.
void C3ColorControl::UpdateGridBG(int old, int cur, float progress)
{
    SetTint(material_GridBG, "_TintColor", BlendTable(color_uvAnimation, old, cur, progress));
}

void C3ColorControl::UpdateCreateGrid(int old, int cur, float progress)
{
    const engine::Colour c = BlendTable(color_uvAnimation, old, cur, progress);
    for (const std::string& name : material_CreateGrid)
    {
        SetTint(name, "_Color", c);
        // Diffuse and specular get the same colour.
        SetTint(name, "_SpecColor", c);
    }
}

// ---- glass ----

std::shared_ptr<engine::Shader> C3ColorControl::shader_glass()
{
    if (shaderglass)
    {
        return shaderglass;
    }
    const QualityEnum quality = GameQuality::GetQualityData();
    switch (quality)
    {
    case QualityEnum::LOW: shaderglass = engine::Shader::Find(kGlassLow); break;
    case QualityEnum::MIDDLE:
    case QualityEnum::HIGHT: shaderglass = engine::Shader::Find(kGlassHigh); break;
    }
    // Covers a failed lookup. If the low shader is not found either, the result is null and the
    // next call searches again.
    if (!shaderglass)
    {
        shaderglass = engine::Shader::Find(kGlassLow);
    }
    return shaderglass;
}

// Setting null clears the choice, and the next shader_glass call picks again by quality.
void C3ColorControl::set_shader_glass(std::shared_ptr<engine::Shader> shader)
{
    shaderglass = std::move(shader);
}

// Fills the active sets on first need, so glass can be coloured before any quality has been
// applied. When the source sets are empty too, the active ones stay empty and ClampedSet supplies
// the default look.
void C3ColorControl::EnsureActiveSets()
{
    if (AllGlassShaderAttribute.empty() || AllGlassShaderAttribute_HomeCenter.empty())
    {
        const QualityEnum quality = GameQuality::GetQualityData();
        UpdateColorQuality(quality == QualityEnum::LOW ? QualityEnum::LOW : QualityEnum::HIGHT, nullptr);
    }
}

// The reference points into the active set, so use it at once: UpdateColorQuality replaces the
// contents of that vector.
const GlassShaderAttribute& C3ColorControl::GetGlassShaderAttribute(int idx)
{
    EnsureActiveSets();
    return ClampedSet(AllGlassShaderAttribute, idx);
}

const GlassShaderAttribute& C3ColorControl::GetGlassShaderAttribute_HomeCenter(int idx)
{
    EnsureActiveSets();
    return ClampedSet(AllGlassShaderAttribute_HomeCenter, idx);
}

void C3ColorControl::SetMaterialColor(engine::Material* mat, int idx)
{
    if (mat == nullptr)
    {
        return;
    }
    // The shader is put in place before the attributes, so the values are written to a material
    // that already has the glass shader.
    mat->SetShader(shader_glass());
    GetGlassShaderAttribute(idx).WriteTo(*mat);
}

// Mixes two whole attribute sets into a temporary and writes that to the material; the stored sets
// do not change.
void C3ColorControl::ChangeGlassMaterialColor(engine::Material* mat, int oldidx, int newidx, float progress)
{
    if (mat == nullptr)
    {
        return;
    }
    mat->SetShader(shader_glass());
    GlassShaderAttribute::Lerp(GetGlassShaderAttribute(oldidx), GetGlassShaderAttribute(newidx), progress).WriteTo(*mat);
}

// Differs from ChangeGlassMaterialColor in the sets it reads. Once UpdateColorQuality has run for
// middle or high quality, both active sets are copies of the same source and the two methods give
// the same result; at low quality the centre has its own set.
void C3ColorControl::ChangeGlassMaterialColor_HomeCenter(engine::Material* mat, int oldidx, int newidx, float progress)
{
    if (mat == nullptr)
    {
        return;
    }
    mat->SetShader(shader_glass());
    GlassShaderAttribute::Lerp(GetGlassShaderAttribute_HomeCenter(oldidx), GetGlassShaderAttribute_HomeCenter(newidx),
                               progress)
        .WriteTo(*mat);
}

void C3ColorControl::ChangeGlassMaterialAlpha(engine::Material* mat, float oldalpha, float endalpha, float progress)
{
    if (mat == nullptr)
    {
        return;
    }
    mat->SetShader(shader_glass());
    // From 0.8 to 0.2, a progress of 0.5 gives 0.5. Unlike Blend, this does not clamp, so callers
    // keep progress between 0 and 1.
    mat->SetFloat("_Transparency", oldalpha + (endalpha - oldalpha) * progress);
}

engine::Colour C3ColorControl::GetColorBulletEffectFly(int idx) const
{
    if (bullet_FlyColor.empty())
    {
        return engine::Colours::White;
    }
    return bullet_FlyColor[static_cast<std::size_t>(ClampScheme(idx, bullet_FlyColor.size()))];
}

// Null when there is no camera controller, so callers test the result before using it.
engine::Camera* C3ColorControl::camera3D() const
{
    return C3CameraControl::HasInstance() ? C3CameraControl::instance().camera3d() : nullptr;
}

// Copies the chosen sets over the active ones and leaves the per-quality sources intact, so
// quality can be switched back and forth. Materials already coloured keep their values until one
// of the glass methods writes to them again.
void C3ColorControl::UpdateColorQuality(QualityEnum quality, std::shared_ptr<engine::Shader> /*shader*/)
{
    switch (quality)
    {
    case QualityEnum::MIDDLE:
    case QualityEnum::HIGHT:
        AllGlassShaderAttribute = AllGlassShaderAttribute_Hight;
        AllGlassShaderAttribute_HomeCenter = AllGlassShaderAttribute_Hight;
        break;
    case QualityEnum::LOW:
        AllGlassShaderAttribute = AllGlassShaderAttribute_Low;
        AllGlassShaderAttribute_HomeCenter = AllGlassShaderAttribute_HomeCenter_Low;
        break;
    }
}

// A null shader leaves the cached one in place and swaps just the attribute sets.
void C3ColorControl::UpdateQuality(QualityEnum quality, std::shared_ptr<engine::Shader> shader)
{
    UpdateColorQuality(quality, shader);
    if (shader)
    {
        shaderglass = std::move(shader);
    }
}

// ---- developer switches and single-scheme updates ----

void C3ColorControl::SetGridState(bool state)
{
    for (const auto& handle : all_uvAnimation)
    {
        if (UVAnimation* uv = handle.Get())
        {
            uv->gameObject()->SetActive(state);
        }
    }
}

void C3ColorControl::SetGridGState(bool state)
{
    for (const engine::ObjectRef& ref : animation_Grid_G)
    {
        if (engine::SceneObject* object = ref.Get())
        {
            object->SetActive(state);
        }
    }
}

void C3ColorControl::UpdateGrid(int scheme)
{
    // Passing one scheme as both ends turns the blend into a plain lookup that still has the
    // clamping and the white default. The other single-scheme updates use the same form.
    const engine::Colour c = BlendTable(color_uvAnimation, scheme, scheme, 1.0f);
    for (const auto& handle : all_uvAnimation)
    {
        if (UVAnimation* uv = handle.Get())
        {
            uv->matDefaultColor = c;
        }
    }
    SetTint(material_Grid, "_TintColor", BlendTable(color_Grid, scheme, scheme, 1.0f));
}

void C3ColorControl::UpdateGridG(int scheme)
{
    UpdateGridG(scheme, scheme, 1.0f);
}

// Albedo and emission come from separate tables but move with the same progress.
void C3ColorControl::UpdateGridG(int old, int cur, float progress)
{
    SetTint(material_Grid_G, "_Color", BlendTable(color_Gride_G_Albedo, old, cur, progress));
    SetTint(material_Grid_G, "_EmissionColor", BlendTable(color_Gride_G_Emission, old, cur, progress));
}

void C3ColorControl::UpdateGlow(int scheme)
{
    UpdateGlow(scheme, scheme, 1.0f);
}

void C3ColorControl::UpdateGlow(int old, int cur, float progress)
{
    SetTint(material_Glow, "_TintColor", BlendTable(color_Grid, old, cur, progress));
}

void C3ColorControl::UpdateCamera(int scheme)
{
    // An empty table leaves the background as it is instead of turning it white.
    if (engine::Camera* camera = camera3D(); camera != nullptr && !color_Camera3D.empty())
    {
        camera->backgroundColour = BlendTable(color_Camera3D, scheme, scheme, 1.0f);
    }
}

// Sets the three cube colours that UpdateColor blends, for one scheme and without touching the
// rest of the scene.
void C3ColorControl::UpdateCube(int scheme)
{
    if (std::shared_ptr<engine::Material> cube = Mat(material_Cube))
    {
        cube->SetColor("_Color", BlendTable(color_Cube_Color, scheme, scheme, 1.0f));
        cube->SetColor("_SpecColor", BlendTable(color_Cube_SpecColor, scheme, scheme, 1.0f));
        cube->SetColor("_ReflectColor", BlendTable(color_Cube_ReflectColor, scheme, scheme, 1.0f));
    }
}

void C3ColorControl::UpdateBorder(int scheme)
{
    UpdateBorder(scheme, scheme, 1.0f);
}

void C3ColorControl::UpdateBorder(int old, int cur, float progress)
{
    SetTint(material_Border, "_TintColor", BlendTable(color_Border, old, cur, progress));
}

void C3ColorControl::UpdateParticleSuipian(int old, int cur, float progress)
{
    SetTint(material_ParticalSuipian, "_TintColor", BlendTable(color_ParticalSuipian_ColorGlass, old, cur, progress));
}

void C3ColorControl::UpdateCreateClip(int old, int cur, float progress)
{
    SetTint(mat_createclip, "_FresnelTint", BlendTable(color_createclip, old, cur, progress));
}

// Fades the sky through black so that the change of skybox material is not seen. At 0.25 the old
// sky is at half tint, at 0.5 it is black, and at 0.75 the new sky is back to half.
void C3ColorControl::UpdateSkyBox(int old, int cur, float progress)
{
    engine::Camera* camera = camera3D();
    if (camera == nullptr || color_sky_normal.empty())
    {
        return;
    }
    const bool first = progress <= 0.5f;
    const int idx = first ? old : cur;
    // Loads when the index changes, not at every step of a fade. A load that failed is tried again
    // on the next call, and until one succeeds the camera keeps its present skybox.
    if (idx != skyIndex_ || !skyMaterial_)
    {
        skyMaterial_ = engine::Material::Load(engine::Format("skybox/sky_{0}", idx));
        skyIndex_ = idx;
    }
    if (!skyMaterial_)
    {
        return;
    }
    const engine::Colour normal = BlendTable(color_sky_normal, idx, idx, 1.0f);
    const engine::Colour black = engine::Colours::Black;
    skyMaterial_->SetColor("_Tint", first ? Blend(normal, black, progress * 2.0f)
                                          : Blend(black, normal, (progress - 0.5f) * 2.0f));
    camera->skybox = skyMaterial_;
}

// Overwrites the centre's low-quality set in memory. The active centre set follows the next time
// UpdateColorQuality runs for low quality.
void C3ColorControl::CopyColor()
{
    AllGlassShaderAttribute_HomeCenter_Low = AllGlassShaderAttribute_Low;
}

// The strings are the keys ReadFields looks up in the shipped tables, so renaming one cuts its
// member off from the stored data. The glass sets and color_smoke are left out because Deserialize
// and Serialize handle them.
void RegisterC3ColorControl()
{
    using C = C3ColorControl;
    engine::TypeRegistry::Register<C3ColorControl>("C3ColorControl")
        .Field("material_effectTitle", &C::material_effectTitle)
        .Field("material_effectLineGrid", &C::material_effectLineGrid)
        .Field("material_border", &C::material_border)
        .Field("color_uvAnimation", &C::color_uvAnimation)
        .Field("all_uvAnimation", &C::all_uvAnimation)
        .Field("color_Grid", &C::color_Grid)
        .Field("material_Grid", &C::material_Grid)
        .Field("material_GridBG", &C::material_GridBG)
        .Field("material_CreateGrid", &C::material_CreateGrid)
        .Field("color_Gride_G_Albedo", &C::color_Gride_G_Albedo)
        .Field("color_Gride_G_Emission", &C::color_Gride_G_Emission)
        .Field("material_Grid_G", &C::material_Grid_G)
        .Field("animation_Grid_G", &C::animation_Grid_G)
        .Field("color_Glow", &C::color_Glow)
        .Field("material_Glow", &C::material_Glow)
        .Field("effect_Smoke", &C::effect_Smoke)
        .Field("mat_Smoke", &C::mat_Smoke)
        .Field("color_Camera3D", &C::color_Camera3D)
        .Field("color_Cube_Color", &C::color_Cube_Color)
        .Field("color_Cube_SpecColor", &C::color_Cube_SpecColor)
        .Field("color_Cube_ReflectColor", &C::color_Cube_ReflectColor)
        .Field("material_Cube", &C::material_Cube)
        .Field("color_Border", &C::color_Border)
        .Field("material_Border", &C::material_Border)
        .Field("color_ParticalSuipian_ColorGlass", &C::color_ParticalSuipian_ColorGlass)
        .Field("material_ParticalSuipian", &C::material_ParticalSuipian)
        .Field("color_createclip", &C::color_createclip)
        .Field("mat_createclip", &C::mat_createclip)
        .Field("color_sky_normal", &C::color_sky_normal)
        .Field("bullet_FlyColor", &C::bullet_FlyColor)
        .Method("CopyColor", &C::CopyColor);
}
