/*
 * Shows one tutorial step at a time over the screen. OnOpenPanel takes a step id, keeps a copy of
 * its table row in guideVal and lets Guide place the spotlight or a cloned picture. FinishGuide
 * marks the step done, removes the clone and asks GuideManager for the next step, closing the
 * panel only when the queue yields none. Markers are scene objects named "guidePos_" plus the id,
 * and a step that needs one but finds none finishes itself. GuideManager reads the shown step from
 * guideVal right after opening the panel, so it has to be set during OnOpenPanel.
 */
#include "screens/GuidePanel.h"

#include <set>

#include "data/PlayerData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/LanguageManager.h"
#include "framework/LocalisedText.h"
#include "framework/PathE.h"
#include "framework/SoundLayer.h"
#include "framework/SoundManager.h"
#include "framework/UIPanelManager.h"
#include "gameplay/C3PlayerControl.h"
#include "gameplay/NewCircleControl.h"
#include "platform/InlandSdkTools.h"
#include "presentation/C3CameraControl.h"
#include "screens/CircleMaskImage.h"
#include "screens/CircleShaderController.h"
#include "screens/GuideManager.h"
#include "screens/NewGamePanel.h"

#include <set>
#include <string>

namespace
{
// About 0.78, so the screen behind stays faintly visible.
constexpr float kDimAlpha = 200.0f / 255.0f;
// Below the clone of step 5, in the panel's units.
constexpr float kCloneTextDrop = 100.0f;

void LiftFieldObjects(int guideId, bool state)
{
    if (NewCircleControl::HasInstance())
    {
        NewCircleControl::instance().Guide(guideId, state);
    }
}

// Limits the follow-up steps in FinishGuide to the first big level: on stage 1 step 3 leads to 4
// and 4 to 5, and on stage 2 step 5 leads to 6.
bool OnStage(int stage)
{
    return NewGamePanel::CurBigLevel == 1 && NewGamePanel::CurLevelIdx == stage;
}

engine::Canvas* InterfaceCanvas(const engine::SceneObject& panel)
{
    auto* rect = panel.GetComponent<engine::RectTransform>();
    return rect != nullptr ? rect->RootCanvas() : nullptr;
}
} // namespace

void GuidePanel::OnStart()
{
    BasePanel::OnStart();
    if (auto* canvas = GetObject()->GetComponent<engine::Canvas>())
    {
        canvas->overrideSorting = true;
    }
}

void GuidePanel::OnOpenPanel(const PanelArgs& obj)
{
    // Turned on before the arguments are read; NextGuide sets it again afterwards from whether the
    // step took hold.
    GuideManager::instance().SetGuideCameraEnabled(true);
    const std::optional<int> guideId = TryArg<int>(obj, 0);
    // Without an id the step already held stays as it is, while an id without a row empties
    // guideVal, so GetCurGuideIdx answers kNoStep.
    if (!guideId)
    {
        return;
    }
    const GuideValue* row = GuideManager::GetGuideValue(*guideId);
    if (row == nullptr)
    {
        guideVal.reset();
        return;
    }
    guideVal = *row;
    // FinishGuide calls this again with false for the same id.
    LiftFieldObjects(*guideId, true);
    Guide(*guideId);
    if (CircleMaskImage* bg = img_bg.Get())
    {
        // Steps 2 and 15 leave the background fully transparent and the others dim it. Only the
        // colour changes here, so even a clear background can still take touches.
        const bool clear = *guideId == 2 || *guideId == 15;
        bg->SetColor({0.0f, 0.0f, 0.0f, clear ? 0.0f : kDimAlpha});
    }
    if (LocalisedText* text = text_des.Get())
    {
        text->SetText(LanguageManager::GetText(row->des));
    }
}

