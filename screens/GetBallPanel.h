#pragma once

#include "engine/core/Handle.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Routine.h"

#include <chrono>

namespace engine
{
class Button;
class Text;
} // namespace engine

// A scene component with a sub-panel for getting more balls. No buying rule exists: opening and
// closing the sub-panel, the back key and the no-network notice are all it does.
class GetBallPanel : public engine::Component
{
public:
    static constexpr int kMaxBalls = 3;
    static constexpr int kRefillSeconds = 300;
    static constexpr const char* kTextNoNetwork = "1";

    engine::ObjectRef obj_panel;
    engine::Handle<engine::Text> text_num;
    engine::Handle<engine::Button> btn_buy;
    int ballnum = 0;
    std::chrono::system_clock::time_point lastball{};

    void OnEnable() override;

    void OnClickedOpenPanel();
    void OnClickedClosePanel();
    // True when the back key closed the sub-panel.
    bool OnBackBtn();
    void OnClickedPlayAD();
    static void SetButtonColor(const engine::Colour& colour, engine::Button* button);
    // The refill countdown; nothing starts it.
    engine::Routine UpdateBallTime();

    void UpdatePrice() {}
    void UpdateBuy() {}
    void UpdateBallNum() {}
    void PlayerData_eventUpdateBall() {}
    void OnClickedCloseBanner() {}
};

void RegisterGetBallPanel();
