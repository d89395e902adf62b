/*
 * Types gift codes into the real dialog and checks the gold, the alert text and the pending state
 * that follow. SetUp puts a desktop host in place before the home screen is reached, then opens
 * the dialog through the settings panel. Text that fails the dialog's own check is refused at
 * once, while other text goes to the host, whose answer comes some frames later. The tests
 * therefore step about three seconds before they read the gold.
 */
#include "scene/ScreensSceneFixture.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/LanguageManager.h"
#include "platform/DesktopHost.h"
#include "platform/PurchaserManager.h"
#include "screens/SmallDialogs.h"

#include <string>
#include <vector>

namespace
{
const std::string kPanels = "PanelParent/";
const std::string kDialog = kPanels + "CDKeyPanel/Panel/";

// The gift-code dialog against the desktop stand-in host with its shipped codes, each good once.
class GiftCodeSceneTest : public ScreensSceneFixture
{
protected:
    void SetUp() override
    {
        ScreensSceneFixture::SetUp();
        DesktopHost::Paths paths;
        paths.defaults = RINGSHOT_SOURCE_DIR "/assets/Config/host.json";
        paths.giftCodes = engine::AppFolders::Data() + "/host_gift_codes.json";
        desktop = std::make_shared<DesktopHost>(paths);
        // Five frames leave room for a second tap before the answer, and are still far inside the
        // three seconds that the tests wait.
        desktop->PatchSettings({{"answer_delay_frames", 5}});
        InlandSdkTools::SetTransport(desktop);
        ReachHome();
        Tap(kPanels + "HomePanel/BtnSettings");
        Tap(kPanels + "SettingPanel/Panel/Actions/BtnCDKey");
        ASSERT_TRUE(PanelOpen(PanelName::CDKeyPanel));
    }

    void Redeem(const std::string& typed)
    {
        // The text goes in through the input field and not straight to the panel, so whatever the
        // field filters out is gone before the dialog reads it.
        Find(kDialog + "Input")->GetComponent<engine::InputField>()->SetText(typed);
        Tap(kDialog + "BtnRedeem");
    }

    // A missing alert, a closed one and one without text all give an empty string. Otherwise the
    // first text with content among the alert's children is taken, inactive children included.
    static std::string AlertText()
    {
        engine::SceneObject* alert = Find("PanelParent/Alert");
        if (alert == nullptr || !PanelOpen(PanelName::Alert))
        {
            return "";
        }
        for (engine::Text* text : alert->GetComponentsInChildren<engine::Text>(true))
        {
            if (!text->GetText().empty())
            {
                return text->GetText();
            }
        }
        return "";
    }

    static std::string Text(int id) { return LanguageManager::instance().GetTextById(id); }

    std::shared_ptr<DesktopHost> desktop;
};

struct CodeCase
{
    const char* name;
    std::vector<std::string> typed; // one redemption after another
    int gold;                       // gold credited in all
    int alert;                      // text id of the last alert, 0 for none
};

// Each case runs SetUp again with a new host and starts with its codes unused, which is why
// RINGSHOT300 can pay in both "Valid" and "UsedTheSecondTime".
class GiftCodeTable : public GiftCodeSceneTest, public ::testing::WithParamInterface<CodeCase>
{
};

TEST_P(GiftCodeTable, EachCodePaysOnceAndBadTextNeverReachesTheHost)
{
    const CodeCase c = GetParam();
    // Taken once before all redemptions, so the gold is a sum over them: the code used twice gives
    // 300 + 0 = 300.
    const int before = PlayerData::instance().GetPlayerGold();
    std::string alert;
    for (const std::string& typed : c.typed)
    {
        // Cleared for each redemption, so only the last one decides: in "UsedTheSecondTime" the
        // second entry must bring text 100 by itself.
        alert.clear();
        Redeem(typed);
        // The answer comes a few frames later; the alert then closes by itself.
        for (int frame = 0; frame < 60 * 3; ++frame)
        {
            // The alert is looked for in each frame because it is gone again by the end of the
            // wait, and the last text seen is kept.
            if (const std::string shown = AlertText(); !shown.empty())
            {
                alert = shown;
            }
            Step();
        }
    }
    EXPECT_EQ(PlayerData::instance().GetPlayerGold() - before, c.gold);
    EXPECT_EQ(alert, c.alert != 0 ? Text(c.alert) : "");
    // A refused code must also end the redemption, or the manager would go on waiting for an
    // answer.
    EXPECT_FALSE(PurchaserManager::instance().RedemptionPending());
}

INSTANTIATE_TEST_SUITE_P(
    Codes, GiftCodeTable,
    ::testing::Values(CodeCase{"Valid", {"RINGSHOT300"}, 300, 0},
                      CodeCase{"ValidWithSpacesAround", {"  RINGSHOT1000\n"}, 1000, 0},
                      CodeCase{"UsedTheSecondTime", {"RINGSHOT300", "RINGSHOT300"}, 300, 100},
                      CodeCase{"Unknown", {"NOT-A-CODE"}, 0, 100},
                      CodeCase{"LooksLikeAQuery", {"x' OR '1'='1"}, 0, 100},
                      CodeCase{"Empty", {""}, 0, 100},
                      CodeCase{"OnlySpaces", {"   "}, 0, 100},
                      CodeCase{"TenKilobytes", {std::string(10 * 1024, 'A')}, 0, 180},
                      // The field drops bytes that are not text; what is left is no code.
                      CodeCase{"NotUtf8", {"RING\xff\xfeSHOT"}, 0, 100},
                      CodeCase{"ControlCharacters", {"RING\x01SHOT"}, 0, 100}),
    [](const ::testing::TestParamInfo<CodeCase>& info) { return info.param.name; });

TEST_F(GiftCodeSceneTest, ASecondTapBeforeTheAnswerIsNotASecondRedemption)
{
    const int before = PlayerData::instance().GetPlayerGold();
    Find(kDialog + "Input")->GetComponent<engine::InputField>()->SetText("RINGSHOT1000");
    Tap(kDialog + "BtnRedeem");
    Tap(kDialog + "BtnRedeem");
    Step(60 * 3);
    // Had both taps been paid, the difference would be 2000.
    EXPECT_EQ(PlayerData::instance().GetPlayerGold() - before, 1000);
    EXPECT_EQ(AlertText(), "");
}

TEST_F(GiftCodeSceneTest, CheckCodeRefusesBeforeAnyHostCall)
{
    struct Case
    {
        std::string typed;
        std::string code;
        int refusal;
    };
    // Refusal 0 means accepted, and the code comes back without the blanks around it; with any
    // other refusal it is empty. The length limit lies at 64: 64 letters pass and 65 give 180.
    // Blanks alone give 100, while an unfinished UTF-8 sequence or a control byte gives 181.
    for (const Case& c : {Case{" AB-12 ", "AB-12", 0}, Case{"兑换码", "兑换码", 0}, Case{"\t\n", "", 100},
                          Case{std::string(65, 'x'), "", 180}, Case{std::string(64, 'x'), std::string(64, 'x'), 0},
                          Case{"\xc3", "", 181}, Case{"a\x7f", "", 181}})
    {
        // This call bypasses the input field. In the table test the field removes bytes that are
        // not text, so broken UTF-8 ends there as an unknown code with text 100, while here it
        // reaches the check and gives 181.
        const CDKeyPanel::Checked checked = CDKeyPanel::CheckCode(c.typed);
        EXPECT_EQ(checked.code, c.code) << c.typed;
        EXPECT_EQ(checked.refusal, c.refusal) << c.typed;
    }
}
} // namespace