void GuidePanel::Guide(int guideId)
{
    engine::SceneObject* bubble = Bubble();
    if (bubble != nullptr)
    {
        // The panel stays open from step to step, so the bubble may still sit where step 5 moved
        // it.
        bubble->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
    CircleShaderController* spot = circleShader.Get();
    if (spot != nullptr)
    {
        spot->ClearCircle();
    }
    // Only step 17 lets touches through; a close from the game leaves that mode set otherwise.
    SetTouchThrough(guideId == 17);

    if (engine::RectTransform* pos = Rtrans_guidePos.Get())
    {
        // Active during the placement, then switched off below unless the spotlight ended up with
        // a target.
        pos->GetObject()->SetActive(true);
    }
    // Step 14 looks for "guidePos_14". The search runs for every step, but only 4, 5, 6, 14 and 16
    // use the result.
    engine::SceneObject* marker = engine::Scene::Current().FindObject("guidePos_" + std::to_string(guideId));
    // Step 4 points at a place in the 3D field, steps 6, 14 and 16 at something on the interface,
    // and step 5 shows a copy of the object instead of a spotlight.
    switch (guideId)
    {
    case 4:
        if (marker != nullptr)
        {
            PlaceAtFieldMarker(*marker);
        }
        break;
    case 6:
    case 14:
    case 16:
        if (marker != nullptr)
        {
            PlaceAtInterfaceMarker(*marker);
        }
        break;
    case 5:
        if (marker != nullptr)
        {
            CloneMarkerParent(*marker);
        }
        break;
    default:
        break;
    }
    // Read after the placement, which may have returned early without giving the spotlight a
    // frame.
    const bool framed = spot != nullptr && spot->Target;
    if (engine::RectTransform* pos = Rtrans_guidePos.Get())
    {
        pos->GetObject()->SetActive(framed);
    }
    const bool needsMarker = guideId == 4 || guideId == 5 || guideId == 6 || guideId == 14 || guideId == 16;
    if (needsMarker && marker == nullptr)
    {
        // A step about something the screen does not show would only teach a stray tap to close it.
        static std::set<int> logged;
        if (logged.insert(guideId).second)
        {
            engine::Log::Warning(engine::Format("GuidePanel: no marker guidePos_{0}; the step is skipped", guideId));
        }
        if (engine::Button* button = btn_close.Get())
        {
            // With the button off and the hint hidden, a tap cannot finish the step as well while
            // the invoked close is pending.
            button->SetInteractable(false);
        }
        SetActive(obj_continue, false);
        // Goes through the usual finish, so the skipped step is still marked done, its follow-up
        // is requested and the queue moves on. The name must match the one in RegisterGuidePanel.
        Invoke("OnClickedClose", 0.0f);
        return;
    }
    // Step 14 ends when a power is used, which needs the spotlight's touch hole over the powers; when
    // the spotlight could not be placed the button stays usable so the overlay cannot trap the player.
    const bool closable = guideId != 14 || !framed;
    // False only for step 14 with a framed spotlight. Setting the button for every other case too
    // undoes the lock that an earlier step left on it.
    if (engine::Button* button = btn_close.Get())
    {
        button->SetInteractable(closable);
    }
    SetActive(obj_continue, closable);
}

void GuidePanel::PlaceAtFieldMarker(engine::SceneObject& marker)
{
    engine::Camera* camera = C3CameraControl::HasInstance() ? C3CameraControl::instance().camera3d() : nullptr;
    engine::Canvas* canvas = InterfaceCanvas(*GetObject());
    engine::RectTransform* pos = Rtrans_guidePos.Get();
    if (camera == nullptr || canvas == nullptr || pos == nullptr)
    {
        return;
    }
    // Two conversions: the 3D camera projects the marker's world position to a canvas point, and
    // the canvas turns that point into a world position on the interface for the frame.
    const glm::vec2 point = canvas->CameraWorldToCanvas(*camera, marker.GetTransform().Position());
    pos->GetTransform().SetPosition(canvas->CanvasToWorld(point));
    circleShader->SetShowGuide(pos);
}

void GuidePanel::PlaceAtInterfaceMarker(engine::SceneObject& marker)
{
    engine::RectTransform* pos = Rtrans_guidePos.Get();
    if (pos == nullptr || !circleShader)
    {
        return;
    }
    // Both lie on the interface plane.
    pos->GetTransform().SetPosition(marker.GetTransform().Position());
    circleShader->SetShowGuide(pos);
}

void GuidePanel::CloneMarkerParent(engine::SceneObject& marker)
{
    // At most one clone is held at a time.
    DestroyClone();
    engine::Transform* parentTransform = marker.GetTransform().Parent();
    // The marker sits inside the object to show, so its parent is copied; a marker without a
    // parent is copied itself.
    engine::SceneObject& original = parentTransform != nullptr ? parentTransform->GetObject() : marker;
    engine::SceneObject* clone = engine::Templates::Clone(original, GetObject());
    if (clone == nullptr)
    {
        return;
    }
    // The clone hangs under this panel, so it needs the original's world position to appear over
    // it.
    clone->GetTransform().SetPosition(original.GetTransform().Position());
    // A picture of the original: it takes no touches and presses nothing.
    for (engine::Graphic* graphic : clone->GetComponentsInChildren<engine::Graphic>(true))
    {
        graphic->raycastTarget = false;
    }
    for (engine::Selectable* selectable : clone->GetComponentsInChildren<engine::Selectable>(true))
    {
        selectable->SetInteractable(false);
    }
    // Above the dimming, below the bubble.
    if (CircleMaskImage* bg = img_bg.Get())
    {
        clone->SetSiblingIndex(bg->GetObject()->GetSiblingIndex() + 1);
    }
    obj_clone = clone;
    if (engine::SceneObject* bubble = Bubble())
    {
        // The bubble is placed in its parent's space, so the clone's position is converted first
        // and the drop counts in those units: a clone at local y 250 puts the bubble at y 150.
        engine::Transform* holder = bubble->GetTransform().Parent();
        glm::vec3 local = holder != nullptr ? holder->InverseTransformPoint(clone->GetTransform().Position())
                                            : clone->GetTransform().Position();
        local.y -= kCloneTextDrop;
        bubble->GetTransform().SetLocalPosition(local);
    }
}

void GuidePanel::DestroyClone()
{
    if (engine::SceneObject* clone = obj_clone.Get())
    {
        engine::Scene::Current().Destroy(clone);
    }
    // Emptied at once, so a second call finds nothing to destroy.
    obj_clone = nullptr;
}

void GuidePanel::OnClickedClose()
{
    FinishGuide();
}

void GuidePanel::FinishGuide()
{
    DestroyClone();
    // Without a step nothing is marked or reported, but the queue below still runs.
    if (guideVal)
    {
        const int guideId = guideVal->id;
        // Marked done before the queue runs, because ExamGuide checks a follow-up's prerequisite
        // against this state.
        PlayerData::instance().SetGuideState(guideId);
        InlandSdkTools::instance().CustomEvent("lead_" + std::to_string(guideId));
        LiftFieldObjects(guideId, false);
        // ShowGuide only queues from here: the panel is still open, so the new step waits for
        // NextGuide below.
        switch (guideId)
        {
        case 2:
            // The tap that ends step 2 also fires the ball; the sound plays even when there is no
            // player control.
            SoundManager::instance().PlayEffectOneShot(PathE::toSoundPath("ball_enter"), SoundLayer::SoundOnce, false);
            if (C3PlayerControl::HasInstance())
            {
                C3PlayerControl::instance().FireBall();
            }
            break;
        case 3:
            if (OnStage(1))
            {
                GuideManager::instance().ShowGuide(4);
            }
            break;
        case 4:
            if (OnStage(1))
            {
                GuideManager::instance().ShowGuide(5);
            }
            break;
        case 5:
            if (OnStage(2))
            {
                GuideManager::instance().ShowGuide(6);
            }
            break;
        case 16:
            PlayerData::instance().SetFreeProp(1);
            break;
        case 17:
            // Guide resets this for a next step, but when the queue is empty no Guide call
            // follows.
            SetTouchThrough(false);
            break;
        default:
            break;
        }
    }
    GuideManager& manager = GuideManager::instance();
    // Must come before NextGuide: the step just finished may be the prerequisite that the waiting
    // ids need.
    manager.UpdateGuideList();
    // When this is true, the same panel already holds the next step and must stay open.
    if (!manager.NextGuide())
    {
        UIPanelManager::instance().ClosePanel(this);
    }
}

void GuidePanel::OnClosePanel(const PanelArgs& obj)
{
    BasePanel::OnClosePanel(obj);
    // From here GetCurGuideIdx answers kNoStep, so a later CloseGuide for the old step does
    // nothing.
    guideVal.reset();
    GuideManager::instance().SetGuideCameraEnabled(false);
}

void GuidePanel::SetTouchThrough(bool through)
{
    SetActive(guide_put, through);
    if (CircleMaskImage* bg = img_bg.Get())
    {
        bg->raycastTarget = !through;
    }
}

bool GuidePanel::IsTouchThrough() const
{
    const CircleMaskImage* bg = img_bg.Get();
    // The mode is read back from the background itself, with no separate flag to keep in step;
    // without a background the answer is false.
    return bg != nullptr && !bg->raycastTarget;
}

engine::SceneObject* GuidePanel::Bubble() const
{
    if (engine::SceneObject* bubble = trans_bubble.Get())
    {
        return bubble;
    }
    const LocalisedText* text = text_des.Get();
    return text != nullptr ? text->GetObject() : nullptr;
}

void RegisterGuidePanel()
{
    engine::TypeRegistry::Register<GuidePanel>("GuidePanel")
        .Base<BasePanel>()
        .Field("img_bg", &GuidePanel::img_bg)
        .Field("text_des", &GuidePanel::text_des)
        .Field("trans_bubble", &GuidePanel::trans_bubble)
        .Field("circleShader", &GuidePanel::circleShader)
        .Field("Rtrans_guidePos", &GuidePanel::Rtrans_guidePos)
        .Field("guide_put", &GuidePanel::guide_put)
        .Field("btn_close", &GuidePanel::btn_close)
        .Field("obj_continue", &GuidePanel::obj_continue)
        .Method("OnClickedClose", &GuidePanel::OnClickedClose);
}
