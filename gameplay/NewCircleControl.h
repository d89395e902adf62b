#pragma once

#include "engine/core/Event.h"
#include "engine/scene/SceneObject.h"
#include "framework/SingletonMono.h"
#include "framework/SoundPos.h"
#include "gameplay/CircleData.h"
#include "gameplay/HitType.h"
#include "gameplay/LevelData.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Animator;
class Material;
class Shader;
class Transform;
} // namespace engine

class CircleItem;
class C3LevelPathItem;

// The level controller: walks a big level's stages along the route, builds and opens each stage's
// rings and owns the play, pause, speed-up and stop flags the rest of the field asks.
class NewCircleControl : public SingletonMono<NewCircleControl>
{
public:
    static constexpr int kSlotCount = 6; // slot 0 exists but never holds ring data
    static constexpr int kGlassPoolSize = 20;

    // Raised by every SetGamePlay with the new play state.
    static inline engine::Event<bool> eventUpdateGameState;
    // Raised at the end of every MoveCenter.
    static inline engine::Event<> eventUpdateLevelProgress;
    // Raised by SetHitCircle for a rating above None.
    static inline engine::Event<HitType> eventContinueHit;

    // The pause flag alone; ring rotation and the arc routines ask it.
    static bool IsPause();
    // Play on and not paused; firing, props, arc and cube hits ask it.
    static bool IsGamePlay();

    // Scene fields.
    engine::ObjectRef eff_break;
    engine::ObjectRef eff_break_prop;
    std::vector<engine::Handle<CircleItem>> allcircle;
    engine::ObjectRef obj_rotate;
    engine::Handle<engine::Animator> animator_center;
    float nextcircleTime = 0.1f;
    float expediteValue = 3.0f;
    bool isexpedite = false;
    // Set by ClearAll, cleared by IniCenter: a pending stage build does nothing while it is set.
    bool stopgame = false;
    std::vector<std::string> material_model; // material names by glass index
    std::vector<engine::ObjectRef> effect_replace;
    std::vector<engine::ObjectRef> effect_replace_polygon;
    engine::ObjectRef obj_replace;
    std::vector<engine::ObjectRef> allBoundryPanel;
    engine::ObjectRef obj_centeritem;
    engine::ObjectRef trans_centerparent;
    engine::ObjectRef obj_Battery;
    engine::ObjectRef mapmove;
    float center_movetime = 1.0f;
    std::string sound_Level_Change = "Level_Change";
    engine::ObjectRef obj_creategrid;
    float opencircle_delaytime = 0.3f;
    float opencircletime = 0.2f;
    engine::ObjectRef propcube;
    float maxhittime = 5.0f;
    engine::ObjectRef obj_left;
    engine::ObjectRef obj_right;

    // Lifecycle.
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // Start and route walk.
    void IniLevel(const CircleData* cdata, const LevelData& lvdata, int idx);
    void IniCenter();
    void MapMoveRotate();
    void OpenFirstGrid();
    void MoveCenter();
    void MoveToBattle(float movetime);
    void NextCenter();
    void CreateCircle();
    void OpenAllCircle();
    void CloseCreateEffect();
    void UpdateSizeByLevel();
    void EditorIniCenter();

    // Centre-break animations.
    void PlayNext();
    void PlayEnd();
    void CenterPlayEnd();
    void ClearCenterShow();

    // Play state.
    void SetGamePlay(bool state);
    void GameOver();
    void eventGamePause(bool state);
    // The pause flag is held while any source holds it (the in-game screen's fail view, settings,
    // store, tutorial), so one closing cannot unpause another that is still open.
    enum class PauseSource : int
    {
        GamePanel = 0,
        Setting = 1,
        Store = 2,
        Guide = 3,
    };
    void SetPauseSource(PauseSource source, bool state);
    float Expedite() const;
    void SetExpediteState(bool state);
    float GetPitch() const { return 1.0f; }
    bool IsVeer() const;

    // Clearing.
    void ClearCircle();
    void ClearCenter();
    void ClearAll();

