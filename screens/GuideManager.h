#pragma once

#include "engine/core/Handle.h"
#include "framework/SingletonMono.h"

#include <vector>

namespace engine
{
class Camera;
}

struct GuideValue;

// The tutorial queue. Gameplay and the screens request steps by id; a step shows on the guide
// panel once its prerequisite is done, and never again once it is done itself (the save's
// "key_guide" + id). The field reaches it by its registered "ShowGuide" and "CloseGuide".
class GuideManager : public SingletonMono<GuideManager>
{
public:
    static constexpr const char* kGuideCameraName = "Camera_guide";

    // Requested steps in order, and steps that wait for their prerequisite.
    std::vector<int> GuideList;
    std::vector<int> DelayList;

    // Requests a step.
    void ShowGuide(int guideId);
    // The game ends the shown step itself: it is marked done and the panel closes, nothing more.
    void CloseGuide(int guideId);
    // Examines queued steps until one shows or the queue is empty; the guide camera is on iff one shows.
    bool NextGuide();
    // The first queued step: false when empty, done, waiting for its prerequisite or without a row;
    // true when the panel opened with it.
    bool ExamGuide();
    // Waiting steps go back into the queue.
    void UpdateGuideList();

    // The camera that draws lifted field objects above the dimming; found by name, else made beside
    // the 3D camera on first use. Null when there is neither.
    engine::Camera* guideCamera();
    void SetGuideCameraEnabled(bool enabled);

    // The tutorial row of a step; null (logged once per id) when the table has none.
    static const GuideValue* GetGuideValue(int guideId);

    void LateUpdate() override;

private:
    engine::Handle<engine::Camera> _guideCamer;
};

void RegisterGuideManager();
