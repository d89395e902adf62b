/*
 * Declares the ring component together with the states of its boost and its radius swap. Callers
 * fill a ring with CreateNewLevel, show it with DoOpen and empty it with ResetData; in between,
 * the props and queries work on the arcs in allarc. The pointers handed out belong to the ring and
 * end with ClearAllArc.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/OneCircleData.h"

#include <string>
#include <vector>

class ArcItem;

// The boost runs Change, Idle, Recover, Idle and back to Change; Idle covers the hold at either
// end.
enum class SpeedAddState : int
{
    Change = 0,
    Idle = 1,
    Recover = 2,
};

enum class ExtendRadiusState : int
{
    Nomal = 0,
    Extend = 1,
};

// One rotating ring of a stage (or of a nested stage): one arc per slot of its ring text, turning,
// boosting, reversing, swapping radii with its partner, merging under the replace prop.
class CircleItem : public engine::Component
{
public:
    // The index is the slot number. A handle can be empty, so test it before use.
    std::vector<engine::Handle<ArcItem>> allarc;
    OneCircleData arcdata;
    int circleidx = 1;
    bool isleft = true;
    // Signed degrees per second, before the boost and the expedite factor are applied.
    float speed = 0.0f;
    float curSpeedAdd = 1.0f;
    SpeedAddState speedaddState = SpeedAddState::Change;
    float closetime = 0.2f;
    OneCircleData editorCircleData;
    // With -1, UpdateEditorCircleData takes the number from the object's name.
    int cid = -1;
    // Template of the arcs; "arcitem" when unset.
    std::string arcTemplate = "arcitem";

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void CreateNewLevel(int cidx, const OneCircleData& data);
    void ResetData();
    void DoOpen();
    void DoClose();
    void BeforePlayOpen();
    void OpenAllArcItem();
    void ChangeTurnTo();
    void UpdateSpeed();
    void UpdateRadius(int smallidx, int bigidx, float waittime);
    void ResetRadiusState();
    void PropReplaceAllArc();
    void PropBreakAllArc();
    void SetReplace() { _isReplace = true; }
    void ClearAllArc();
    void UpdateEditorCircleData();

    OneCircleData ArcData() const { return arcdata; }
    int CircleIdx() const { return circleidx; }
    bool IsReplace() const { return _isReplace; }
    ExtendRadiusState RadiusState() const { return _radiusstate; }
    float Speed() const { return speed; }

    std::vector<ArcItem*> GetCurArcExisting() const;
    int GetAllArcCount() const;
    std::vector<ArcItem*> GetAll_0() const;
    std::vector<ArcItem*> GetAll_Bullet() const;
    std::vector<ArcItem*> GetAll_Gold() const;
    std::vector<ArcItem*> GetAll_Alpha() const;
    std::vector<ArcItem*> GetAll_Color() const;
    std::vector<CircleItem*> GetCurOneLevelExisting() const;
    // Pooled markers; the receiver returns them.
    std::vector<engine::SceneObject*> GetPoints();
    engine::SceneObject* GetFirstArcPos();

    bool IsHitAll();
    void DoClose_Center();
    // Lasts until the next UpdateSpeed, which overwrites it from arcdata; ChangeTurnTo triggers
    // that as well.
    void SetRoundPlayerSpeed(float value) { speed = value; }

    static void RegisterType();

private:
    ArcItem* CreateArc(float angle, const ArcItemData& arcdata, float startangle);
    engine::Routine SpeedAddRoutine();
    engine::Routine CloseCenterRoutine();

    ExtendRadiusState _radiusstate = ExtendRadiusState::Nomal;
    // Set by SetReplace and PropBreakAllArc and cleared by CreateNewLevel; ResetData leaves it as
    // it is.
    bool _isReplace = false;
};

void RegisterCircleItem();