    // Queries.
    C3LevelPathItem* CurCenterPathItem() const;
    bool CurIsGoldCenter() const;
    int GetBigLevelCenterType() const;
    glm::vec3 GetEulerAngles(int idx) const;
    bool GetCircleItemExisting(int idx) const;
    bool ShowNextCircle();
    CircleItem* GetCircleItem(int slot) const;
    // The current stage's centre object (null when none is in use).
    engine::SceneObject* CurCenter() const;
    const CircleData* CurLevelData() const { return curlevelData; }
    const LevelData& CurStage() const { return BigLevelData; }
    int CurLevelIdx() const { return curlevelIdx; }
    int UsedCenterCount() const { return static_cast<int>(usedcenter.size()); }
    bool IsChangeCircle() const { return isChangeCircle; }
    bool IsChangeBall() const { return isChangeBall; }
    void SetChangeBall(bool state) { isChangeBall = state; }

    // Streaks.
    HitType SetHitCircle();
    void ClearHitTimeData();
    int GetHitTimeByTime(float time) const;

    // Glass materials.
    int GetMaterialIdx(bool iscolor, bool canhit, bool isgold) const;
    std::shared_ptr<engine::Material> GetColorMaterial(bool iscolor, bool canhit, bool isgold) const;
    std::shared_ptr<engine::Material> CreateMaterial(bool iscolor, bool canhit, bool isgold);
    void ClearMaterial();
    void IniGlassMaterial();
    int GetColorIdx() const;
    static int GetColorByLevel(int levelid);
    std::shared_ptr<engine::Material> GetModelMaterial() const;
    std::shared_ptr<engine::Material> GetModel(int index) const;
    void UpdateQuality(const std::shared_ptr<engine::Shader>& shader);
    int FreeGlassCount() const { return static_cast<int>(unuseGlassMaterial.size()); }
    int BusyGlassCount() const { return static_cast<int>(useGlassMaterial.size()); }

    // Firing and props.
    bool CanFire() const;
    std::vector<CircleItem*> GetCircleExisting() const;
    void ReplaceCircle(CircleItem* item);
    void CloseReplace();
    bool IsReplace() const { return isreplace > 0; }
    void ResetReplace() { isreplace = 0; }
    void ReplaceMoveCallBack(CircleItem* item);
    void ShowPropCube();
    void ClearPropCube();

    // Other.
    void IniTrackPos();
    // Stereo side of a break at a screen point.
    SoundPos GetSoundPos(glm::vec2 screenPos) const;
    const std::vector<engine::ObjectRef>& GetBoundryPanel() const { return allBoundryPanel; }
    // A copy of eff_break made at `at`, placed beside the field rig; null without eff_break.
    engine::SceneObject* CloneBreakEffect(engine::Transform& at);
    void Guide(int guideId, bool state);
    static void SetLayer(engine::SceneObject* obj, bool state);
    void Guide15(bool state);

private:
    void MoveCenterArrived(float movetime);
    void BuildStage();
    engine::Routine OpenCircleByTime();
    engine::Routine CreateExpansionCircle(float startwait);
    void ArcItem_eventBreakGlass(int circleidx, int count);
    void ApplyPause(bool state);
    std::shared_ptr<engine::Material> NewGlassCopy();
    mutable std::vector<std::shared_ptr<engine::Material>> models_;

    const CircleData* curlevelData = nullptr;
    LevelData BigLevelData;
    int curlevelIdx = 0;
    bool ispause = false;
    unsigned pauseSources = 0;
    bool isGamePlay = false;
    bool isChangeCircle = false;
    bool isChangeBall = false;
    int isreplace = 0;
    std::vector<std::shared_ptr<engine::Material>> unuseGlassMaterial;
    std::vector<std::shared_ptr<engine::Material>> useGlassMaterial;
    std::vector<engine::ObjectRef> allcenter;
    std::vector<engine::ObjectRef> usedcenter;
    std::vector<engine::Handle<C3LevelPathItem>> centerpoint;
    engine::Handle<C3LevelPathItem> _curcenterpathitem;
    std::vector<float> hittimelist;
    glm::vec2 track_left{0.0f};
    glm::vec2 track_right{0.0f};
    std::vector<engine::Connection> subscriptions;
};

void RegisterNewCircleControl();
