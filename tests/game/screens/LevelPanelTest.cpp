/*
 * Checks the level list: which buttons are open, what a refused tap says, how stars are shown and
 * where paging ends. Each test starts from home, writes the results it needs into the shared save,
 * opens the list and then works on its buttons and pager. Results go in before the list opens, so
 * the buttons are set up from them. A page has to come to rest before a tap on it counts, which is
 * why GoToPage steps time forward.
 */
#include "scene/ScreensSceneFixture.h"

#include "data/ConfigControl.h"
#include "data/ConstellationConfig.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/LocalisedText.h"
#include "screens/LevelDrag.h"
#include "screens/LevelItem.h"
#include "screens/LevelPanel.h"
#include "screens/StarItem.h"

namespace
{
const std::string kHome = "PanelParent/HomePanel";
const std::string kList = "PanelParent/LevelPanel";

class LevelPanelTest : public ScreensSceneFixture
{
protected:
    void SetUp() override
    {
        ScreensSceneFixture::SetUp();
        ReachHome();
    }

    // Gives null when the list is not open after these steps, so callers assert on the result
    // before they use it.
    LevelPanel* OpenList()
    {
        Tap(kHome + "/Buttons/BtnLevels");
        Step(30);
        return UIPanelManager::instance().GetPanel<LevelPanel>(PanelName::LevelPanel);
    }

    // The shown button of a level on a page.
    static LevelItem* Button(int page, int levelIdx)
    {
        engine::SceneObject* list = Find(kList);
        if (list == nullptr)
        {
            return nullptr;
        }
        // Finds the group by page number, then the item by level position. Both must be active in
        // the hierarchy, which keeps out objects that match by number but are not on show; null
        // means no such button is shown.
        for (LevelGroupItem* group : list->GetComponentsInChildren<LevelGroupItem>())
        {
            if (group->GroupIdx() != page || !group->GetObject()->ActiveInHierarchy())
            {
                continue;
            }
            for (const auto& handle : group->alllevelitem)
            {
                LevelItem* item = handle.Get();
                if (item != nullptr && item->levelIdx == levelIdx && item->GetObject()->ActiveInHierarchy())
                {
                    return item;
                }
            }
        }
        return nullptr;
    }

    // Gives the last non-empty text under the alert, or an empty string when the alert is not
    // open, which is what the cases that start a level compare with.
    static std::string AlertText()
    {
        engine::SceneObject* alert = Find("PanelParent/Alert");
        if (alert == nullptr || !PanelOpen(PanelName::Alert))
        {
            return "";
        }
        std::string shown;
        for (engine::Text* text : alert->GetComponentsInChildren<engine::Text>(true))
        {
            if (!text->GetText().empty())
            {
                shown = text->GetText();
            }
        }
        return shown;
    }

    // The steps let the glide end; a tap before that is not taken, as the glide test below shows.
    static void GoToPage(LevelPanel& list, int page)
    {
        list.leveldarg.Get()->SetPage(page);
        Step(30);
    }

    // Wins positions 0 to count - 1, with three stars at the default score. An index without a
    // constellation writes nothing, so a test on page 0 can still name the page before it.
    static void Clear(int conIdx, int count, int score = 100000)
    {
        const ConstellationValue* con = ConfigControl::instance().ConstellationConf().GetValueByIdx(conIdx);
        for (int idx = 0; con != nullptr && idx < count; ++idx)
        {
            PlayerData::instance().SetFinishedLevel(con->id, idx, 1000, score, 1);
        }
    }
};

struct ChooseCase
{
    const char* name;
    int page;
    int clearedBefore;  // levels of the constellation before the page won with three stars
    int clearedHere;    // levels of the page's constellation won
    int tapped;         // 0-based level position
    bool plays;
    const char* alert;  // the toast, when there is one
};

class LevelChooseTest : public LevelPanelTest, public ::testing::WithParamInterface<ChooseCase>
{
};

// After 3 wins positions 0 to 2 are done and position 3 is open. Tapping position 4 is refused
// with "level 4", the 1-based number of the position before it. With all 15 won, both the first
// and the last level can be replayed. The locked page has 4 x 3 = 12 of its 15 stars.
TEST_P(LevelChooseTest, ATapPlaysAnOpenLevelAndSaysWhyAClosedOneIsClosed)
{
    const ChooseCase c = GetParam();
    Clear(c.page - 1, c.clearedBefore);
    Clear(c.page, c.clearedHere);
    LevelPanel* list = OpenList();
    ASSERT_NE(list, nullptr);
    GoToPage(*list, c.page);
    LevelItem* button = Button(c.page, c.tapped);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text_levelidx.Get()->GetText(), std::to_string(c.tapped + 1));

    TapObject(*button->GetObject());
    EXPECT_EQ(AlertText(), c.alert);
    Step(150);

