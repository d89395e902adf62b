#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Routine.h"
#include "framework/SingletonMono.h"
#include "presentation/QualityEnum.h"

#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Animator;
class Camera;
class Material;
class ParticleSystem;
class Renderer;
struct PostEffects;
} // namespace engine

class UVAnimation;

// The single 3D camera of the game and the conductor of the scene around it: it flies between the
// marker points of the scene (home, level entry, play angle, next level, result view), starts a big
// level at the end of its entry move, cycles the colour schemes while the home screen is open and
// plays the clips of the decorations that belong to the camera rig.
class C3CameraControl : public SingletonMono<C3CameraControl>
{
public:
    // State of the grid of the current route point; the names are also the clip names.
    enum class EGridAnimation
    {
        idle = 0,
        taxian = 1,
        huifu = 2,
        toidle = 3,
        bodong = 4,
    };
    static const char* GridAnimationName(EGridAnimation state);

    // (old scheme, new scheme, progress) at the end of every UpdateColor.
    static inline engine::Event<int, int, float> eventUpdateColor;

    // Home colour cycle.
    float time_home_allchange = 10.0f;
    float time_wait_change = 0.0f;
    float time_home_curchange = 0.0f;
    float home_change_pregress = 0.0f;
    float home_waite_pregress = 0.0f;
    int curcoloridx = 0;
    int nextcoloridx = 0;

    // Hidden whenever a quality is applied.
    engine::ObjectRef obj_gridbg;
    // Every glass material of the scene that takes the glass shader of the quality.
    std::vector<std::shared_ptr<engine::Material>> AllGlass;

    engine::ObjectRef trans_homepoint;
    float time_tohome = 0.5f;
    EGridAnimation cur_gridstate = EGridAnimation::idle;

    engine::ObjectRef obj_togame;
    std::vector<engine::Handle<engine::ParticleSystem>> particle_gameenter;
    // One per colour scheme.
    std::vector<engine::ObjectRef> obj_createvortex;
    // Material names: 0..3 per scheme, 4 for a gold centre.
    std::vector<std::string> mat_createvortex_clip;
    std::vector<engine::Handle<engine::Renderer>> renderer_createvortex_clip;
    std::vector<engine::Handle<engine::ParticleSystem>> particle_createcortex_circle;
    // One per ring (index 0 is ring 1).
    std::vector<engine::Handle<engine::ParticleSystem>> particle_createcircle;
    std::vector<engine::Handle<engine::Animator>> animator_vortex;
    engine::Handle<engine::Animator> animator_border;
    engine::ObjectRef obj_homeModel;
    // Indexed by scheme in the colour blend and by centre shape in the level moves.
    std::vector<engine::Handle<engine::ParticleSystem>> eff_homeclip;

    engine::ObjectRef newpoint_gameenter;
    engine::ObjectRef newpoint_gamecenter;
    float newtime_gamecenter = 1.0f;
    engine::ObjectRef newpoint_gameangle;
    float newtime_gameangle = 1.0f;
    engine::ObjectRef newpoint_gamenext;
    float newtime_gamenext = 1.0f;
    engine::ObjectRef newpoint_gamesettlement;
    float newtime_gamesettlement = 1.0f;

    // Colour scheme of the scene, 0..3.
    int coloridx = 0;
    // Glass materials of the home model (names), and of its centre.
    std::vector<std::string> mat_homemodel;
    std::string mat_homecenter;
    // Grid background material (name); its "_TintColor" is copied into the scrolling textures.
    std::string mat_gridbg;
    std::vector<engine::Handle<UVAnimation>> uvAnimation;

    // The camera component of this object, fetched on first use and kept.
    engine::Camera* camera3d();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Moves.
    void MoveToGame(int level);
    void MoveToGamePoint(float time);
    void MoveToGameAngle();
    void MoveToNextPoint();
    void MoveToSettlement();
    void MoveToHome();
    void EditorMoveGame();

    // Scene state and animations.
    void SetHomeModelState(bool state);
    void SetMoveEffect(bool state, int level);
    void PlayHomeClip(bool state, int idx);
    void UpdateParticleMeshType(int biglevelid);
    void PlayGameStart(engine::Animator* grid, int num);
    void PlayBodong(engine::Animator* grid);
    void PlayToIdle(engine::Animator* grid);
    void PlayGameEnd(engine::Animator* grid);
    void PlayIdel(engine::Animator* grid);
    void SetVortexState(bool state);
    void PlayVortexIdel();
    void PlayVortexExpedite();
    void PlayVortexClose();
    void PlayBorderOpen();
    void PlayBorderClose();
    void PlayCreateVortex(int num);
    void SetCreatecircleByIdx(int idx, bool state);
    void CloseCreateVortex();

    // Applies a render quality: post effects only at HIGHT, the grid background hidden, and the
    // glass shader of the level on every glass material.
    void SetQuality(QualityEnum q);

    void UpdateColor(int old, int cur, float progress);
    void UpdateHomeColor(int old, int to, float progress);
    void RestHomeChangeProgress();
    // Fades the grid background's colour property to endcolor over time (the material argument is
    // not used: the grid background's is); nothing starts it.
    engine::Routine ChangeMaterialColor(engine::Material* mat, const std::string& colorname, float time,
                                        glm::vec4 endcolor);

    // The grid of the current route point (null when there is none).
    static engine::Animator* CurrentGrid();

    // Calls by name (the level controller, the centre break, clips) carry at most one number: these
    // act on the current grid or take a flag as 0 or 1.
    void PlayGameStartByName(int num);
    void PlayBodongByName();
    void PlayToIdleByName();
    void PlayGameEndByName();
    void PlayIdelByName();
    void SetVortexStateByName(int state);
    void SetHomeModelStateByName(int state);
    void CloseCreatecircleByName(int idx);

private:
    void HomeColorStep(float dt);
    void PlayGrid(engine::Animator* grid, EGridAnimation state, const std::string& clip);
    void PlayVortex(const char* state);
    void PlayBorder(const char* state);
    engine::SceneObject* Self() { return gameObject(); }

    std::shared_ptr<engine::Material> LoadedMaterial(const std::string& name);
    void CopyGridTint();

    engine::Handle<engine::Camera> camera3d_;
    engine::Connection gridEnd_;
    engine::RoutineId cor_changeMatColor = 0;
    std::vector<std::pair<std::string, std::shared_ptr<engine::Material>>> materials_;
    // The camera's post-effect stack, looked up on first use.
    engine::PostEffects* quality = nullptr;
    std::vector<std::shared_ptr<engine::Material>> createvortexMaterials_;
};

void RegisterC3CameraControl();
