#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "framework/BasePanel.h"
#include "platform/InlandSdkTools.h"

#include <vector>

namespace engine
{
class Text;
} // namespace engine

// The settings dialog: pauses play while open, and offers home (during a game), share for gold, the
// host's user centre, the gift-code entry and the rating dialog; the sound, music, vibration and
// quality switches on its template are widgets of their own.
class SettingPanel : public BasePanel
{
public:
    // True while the settings are open: play pauses.
    static inline engine::Event<bool> eventGamePause;
    // The Home button: the in-game screen leaves the level.
    static inline engine::Event<> eventBackHome;
    // Openings during games, modulo 2; every second one asks for the "setting" interstitial.
    static inline int InGameClickedCount = 0;
    // A share pays only when the player comes back later than this.
    static constexpr int kShareMinSeconds = 5;
    static constexpr int kTextVersion = 57;
    static constexpr int kTextNoShares = 64;

    engine::ObjectRef obj_home;
    engine::ObjectRef obj_aboutUs;
    engine::ObjectRef obj_cdkey;
    engine::ObjectRef obj_rate;
    engine::ObjectRef obj_share;
    engine::Handle<engine::Text> text_versions;
    InlandSdkTools::DateTime share_opentime{};

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnOpenPanel(const PanelArgs& obj) override;
    void OnClosePanel(const PanelArgs& obj) override;

    void OnClickedHome();
    void OnClickedShare();
    void OnClickedAboutUs();
    void OnClickedCDKey();
    void UpdateRate();
    // Runs at the next resume after a share.
    void ShareCallBack();

private:
    std::vector<engine::Connection> subscriptions_;
};

void RegisterSettingPanel();
