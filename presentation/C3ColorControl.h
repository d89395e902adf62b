#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneObject.h"
#include "framework/SingletonMono.h"
#include "presentation/GlassShaderAttribute.h"
#include "presentation/QualityEnum.h"
#include "presentation/SmokeColor.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Camera;
class Material;
class ParticleSystem;
class Shader;
} // namespace engine

class UVAnimation;

// The colour-scheme controller. A scheme (0..3) is an index into the parallel per-scheme colour
// tables below; recolouring blends every coloured material, the smoke, the cube and the camera
// background from one scheme to another. It also holds the glass parameter sets by glass index
// (0 unbreakable, 1 plain, 2..5 colour arcs of schemes 0..3, 6 gold) and writes them into materials.
// Materials are named (Materials/<name>.json or registered); the shipped tables come from
// "Config/ColorScheme.json" when the component is made, and a template may override any of them.
class C3ColorControl : public SingletonMono<C3ColorControl>
{
public:
    static constexpr int kSchemeCount = 4;
    static constexpr const char* kSchemeFile = "Config/ColorScheme";

    std::string material_effectTitle;
    std::vector<std::string> material_effectLineGrid;
    std::string material_border;
    std::vector<engine::Colour> color_uvAnimation;
    std::vector<engine::Handle<UVAnimation>> all_uvAnimation;
    std::vector<engine::Colour> color_Grid;
    std::string material_Grid;
    std::string material_GridBG;
    std::vector<std::string> material_CreateGrid;
    std::vector<engine::Colour> color_Gride_G_Albedo;
    std::vector<engine::Colour> color_Gride_G_Emission;
    std::string material_Grid_G;
    std::vector<engine::ObjectRef> animation_Grid_G;
    std::vector<engine::Colour> color_Glow;
    std::string material_Glow;
    std::vector<SmokeColor> color_smoke;
    std::vector<engine::Handle<engine::ParticleSystem>> effect_Smoke;
    std::vector<std::string> mat_Smoke;
    std::vector<engine::Colour> color_Camera3D;
    std::vector<engine::Colour> color_Cube_Color;
    std::vector<engine::Colour> color_Cube_SpecColor;
    std::vector<engine::Colour> color_Cube_ReflectColor;
    std::string material_Cube;
    std::vector<engine::Colour> color_Border;
    std::string material_Border;
    std::vector<engine::Colour> color_ParticalSuipian_ColorGlass;
    std::string material_ParticalSuipian;
    std::vector<engine::Colour> color_createclip;
    std::string mat_createclip;
    std::vector<engine::Colour> color_sky_normal;
    std::vector<engine::Colour> bullet_FlyColor;

    std::vector<GlassShaderAttribute> AllGlassShaderAttribute;
    std::vector<GlassShaderAttribute> AllGlassShaderAttribute_Low;
    std::vector<GlassShaderAttribute> AllGlassShaderAttribute_Hight;
    std::vector<GlassShaderAttribute> AllGlassShaderAttribute_HomeCenter_Low;
    std::vector<GlassShaderAttribute> AllGlassShaderAttribute_HomeCenter;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Deserialize(const nlohmann::json& fields) override;
    void Serialize(nlohmann::json& fields) const override;

    // The scene blend between two schemes; a snap is UpdateColor(s, s, 1).
    void UpdateColor(int old, int cur, float progress);
    void UpdateGridBG(int old, int cur, float progress);
    void UpdateCreateGrid(int old, int cur, float progress);

    // Glass shader in force, then glass set idx (callers pass 0..6).
    void SetMaterialColor(engine::Material* mat, int idx);
    const GlassShaderAttribute& GetGlassShaderAttribute(int idx);
    const GlassShaderAttribute& GetGlassShaderAttribute_HomeCenter(int idx);
    void ChangeGlassMaterialColor(engine::Material* mat, int oldidx, int newidx, float progress);
    void ChangeGlassMaterialColor_HomeCenter(engine::Material* mat, int oldidx, int newidx, float progress);
    void ChangeGlassMaterialAlpha(engine::Material* mat, float oldalpha, float endalpha, float progress);
    engine::Colour GetColorBulletEffectFly(int idx) const;

    // The held glass shader; without one it is chosen by the stored quality and held.
    std::shared_ptr<engine::Shader> shader_glass();
    void set_shader_glass(std::shared_ptr<engine::Shader> shader);
    // The camera component of the camera controller (null when there is none).
    engine::Camera* camera3D() const;

    // The active glass sets of a render quality (MIDDLE and HIGHT share theirs with the home centre).
    void UpdateColorQuality(QualityEnum quality, std::shared_ptr<engine::Shader> shader);
    // A quality applied: the sets switch and the shader becomes the held glass shader.
    void UpdateQuality(QualityEnum quality, std::shared_ptr<engine::Shader> shader);

    void SetGridState(bool state);
    void SetGridGState(bool state);

    // Developer setup only.
    void UpdateGrid(int scheme);
    void UpdateGridG(int scheme);
    void UpdateGridG(int old, int cur, float progress);
    void UpdateGlow(int scheme);
    void UpdateGlow(int old, int cur, float progress);
    void UpdateCamera(int scheme);
    void UpdateCube(int scheme);
    void UpdateBorder(int scheme);
    void UpdateBorder(int old, int cur, float progress);
    void UpdateParticleSuipian(int old, int cur, float progress);
    void UpdateCreateClip(int old, int cur, float progress);
    void UpdateSkyBox(int old, int cur, float progress);
    void CopyColor();

    // Component-wise linear blend with t clamped to 0..1.
    static engine::Colour Blend(const engine::Colour& from, const engine::Colour& to, float t);

private:
    // The named material, loaded once (null for an empty or missing name).
    std::shared_ptr<engine::Material> Mat(const std::string& name);
    // Blend of two entries of a per-scheme table; schemes are clamped into the table.
    static engine::Colour BlendTable(const std::vector<engine::Colour>& table, int old, int cur, float t);
    void SetTint(const std::string& material, const char* property, const engine::Colour& colour);
    void UpdateSmoke(int old, int cur, float t);
    void ReadRecords(const nlohmann::json& fields);
    void LoadShippedTables();
    // Without an applied quality the active sets follow the stored one.
    void EnsureActiveSets();

    std::shared_ptr<engine::Shader> shaderglass;
    std::map<std::string, std::shared_ptr<engine::Material>> materials_;
    std::shared_ptr<engine::Material> skyMaterial_;
    int skyIndex_ = -1;
    std::vector<engine::Connection> connections_;
};

void RegisterC3ColorControl();