    EXPECT_EQ(PanelOpen(PanelName::NewGamePanel), c.plays);
    EXPECT_EQ(PanelOpen(PanelName::LevelPanel), !c.plays);
    if (c.plays)
    {
        const ConstellationValue* con = ConfigControl::instance().ConstellationConf().GetValueByIdx(c.page);
        EXPECT_EQ(PlayerData::instance().GetLastConstellationidx(), c.page);
        EXPECT_EQ(PlayerData::instance().last_levelidx, c.tapped);
        // The save keeps the tapped position, while the game is given the level id that the
        // constellation lists at that position.
        EXPECT_EQ(NewGamePanel::CurBigLevel, con->LevelIDs()[static_cast<std::size_t>(c.tapped)]);
    }
}

// Constellation 2 of the shipped tables asks for 15 stars of constellation 1; each has 15 levels.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelChooseTest,
    ::testing::Values(ChooseCase{"FirstLevelOfAFreshSave", 0, 0, 0, 0, true, ""},
                      ChooseCase{"SecondLevelOfAFreshSave", 0, 0, 0, 1, false, "Clear level 1 first!"},
                      ChooseCase{"TheFrontierIsOpen", 0, 0, 3, 3, true, ""},
                      ChooseCase{"OnePastTheFrontier", 0, 0, 3, 4, false, "Clear level 4 first!"},
                      ChooseCase{"AllClearedTheLastReplays", 0, 0, 15, 14, true, ""},
                      ChooseCase{"AllClearedTheFirstReplays", 0, 0, 15, 0, true, ""},
                      ChooseCase{"LockedConstellation", 1, 4, 0, 0, false, "Collect 15 stars in Aries to unlock!"},
                      ChooseCase{"OpenedConstellation", 1, 5, 0, 0, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Three stars plus one make the 4 in the header, and 15 levels of three stars make the 45. Two
// wins leave position 2 open without stars and position 3 locked.
TEST_F(LevelPanelTest, ButtonsShowTheirStarsAndLockStateAndTheHeaderTheConstellationTotal)
{
    // Level 1 with three stars, level 2 won with a score of nothing (one star at least for a pass).
    Clear(0, 1);
    PlayerData::instance().SetFinishedLevel(ConfigControl::instance().ConstellationConf().GetValueByIdx(0)->id, 1,
                                            1000, 0, 1);
    LevelPanel* list = OpenList();
    ASSERT_NE(list, nullptr);
    auto litStars = [](LevelItem* item) {
        int lit = 0;
        for (const engine::ObjectRef& star : item->staritem.Get()->img_star)
        {
            lit += star.Get()->ActiveSelf() ? 1 : 0;
        }
        return lit;
    };
    struct Expect
    {
        int idx;
        bool unlocked;
        int stars;
    };
    for (const Expect& e : {Expect{0, true, 3}, Expect{1, true, 1}, Expect{2, true, 0}, Expect{3, false, 0}})
    {
        SCOPED_TRACE(e.idx);
        LevelItem* button = Button(0, e.idx);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isunlock, e.unlocked);
        EXPECT_EQ(litStars(button), e.stars);
    }
    EXPECT_EQ(list->text_starNum.Get()->GetText(), "4/45");
    EXPECT_EQ(list->text_Constellation_Name.Get()->GetText(), "Aries");
}

// On a fresh save this first level starts when tapped at rest. The handler is called directly, so
// the test takes no step between the new page target and the tap; the long wait then shows that no
// level began.
TEST_F(LevelPanelTest, ATapWhileThePagesGlideIsNotTaken)
{
    LevelPanel* list = OpenList();
    ASSERT_NE(list, nullptr);
    LevelItem* first = Button(0, 0);
    ASSERT_NE(first, nullptr);
    // The pager aims at the locked second constellation while the first page is still on screen.
    list->leveldarg.Get()->SetPage(1);
    first->OnClickedLevel();
    Step(150);
    EXPECT_FALSE(PanelOpen(PanelName::NewGamePanel));
    EXPECT_TRUE(PanelOpen(PanelName::LevelPanel));
}

TEST_F(LevelPanelTest, ArrowsStopAtTheEndsAndReturnGoesHome)
{
    LevelPanel* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->btn_left.Get()->interactable);
    Tap(kList + "/Left");
    Step(30);
    EXPECT_EQ(list->leveldarg.Get()->GetCurPage(), 0);
    const int last = ConfigControl::instance().ConstellationConf().GetCount() - 1;
    // Reaching the end takes last presses from page 0; the two extra ones push against the final
    // page and must change nothing.
    for (int i = 0; i < last + 2; ++i)
    {
        Tap(kList + "/Right");
        Step(30);
    }
    EXPECT_EQ(list->leveldarg.Get()->GetCurPage(), last);
    EXPECT_FALSE(list->btn_right.Get()->interactable);
    EXPECT_TRUE(list->btn_left.Get()->interactable);
    EXPECT_EQ(list->leveldarg.Get()->content.Get()->AnchoredPosition().x, last * list->leveldarg.Get()->onepage)
        << "the strip rests on the last page";

    Tap(kList + "/Return");
    Step(5);
    EXPECT_TRUE(PanelOpen(PanelName::HomePanel));
    EXPECT_FALSE(PanelOpen(PanelName::LevelPanel));
}
} // namespace
