/*
 * Fills in the dialog for one question and reports the answer. OnOpenTipsPanel sets the buttons,
 * the message and func; a later click on a cancel or sure button goes through CloseAndReport,
 * which closes the dialog and passes the choice to func. The dialog holds one callback at a time,
 * so each opening replaces the previous one.
 */
#include "framework/UITips.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

void UITips::OnStart()
{
    BasePanel::OnStart();
    if (engine::Canvas* canvas = GetComponentInChildren<engine::Canvas>(true))
    {
        canvas->overrideSorting = true;
    }
}

void UITips::OnOpenTipsPanel(TipsType ttype, std::function<void(TipsBtnType)> callback, const std::string& content)
{
    ShowBtnType(ttype);
    if (engine::Text* text = text_tips.Get())
    {
        text->SetText(content);
    }
    // Stored even when empty; CloseAndReport tests it before the call.
    func = std::move(callback);
}

void UITips::ShowBtnType(TipsType ttype)
{
    // Each case sets all five buttons, because the same dialog is reused and would otherwise still
    // show those of its previous layout.
    switch (ttype)
    {
    case TipsType::Ok:
        SetActive(btn_ok, true);
        SetActive(btn_cancle, false);
        SetActive(btn_sure, false);
        SetActive(btn_cancle2, false);
        SetActive(btn_sure2, false);
        break;
    case TipsType::SureCancel:
        SetActive(btn_ok, false);
        SetActive(btn_cancle, true);
        SetActive(btn_sure, true);
        SetActive(btn_cancle2, false);
        SetActive(btn_sure2, false);
        break;
    case TipsType::CancelSure:
        SetActive(btn_ok, false);
        SetActive(btn_cancle, false);
        SetActive(btn_sure, false);
        SetActive(btn_cancle2, true);
        SetActive(btn_sure2, true);
        break;
    }
}

void UITips::OnClickedOk()
{
    ClosePanel();
}

// Works on a copy of func: a callback that opens the dialog again assigns func, which would
// otherwise replace the function object while it is running.
void UITips::CloseAndReport(TipsBtnType button)
{
    // Closed before the callback runs, so a callback that asks another question keeps its dialog.
    std::function<void(TipsBtnType)> callback = func;
    ClosePanel();
    if (callback)
    {
        callback(button);
    }
}

void UITips::OnClickedCancel()
{
    CloseAndReport(TipsBtnType::Cancel);
}

void UITips::OnClickedSure()
{
    CloseAndReport(TipsBtnType::Sure);
}

void RegisterUITips()
{
    engine::TypeRegistry::Register<UITips>("UITips")
        .Base<BasePanel>()
        .Field("text_tips", &UITips::text_tips)
        .Field("btn_ok", &UITips::btn_ok)
        .Field("btn_cancle", &UITips::btn_cancle)
        .Field("btn_sure", &UITips::btn_sure)
        .Field("btn_cancle2", &UITips::btn_cancle2)
        .Field("btn_sure2", &UITips::btn_sure2)
        .Method("OnClickedOk", &UITips::OnClickedOk)
        .Method("OnClickedCancel", &UITips::OnClickedCancel)
        .Method("OnClickedSure", &UITips::OnClickedSure);
}
