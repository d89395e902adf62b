/*
 * Runs the home screen inside the screens scene and checks where its buttons and the back key
 * lead. SetUp brings the scene to home and keeps the panel pointer; the tests then prepare the
 * save or the tables, tap objects by path, step time forward and compare which panels are open.
 * The save and the tables are shared singletons that the screens read too, so a test changes them
 * before the tap that depends on them.
 */
#include "scene/ScreensSceneFixture.h"

#include "data/ConfigControl.h"
#include "data/ConstellationConfig.h"
#include "engine/ui/Text.h"
#include "screens/HomePanel.h"

#include <algorithm>

namespace
{
const std::string kHome = "PanelParent/HomePanel";

class HomePanelTest : public ScreensSceneFixture
{
protected:
    void SetUp() override
    {
        ScreensSceneFixture::SetUp();
        ReachHome();
        home = UIPanelManager::instance().GetPanel<HomePanel>(PanelName::HomePanel);
        ASSERT_NE(home, nullptr);
    }

    // The injected key is handled as the scene runs, so the two steps let home react before the
    // caller looks at the host.
    static void PressBack()
    {
        engine::InputEvent key;
        key.type = engine::InputEvent::Type::Key;
        key.key = "escape";
        engine::Input::Inject(key);
        Step(2);
    }

    HomePanel* home = nullptr;
};

struct PlayCase
{
    const char* name;
    int constellationIdx;   // the stored current constellation
    int levelsBefore;       // levels of the constellation before it won with three stars
    bool rowMissing;        // the big level's row was taken out of the table
    bool entersLevel;
    bool alert;
};

class HomePlayTest : public HomePanelTest, public ::testing::WithParamInterface<PlayCase>
{
};

TEST_P(HomePlayTest, PlayEntersTheLevelOnlyWhenItsConstellationIsOpenAndTheLevelExists)
{
    const PlayCase c = GetParam();
    PlayerData& save = PlayerData::instance();
    ConfigControl& config = ConfigControl::instance();
    // For the first constellation this asks for index -1; the null test in the loop covers there
    // being no such row.
    const ConstellationValue* previous = config.ConstellationConf().GetValueByIdx(c.constellationIdx - 1);
    for (int idx = 0; previous != nullptr && idx < c.levelsBefore; ++idx)
    {
        // At three stars a level, 4 levels give 12 of the 15 stars needed and 5 levels give
        // exactly 15.
        save.SetFinishedLevel(previous->id, idx, 1000, 100000, 1);
    }
    save.SetLastConstellation(c.constellationIdx);
    const ConstellationValue* con = config.ConstellationConf().GetValueByIdx(c.constellationIdx);
    ASSERT_NE(con, nullptr);
    if (c.rowMissing)
    {
        // Taken by reference so that the row leaves the shared table itself. The constellation
        // still lists the level id, so it counts as open but has no level to load: home stays and
        // no alert comes.
        auto& rows = config.NewLevelConf().dataMaps;
        std::erase_if(rows, [&](const NewLevelValue& row) { return row.id == con->LevelIDs().front(); });
    }

    Tap(kHome + "/BtnPlay");
    Step(150);

    EXPECT_EQ(PanelOpen(PanelName::NewGamePanel), c.entersLevel);
    EXPECT_EQ(PanelOpen(PanelName::HomePanel), !c.entersLevel);
    EXPECT_EQ(PanelOpen(PanelName::Alert), c.alert);
    EXPECT_EQ(home->curtype, c.entersLevel ? PanelType::GameModel : PanelType::Home);
}

// Constellation 2 of the shipped tables asks for 15 stars of constellation 1.
INSTANTIATE_TEST_SUITE_P(Cases, HomePlayTest,
                         ::testing::Values(PlayCase{"FirstConstellation", 0, 0, false, true, false},
                                           PlayCase{"SecondWithoutStars", 1, 0, false, false, true},
                                           PlayCase{"SecondThreeStarsShort", 1, 4, false, false, true},
                                           PlayCase{"SecondOpen", 1, 5, false, true, false},
                                           PlayCase{"LevelRowMissing", 0, 0, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomePanelTest, LevelsHandsOverToTheLevelListAndHomeStaysWhenTheListDoesNotOpen)
{
    Tap(kHome + "/Buttons/BtnLevels");
    Step(30);
    // Whether or not the level list ships, the player is never left without a screen.
    const bool listOpen = PanelOpen(PanelName::LevelPanel);
    EXPECT_EQ(PanelOpen(PanelName::HomePanel), !listOpen);
    EXPECT_EQ(home->GetObject()->ActiveSelf(), !listOpen);
}

// No stars have been won, so the tap is refused. The search includes inactive texts and one must
// match the whole sentence, which names constellation 0, where the stars are missing, and not the
// selected one.
TEST_F(HomePanelTest, TheLockedAlertNamesThePreviousConstellationAndTheStarsNeeded)
{
    PlayerData::instance().SetLastConstellation(1);
    Tap(kHome + "/BtnPlay");
    engine::SceneObject* alert = Find("PanelParent/Alert");
    ASSERT_NE(alert, nullptr);
    bool found = false;
    for (engine::Text* text : alert->GetComponentsInChildren<engine::Text>(true))
    {
        found = found || text->GetText() == "Collect 15 stars in Aries to unlock!";
    }
    EXPECT_TRUE(found) << "no toast with the constellation and the stars";
}

// The exit count adds up over the test: still 1 after the second press means the key was ignored,
// and 2 after the third means it works again once the panel was reopened.
TEST_F(HomePanelTest, TheBackKeyAsksTheHostToLeaveOnlyFromTheIdleTitleView)
{
    PressBack();
    EXPECT_EQ(host->CountOf("exit"), 1u);

    home->PlayAnimator(PanelType::GameModel);
    PressBack();
    EXPECT_EQ(host->CountOf("exit"), 1u);

    // Back from the level list comes without arguments; the title view is idle again all the same.
    UIPanelManager::instance().OpenPanel(PanelName::HomePanel, {});
    EXPECT_EQ(home->curtype, PanelType::Home);
    PressBack();
    EXPECT_EQ(host->CountOf("exit"), 2u);
}

// Works from whichever sign-in state the save starts in. When an award is due it is collected and
// the event raised by hand, after which Ready and Tip must be off and Done on.
TEST_F(HomePanelTest, TheBadgesFollowTheirEventsWhileHomeIsShown)
{
    const std::string sign = kHome + "/Buttons/BtnSign";
    PlayerData& save = PlayerData::instance();
    EXPECT_EQ(Shown(sign + "/Ready"), save.CanGetSign());
    EXPECT_EQ(Shown(sign + "/Done"), !save.CanGetSign());
    if (save.CanGetSign())
    {
        save.ReceiveAward();
        PlayerData::eventUpdateSign.Raise();
        EXPECT_FALSE(Shown(sign + "/Ready"));
        EXPECT_FALSE(Shown(sign + "/Tip"));
        EXPECT_TRUE(Shown(sign + "/Done"));
    }
    EXPECT_FALSE(Shown(kHome + "/BtnMore")) << "the more-games button belongs to one host channel";
}
} // namespace
