/*
 * Plays the settings dialog by touch on the real scene and checks its effect on play, sound,
 * vibration, adverts, the rating reward and the rows that the host can switch off. The base class
 * brings each test to the home screen on a scripted recording host, and the tests then combine
 * three moves: entering level 1, opening the settings from a gear button, and closing them. The
 * switch tests start in the same way but put a desktop host in place afterwards, so that they can
 * change its switches between openings. Taps run frames themselves, so most checks follow a tap
 * directly.
 */
#include "scene/ScreensSceneFixture.h"

#include "data/ConfigControl.h"
#include "framework/CommonFunc.h"
#include "gameplay/C3PlayerControl.h"
#include "framework/SoundLayer.h"
#include "framework/SoundManager.h"
#include "gameplay/GameProp_Break.h"
#include "gameplay/NewCircleControl.h"
#include "platform/DesktopHost.h"
#include "screens/GameVibrate.h"
#include "screens/GuidePanel.h"
#include "screens/SettingPanel.h"
#include "screens/SmallDialogs.h"
#include "screens/StorePanel.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <vector>

namespace
{
const std::string kPanels = "PanelParent/";
const std::string kPlay = kPanels + "HomePanel/BtnPlay";
const std::string kHomeGear = kPanels + "HomePanel/BtnSettings";
const std::string kGame = kPanels + "NewGamePanel";
const std::string kGameGear = kGame + "/HUD/Top/BtnSettings";
const std::string kFire = kGame + "/HUD/Bottom/Fire";
// Ends in a slash because child paths are appended to it directly.
const std::string kSettings = kPanels + "SettingPanel/Panel/";
const std::string kRecordOfLevelOne = "key_Constellation_Level_1000";

class SettingsSceneTest : public ScreensSceneFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it creates the host and opens the store. The opening
        // counter is static and not among the values ResetStatics restores, so it is zeroed here,
        // or an odd count from an earlier test would shift the advert rhythm. The answer has to be
        // in place before ReachHome builds the scene.
        ScreensSceneFixture::SetUp();
        SettingPanel::InGameClickedCount = 0;
        host->Answer("includeAD", true);
        ReachHome();
    }

    // Play, then wait for a built stage with play on.
    void EnterLevel()
    {
        Tap(kPlay);
        // The limit is game time on the engine clock, so a slow machine does not use it up. A
        // failed assertion returns from this helper only, not from the test that called it.
        ASSERT_TRUE(RunUntil([] { return PanelOpen(PanelName::NewGamePanel) && NewCircleControl::IsGamePlay(); },
                             20.0))
            << "level 1 never became playable";
    }

    static float RingAngle() { return NewCircleControl::instance().GetEulerAngles(1).z; }

    // Touches on a table of buttons: the settings' own paths.
    static void OpenSettings(const std::string& gear)
    {
        Tap(gear);
        ASSERT_TRUE(PanelOpen(PanelName::SettingPanel)) << gear << " opened no settings";
    }

    // The tap runs three frames with the finger down and two after the lift, so callers can check
    // the closed state without stepping.
    static void CloseSettings() { Tap(kSettings + "BtnClose"); }
};

TEST_F(SettingsSceneTest, TheSettingsPauseTheFieldAndHoldThePauseWithTheStoreAndTheTutorial)
{
    EnterLevel();
    OpenSettings(kGameGear);
    EXPECT_TRUE(NewCircleControl::IsPause());
    EXPECT_FALSE(NewCircleControl::IsGamePlay());
    // Read once the settings are open, so the frames spent on the tap do not count as movement.
    const float angle = RingAngle();
    Step(60);
    EXPECT_FLOAT_EQ(RingAngle(), angle) << "the rings kept turning under the settings";
    EXPECT_TRUE(Shown(kSettings + "Actions/BtnHome"));

    // Another pause source open over the settings keeps play stopped when the settings close.
    struct Source
    {
        const char* name;
        engine::Event<bool>& event;
    };
    // In the first round the settings are still open from above; in the second they have to be
    // opened again. Each round goes from two pause holders to one when the settings close, and to
    // none when the source lets go.
    for (Source source : {Source{"store", StorePanel::eventGamePause}, Source{"tutorial", GuidePanel::eventGamePause}})
    {
        SCOPED_TRACE(source.name);
        if (!PanelOpen(PanelName::SettingPanel))
        {
            OpenSettings(kGameGear);
        }
        source.event.Raise(true);
        CloseSettings();
        EXPECT_FALSE(PanelOpen(PanelName::SettingPanel));
        EXPECT_TRUE(NewCircleControl::IsPause()) << "closing the settings unpaused the " << source.name;
        source.event.Raise(false);
        EXPECT_FALSE(NewCircleControl::IsPause());
    }
    EXPECT_TRUE(NewCircleControl::IsGamePlay());
    Step(30);
    // Shows that the rings do turn once nothing pauses them, which gives the earlier check for an
    // unchanged angle its meaning.
    EXPECT_NE(RingAngle(), angle);
}

