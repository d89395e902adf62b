#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "framework/BasePanel.h"

#include <functional>
#include <string>

namespace engine
{
class Text;
}

// The confirmation dialog: a message with one button or a pair, and a callback told which was
// pressed. Shown through UIPanelManager::OpenTipPanel, outside the open list.
class UITips : public BasePanel
{
public:
    enum class TipsType
    {
        Ok = 0,
        SureCancel = 1,
        CancelSure = 2,
    };

    enum class TipsBtnType
    {
        OK = 0,
        Cancel = 1,
        Sure = 2,
    };

    engine::Handle<engine::Text> text_tips;
    engine::ObjectRef btn_ok;
    engine::ObjectRef btn_cancle;
    engine::ObjectRef btn_sure;
    engine::ObjectRef btn_cancle2;
    engine::ObjectRef btn_sure2;
    std::function<void(TipsBtnType)> func;

    // Turns on the sorting of the first drawing root below it, so the dialog draws above panels.
    void OnStart() override;

    void OnOpenTipsPanel(TipsType ttype, std::function<void(TipsBtnType)> callback, const std::string& content);
    // Shows only the buttons of the layout; a value outside the layouts leaves them as they are.
    void ShowBtnType(TipsType ttype);

    // Buttons. Ok closes without the callback; Cancel and Sure close the dialog, then report.
    void OnClickedOk();
    void OnClickedCancel();
    void OnClickedSure();

private:
    void CloseAndReport(TipsBtnType button);
};

void RegisterUITips();
