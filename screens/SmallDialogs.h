#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "framework/BasePanel.h"

#include <string>
#include <vector>

namespace engine
{
class InputField;
class RectTransform;
class Text;
class Transform;
} // namespace engine

// A dialog whose own sorting lies above the screens it opens over.
class SortedDialog : public BasePanel
{
public:
    void OnStart() override;
};

// The contact dialog: phone, mail, the public account and the customer-service chat and group. The
// contact values are settings of the build, kept on its template.
class AboutUsPanel : public SortedDialog
{
public:
    static constexpr float kBackgroundExtra = 230.0f;

    engine::Handle<engine::RectTransform> trans_bg;
    engine::Handle<engine::RectTransform> trans_content;
    engine::ObjectRef obj_qq;
    engine::ObjectRef obj_wechat;
    std::string phone;
    std::string mail;
    std::string wechat;
    std::string qq;
    std::string qqgroup;

    void OnEnable() override { UpdateBGSize(); }
    void OnOpenPanel(const PanelArgs& obj) override;
    void OnClickedPhone();
    void OnClickedMail();
    void OnClickedWechat();
    void OnClickedQQ();
    void OnClickedQQGroup();
    void UpdateBGSize();
};

// The gift-code dialog: the code typed goes to the host as data, after a check of its form.
class CDKeyPanel : public SortedDialog
{
public:
    static constexpr int kTextRefused = 100;
    // Longer than any code the host hands out; the input field stops there too.
    static constexpr std::size_t kMaxCodeBytes = 64;

    engine::Handle<engine::InputField> input_cdkey;

    void OnClickedCDKEY();
    // The code as sent (trimmed), or empty with the language text id of the reason it is refused.
    struct Checked
    {
        std::string code;
        int refusal = 0;
    };
    static Checked CheckCode(const std::string& typed);
};

// The rating dialog: its button sends the player to the rating page; the host's answer pays once.
class RateTipPanel : public SortedDialog
{
public:
    static constexpr int kReward = 500;
    // The coins of the rating reward fly from here.
    static inline engine::ObjectRef trans_gold;

    void OnCreate() override;
    void OnOpenPanel(const PanelArgs& obj) override;
    void OnClickedMarket();
    void openAPPinMarket(const std::string& appid);
    // The return from the rating page this run asked for.
    void GotoMarketReward();

private:
    std::vector<engine::Connection> subscriptions_;
};

// The privacy notice, in Chinese or English; either answer sets up the ads and closes it.
class GDPRPanel : public SortedDialog
{
public:
    std::string chinese;
    std::string english;
    engine::Handle<engine::Text> Text_content;

    void OnStart() override;
    void ShowCN();
    void ShowEN();
    void OnClickedYes();
    void OnClickedNo();
};

// The age-rating notice.
class AgeTipUI : public BasePanel
{
public:
    static inline const std::string NAME = "AgeTipUI";

    engine::ObjectRef Btn_BtnClose;

    void OnStart() override;
    void BtnEvnt_BtnClose();
};

// The button that opens the age-rating notice.
class AgeTip : public engine::Component
{
public:
    void OnClick_AgeTip();
};

// The online-award dialog; it has no content of its own.
class OnlineAwardPanel : public BasePanel
{
};

// The button that opens the online-award dialog.
class OnlineAward : public engine::Component
{
public:
    void OnClickedAward();
};

void RegisterSmallDialogs();