TEST_F(SettingsSceneTest, HomeFromTheSettingsDuringContinuousFireEndsTheLevelWithoutAResult)
{
    // A missing record reads as an empty string, so the comparison at the end also catches a
    // record that was newly written.
    const std::string before = engine::KeyValueStore::GetString(kRecordOfLevelOne, "");
    EnterLevel();
    auto* props = Find(kGame + "/HUD/Bottom/Props")->GetComponent<GameProp_Break>();
    ASSERT_NE(props, nullptr);
    props->propCount(1);
    props->OnClickedContinuous();
    // Without continuous fire running, the rest of the test would pass without testing anything.
    ASSERT_TRUE(GameProp_Break::IsContinuous);
    // The finger stays on the fire button while the other one goes to the gear.
    engine::InputEvent hold;
    // This finger is pressed but not lifted, unlike a tap, and has an id of its own so that it can
    // stay down while the gear and Home are tapped.
    hold.type = engine::InputEvent::Type::Down;
    hold.id = 1;
    hold.position = TouchPoint(*Find(kFire));
    engine::Input::Inject(hold);
    Step(20);

    OpenSettings(kGameGear);
    Tap(kSettings + "Actions/BtnHome");
    EXPECT_TRUE(PanelOpen(PanelName::HomePanel));
    EXPECT_FALSE(PanelOpen(PanelName::NewGamePanel));
    EXPECT_FALSE(PanelOpen(PanelName::SettingPanel));
    EXPECT_FALSE(NewCircleControl::IsPause()) << "the closed settings left their pause behind";
    // Leaves 240 frames for anything still pending from the abandoned round to act, so a late
    // result would show up as a finishLevel call or a changed record.
    Step(60 * 4);
    EXPECT_FALSE(GameProp_Break::IsContinuous);
    EXPECT_FALSE(NewCircleControl::IsGamePlay());
    EXPECT_EQ(host->CountOf("finishLevel"), 0u);
    EXPECT_EQ(engine::KeyValueStore::GetString(kRecordOfLevelOne, ""), before);
    // Play starts the level afresh.
    engine::InputEvent lift = hold;
    // Copied from the press so that id and position match it. The finger has to be up before the
    // level is entered again.
    lift.type = engine::InputEvent::Type::Up;
    engine::Input::Inject(lift);
    Step(2);
    EnterLevel();
    // A full ball count, equal to the bullet value in the level's row, shows that nothing fired in
    // the abandoned round carried over.
    EXPECT_EQ(C3PlayerControl::instance().GetBallNum(),
              ConfigControl::instance().NewLevelConf().GetValueById(1)->bullet);
}

TEST_F(SettingsSceneTest, EverySecondOpeningDuringGamesAsksForTheSettingInterstitialAndHomeNeverCounts)
{
    auto interstitials = [&] { return host->CountOf("loadAndShowInterstitialVideoAd"); };
    OpenSettings(kHomeGear);
    EXPECT_FALSE(Shown(kSettings + "Actions/BtnHome")) << "Home offered on the home screen";
    CloseSettings();
    OpenSettings(kHomeGear);
    CloseSettings();
    // Two openings are enough to bring an advert if home openings counted like those in a game, so
    // zero here shows that they do not.
    EXPECT_EQ(interstitials(), 0u);

    EnterLevel();
    std::vector<std::size_t> after;
    for (int opening = 1; opening <= 4; ++opening)
    {
        OpenSettings(kGameGear);
        // Taken while the settings are still open, so the number belongs to the opening and not to
        // the closing.
        after.push_back(interstitials());
        CloseSettings();
    }
    // Openings 1 and 3 add nothing, while 2 and 4 add one request each, which gives the running
    // totals 0, 1, 1, 2.
    EXPECT_EQ(after, (std::vector<std::size_t>{0, 1, 1, 2}));
}

