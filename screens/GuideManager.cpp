/*
 * Runs the tutorial queue: a requested step id is appended to GuideList, and NextGuide takes ids
 * off the front until ExamGuide opens the guide panel with one. An id whose prerequisite is not
 * done moves to DelayList, and UpdateGuideList puts it back for another try; the guide panel calls
 * that and then NextGuide when a step finishes. Which steps are done is kept in PlayerData, so the
 * two lists hold only ids. The guide camera is switched by the result of each run and follows the
 * 3D camera's projection while it is on and rides on it.
 */
#include "screens/GuideManager.h"

#include "data/ConfigControl.h"
#include "data/GuideConfig.h"
#include "data/PlayerData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UISystem.h"
#include "framework/PanelName.h"
#include "framework/UIPanelManager.h"
#include "gameplay/FieldLayers.h"
#include "presentation/C3CameraControl.h"
#include "screens/GuidePanel.h"

#include <algorithm>
#include <set>

namespace
{
GuidePanel* OpenPanel()
{
    return UIPanelManager::instance().GetPanel<GuidePanel>(PanelName::GuidePanel);
}

// Draws after the interface, so lifted field objects show above the dimming.
constexpr float kGuideCameraDepth = engine::UISystem::overlayDepth + 50.0f;

// Leaves clear mode, culling mask, depth and the enabled state alone, so it can be repeated each
// frame without undoing the guide camera's own setup.
void CopyProjection(const engine::Camera& from, engine::Camera& to)
{
    to.projection = from.projection;
    to.fieldOfView = from.fieldOfView;
    to.orthographicSize = from.orthographicSize;
    to.nearClip = from.nearClip;
    to.farClip = from.farClip;
    to.viewportRect = from.viewportRect;
}

engine::Camera* FieldCamera()
{
    return C3CameraControl::HasInstance() ? C3CameraControl::instance().camera3d() : nullptr;
}
} // namespace

void GuideManager::ShowGuide(int guideId)
{
    // The same id may be queued twice; ExamGuide drops the second copy once the step is done.
    GuideList.push_back(guideId);
    // Whenever nothing is shown the queue runs: a step closed from the game leaves the queue
    // filled, and a rule of "only the first request starts it" would then stall it for good.
    if (OpenPanel() == nullptr)
    {
        NextGuide();
    }
}

void GuideManager::CloseGuide(int guideId)
{
    GuidePanel* panel = OpenPanel();
    // A call for a step other than the shown one does nothing, so a late call cannot mark or close
    // a different step.
    if (panel == nullptr || panel->GetCurGuideIdx() != guideId)
    {
        return;
    }
    PlayerData::instance().SetGuideState(guideId);
    UIPanelManager::instance().ClosePanel(panel);
}

bool GuideManager::NextGuide()
{
    bool shown = false;
    while (!shown && !GuideList.empty())
    {
        // ExamGuide takes one id off per call whatever it returns, so each pass shortens the
        // queue.
        shown = ExamGuide();
    }
    SetGuideCameraEnabled(shown);
    return shown;
}

bool GuideManager::ExamGuide()
{
    if (GuideList.empty())
    {
        return false;
    }
    const int guideId = GuideList.front();
    // Taken off before the checks, so a rejected id cannot block the ones behind it.
    GuideList.erase(GuideList.begin());
    PlayerData& save = PlayerData::instance();
    if (save.GetGuideState(guideId))
    {
        return false;
    }
    const GuideValue* row = GetGuideValue(guideId);
    if (row == nullptr)
    {
        return false;
    }
    if (!save.GetGuideState(row->preid))
    {
        DelayList.push_back(guideId);
        return false;
    }
    UIPanelManager::instance().OpenPanel(PanelName::GuidePanel, {guideId});
    GuidePanel* panel = OpenPanel();
    // The panel is asked which step it holds: if it did not open, or holds another id, the step
    // counts as not shown and NextGuide tries the next one.
    return panel != nullptr && panel->GetCurGuideIdx() == guideId;
}

void GuideManager::UpdateGuideList()
{
    for (int guideId : DelayList)
    {
        // An id that was requested again meanwhile is not doubled: GuideList {6} and DelayList {6,
        // 14} give {6, 14}.
        if (std::find(GuideList.begin(), GuideList.end(), guideId) == GuideList.end())
        {
            GuideList.push_back(guideId);
        }
    }
    DelayList.clear();
}

const GuideValue* GuideManager::GetGuideValue(int guideId)
{
    const GuideValue* row = ConfigControl::instance().GuideConf().GetValueById(guideId);
    static std::set<int> reported;
    if (row == nullptr && reported.insert(guideId).second)
    {
        engine::Log::Warning(engine::Format("GuideManager: no GuideConfig row for step {0}; it is skipped", guideId));
    }
    return row;
}

engine::Camera* GuideManager::guideCamera()
{
    if (engine::Camera* camera = _guideCamer.Get())
    {
        return camera;
    }
    if (engine::SceneObject* found = engine::Scene::Current().FindObject(kGuideCameraName, true))
    {
        // An object found by name is used as it is: mask, depth and projection are not set here,
        // and without a camera component the result is null and no new camera is made.
        _guideCamer = found->GetComponent<engine::Camera>();
        return _guideCamer.Get();
    }
    engine::Camera* field = FieldCamera();
    if (field == nullptr)
    {
        return nullptr;
    }
    // Rides on the 3D camera so it sees the field from the same place.
    engine::SceneObject* object = engine::Scene::Current().CreateObject(kGuideCameraName, field->GetObject());
    auto* camera = object->AddComponent<engine::Camera>();
    CopyProjection(*field, *camera);
    // Clearing only the depth keeps the picture drawn so far, and the mask limits this camera to
    // the Guide layer.
    camera->clearMode = engine::ClearMode::DepthOnly;
    camera->cullingMask = FieldLayers::Mask(FieldLayers::Guide);
    camera->depth = kGuideCameraDepth;
    // Created off, so it draws nothing until SetGuideCameraEnabled turns it on.
    camera->SetEnabled(false);
    _guideCamer = camera;
    return camera;
}

void GuideManager::SetGuideCameraEnabled(bool enabled)
{
    if (engine::Camera* camera = guideCamera())
    {
        camera->SetEnabled(enabled);
    }
}

void GuideManager::LateUpdate()
{
    // Reads the handle directly, because guideCamera() would search for or create the camera from
    // a per-frame update.
    engine::Camera* camera = _guideCamer.Get();
    engine::Camera* field = FieldCamera();
    // Only a camera directly under the 3D camera follows its projection; one with another parent
    // keeps its own settings.
    if (camera != nullptr && camera->Enabled() && field != nullptr && camera->GetObject()->GetTransform().Parent() ==
                                                                          &field->GetObject()->GetTransform())
    {
        CopyProjection(*field, *camera);
    }
}

void RegisterGuideManager()
{
    engine::TypeRegistry::Register<GuideManager>("GuideManager")
        .Method("ShowGuide", &GuideManager::ShowGuide)
        .Method("CloseGuide", &GuideManager::CloseGuide);
}