TEST_F(SettingsSceneTest, TheSwitchesApplyAtOnceAndAreKeptAcrossARestart)
{
    std::vector<std::pair<std::int64_t, std::int32_t>> pulses;
    struct Recorder : CommonFunc::VibratorPlugin
    {
        // A local class cannot capture the test's variables, so the list is reached through this
        // pointer, which must be set before the first pulse.
        std::vector<std::pair<std::int64_t, std::int32_t>>* out = nullptr;
        void StartShock(std::int64_t ms, std::int32_t amplitude) override { out->emplace_back(ms, amplitude); }
    };
    auto recorder = std::make_shared<Recorder>();
    recorder->out = &pulses;
    CommonFunc::SetPluginOpener([recorder](const std::string&) { return recorder; });
    CommonFunc::SetVibrateSetting(nullptr);

    SoundManager& sound = SoundManager::instance();
    ASSERT_FLOAT_EQ(sound.GetVolumeByLayer(SoundLayer::BGM), 0.0f) << "music is off on a fresh save";
    OpenSettings(kHomeGear);
    Tap(kSettings + "Switches/Music");
    Tap(kSettings + "Switches/Sound");
    Tap(kSettings + "Switches/Vibration");
    // Each tap flips one switch: music goes from 0 to 1, while single sounds drop to 0.
    EXPECT_FLOAT_EQ(sound.GetVolumeByLayer(SoundLayer::BGM), 1.0f);
    EXPECT_FLOAT_EQ(sound.GetVolumeByLayer(SoundLayer::SoundOnce), 0.0f);
    CommonFunc::HandheldVibrate(0);
    EXPECT_TRUE(pulses.empty()) << "the vibration switch did not silence the pulses";

    // The next run reads the same file.
    engine::KeyValueStore::Close();
    // Closing and reopening makes the values below come from the file. The scene is not rebuilt,
    // so the settings dialog is still open for the tap further down.
    ASSERT_TRUE(engine::KeyValueStore::Open(StorePath()));
    EXPECT_EQ(GameVibrate::GetVibrateData(), 0);
    EXPECT_TRUE(PlayerData::instance().GetBGMState());
    EXPECT_FALSE(PlayerData::instance().GetVolumeState());
    Tap(kSettings + "Switches/Vibration");
    CommonFunc::HandheldVibrate(0);
    // The same call that gave nothing before now gives one pulse. This also proves that the
    // recorder was connected when the list stayed empty.
    EXPECT_EQ(pulses.size(), 1u);
    // The opener keeps the recorder alive, and the recorder points at the local list, so it has to
    // be removed before the list goes out of scope.
    CommonFunc::SetPluginOpener(nullptr);
}
} // namespace

namespace
{
TEST_F(SettingsSceneTest, TheRatingPaysOnceForOneTripToTheRatingPageAndTheOfferGoes)
{
    // Set before the settings open, because the rating button is expected to be there as soon as
    // they do.
    host->Answer("showMarket", true);
    const int before = PlayerData::instance().GetPlayerGold();
    // An answer nobody asked for pays nothing (and finds no dialog to fly from).
    host->Inject("GotoMarketCallBack", "");
    Step(5);
    EXPECT_EQ(PlayerData::instance().GetPlayerGold(), before);

    OpenSettings(kHomeGear);
    ASSERT_TRUE(Shown(kSettings + "Actions/BtnRate"));
    Tap(kSettings + "Actions/BtnRate");
    ASSERT_TRUE(PanelOpen(PanelName::RateTipPanel));
    Tap(kPanels + "RateTipPanel/Panel/BtnMarket");
    EXPECT_EQ(host->CountOf("gotoMarket"), 1u);
    host->Inject("GotoMarketCallBack", "");
    // A second answer to the same trip. The gold must rise by one kReward, not two.
    host->Inject("GotoMarketCallBack", "");
    Step(60 * 3);
    EXPECT_EQ(PlayerData::instance().GetPlayerGold(), before + RateTipPanel::kReward);
    EXPECT_FALSE(PanelOpen(PanelName::RateTipPanel));
    EXPECT_FALSE(Shown(kSettings + "Actions/BtnRate")) << "the rating offer stayed after the rating";
}
} // namespace

namespace
{
// One host switch and the button or row it gates; the rest of that screen stays as it was.
struct SwitchedRow
{
    const char* key;
    bool inAbout; // the row sits in the contact dialog (opened from the settings), else in the settings
    const char* path;
};

// The order matters: ShownRows returns its flags in this order, and the tests match them to the
// switches by index.
const SwitchedRow kSwitchedRows[] = {
    {"share", false, "Actions/BtnShare"},
    {"kefu", false, "Actions/BtnUserCentre"},
    {"qqgroup", true, "Content/QQGroup"},
    {"wechat", true, "Content/Wechat"},
};

const std::string kAbout = kPanels + "AboutUsPanel/Panel/";

class HostSwitchesSceneTest : public SettingsSceneTest
{
protected:
    void SetUp() override
    {
        // The start-up up to the home screen still talks to the recording host. From the swap
        // below on, calls go to the desktop host, so the counts kept by the recording host no
        // longer grow.
        SettingsSceneTest::SetUp();
        DesktopHost::Paths paths;
        paths.defaults = RINGSHOT_SOURCE_DIR "/assets/Config/host.json";
        desktop = std::make_shared<DesktopHost>(paths);
        InlandSdkTools::SetTransport(desktop);
    }

    // Opens the settings, and the contact dialog over them; closes both again afterwards.
    std::vector<bool> ShownRows()
    {
        OpenSettings(kHomeGear);
        Tap(kSettings + "Actions/BtnContact");
        EXPECT_TRUE(PanelOpen(PanelName::AboutUsPanel));
        std::vector<bool> shown;
        for (const SwitchedRow& row : kSwitchedRows)
        {
            // A row counts as shown only if its parents are active too, so both dialogs must still
            // be open at this point.
            shown.push_back(Shown((row.inAbout ? kAbout : kSettings) + row.path));
        }
        // The contact dialog lies over the settings, so it is closed before their close button is
        // tapped.
        UIPanelManager::instance().ClosePanel(PanelName::AboutUsPanel);
        CloseSettings();
        Step(2);
        return shown;
    }

    std::shared_ptr<DesktopHost> desktop;
};

// The switches are asked anew at every opening, so a switch the host turns off mid-run hides its row
// the next time, and only that row.
TEST_F(HostSwitchesSceneTest, EachSwitchGatesItsOwnRowAtEveryOpening)
{
    const std::size_t count = std::size(kSwitchedRows);
    EXPECT_EQ(ShownRows(), std::vector<bool>(count, true)) << "the shipped host turns every switch on";
    for (std::size_t i = 0; i < count; ++i)
    {
        SCOPED_TRACE(kSwitchedRows[i].key);
        // The patch names one switch and the others keep their values. For i = 1 the expected
        // flags are true, false, true, true. Turning the switch on again at the end of the round
        // gives the next one a clean start.
        desktop->PatchSettings({{"switches", {{kSwitchedRows[i].key, false}}}});
        std::vector<bool> expected(count, true);
        expected[i] = false;
        EXPECT_EQ(ShownRows(), expected);
        desktop->PatchSettings({{"switches", {{kSwitchedRows[i].key, true}}}});
    }
    // A switch the host does not know reads as off.
    desktop->PatchSettings({{"switches", nullptr}});
    EXPECT_EQ(ShownRows(), std::vector<bool>(count, false));
}

// Rows switched off leave no gap: the shown rows close up and the dialog's background follows the list.
TEST_F(HostSwitchesSceneTest, TheContactDialogClosesUpAroundTheRowsSwitchedOff)
{
    struct Layout
    {
        float background;
        float qqBelowMail; // from the mail row's bottom edge to the QQ row's top edge
    };
    auto open = [&] {
        OpenSettings(kHomeGear);
        Tap(kSettings + "Actions/BtnContact");
        Step(12); // the background follows 0.1 s after opening
        engine::UISystem::LayoutAll();
        auto edge = [](const std::string& row, bool top) {
            // Canvas y grows downwards here: r.y is the top edge and YMax the bottom one.
            const engine::Rect r = Find(kAbout + "Content/" + row)->GetComponent<engine::RectTransform>()->CanvasRect();
            return top ? r.y : r.YMax();
        };
        // The path without its trailing slash names the dialog's background itself, whose height
        // is measured.
        const Layout layout{Find(kAbout.substr(0, kAbout.size() - 1))->GetComponent<engine::RectTransform>()->Size().y,
                            edge("QQ", true) - edge("Mail", false)};
        UIPanelManager::instance().ClosePanel(PanelName::AboutUsPanel);
        CloseSettings();
        Step(2);
        return layout;
    };
    const Layout all = open();
    desktop->PatchSettings({{"switches", {{"qqgroup", false}, {"wechat", false}}}});
    const Layout some = open();
    // A row of 84 and a gap of 8 make 92, so two hidden rows shorten the background by 184. Only
    // one of them lies between mail and QQ, so that distance falls from 8 + 84 + 8 = 100 to 8.
    constexpr float kRowAndGap = 84.0f + 8.0f;
    EXPECT_NEAR(all.background - some.background, 2 * kRowAndGap, 0.5f);
    EXPECT_NEAR(all.qqBelowMail, kRowAndGap + 8.0f, 0.5f) << "the public-account row sits between mail and QQ";
    EXPECT_NEAR(some.qqBelowMail, 8.0f, 0.5f) << "the hidden public-account row left a gap";
}
} // namespace
