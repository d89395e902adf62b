/*
 * Checks how a TextTool fits a label to the device language: text looked up by id, font, font
 * size, and which of two language-bound objects is shown. Each test ships or sets up the language
 * first, then configures the tool on an inactive object, and activates it to make the tool do its
 * work. A fake text element keeps the last values it was given, so values left untouched can be
 * told from values that were set.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/scene/Scene.h"
#include "framework/AppConst.h"
#include "framework/TextTool.h"
#include "support/TableFolders.h"

namespace
{
// A text element that records what it is given; fonts exist only for the names it knows.
class FakeText : public engine::Component, public ILocalisedText
{
public:
    std::string GetText() const override { return value; }
    void SetText(const std::string& text) override { value = text; }
    // A refused name leaves the previous font in place, which is how the missing font case can
    // still read "template font".
    bool SetFont(const std::string& resourcePath) override
    {
        if (known.count(resourcePath) == 0)
        {
            return false;
        }
        font = resourcePath;
        return true;
    }
    void SetFontSize(int size) override { fontSize = size; }

    // These starting values play the part of the template: a case that expects one of them back
    // shows that the tool did not overwrite it.
    std::string value = "template text";
    std::string font = "template font";
    int fontSize = 20;
    std::set<std::string> known{"Font/Hei", "Font/Round"};
};

// Id, Chinese font and Chinese size are inputs; the fields from text onwards are what the label
// must end up with.
struct LanguageCase
{
    const char* name;
    DeviceLanguage language;
    const char* id;
    const char* chineseFont;
    int chineseSize;
    const char* text;
    const char* font;
    int size;
    bool chineseShown;
};

class TextToolTest : public ::testing::TestWithParam<LanguageCase>
{
protected:
    // Both tables use the same id, so the text found depends on the language alone. The {0}
    // placeholder must come through unfilled.
    void SetUp() override
    {
        folders.Ship("LanguageConfig_English", R"({"dataMaps":[{"id":"45","value":"Level {0}"}]})");
        folders.Ship("LanguageConfig_ChineseTraditional", R"({"dataMaps":[{"id":"45","value":"第{0}關"}]})");
    }

    TableFolders folders;
};

TEST_P(TextToolTest, AppliesTextFontSizeAndObjectsOfTheLanguage)
{
    const LanguageCase& c = GetParam();
    AppConst::SetLanguage(c.language);
    engine::Scene& scene = engine::Scene::Current();
    engine::SceneObject* chineseOnly = scene.CreateObject("cn");
    engine::SceneObject* englishOnly = scene.CreateObject("en");
    engine::SceneObject* label = scene.CreateObject("label");
    // The tool applies its settings on activation, so the object stays off until all fields are
    // filled in.
    label->SetActive(false);
    FakeText* element = label->AddComponent<FakeText>();
    TextTool* tool = label->AddComponent<TextTool>();
    tool->id = c.id;
    tool->fontname_chinese = c.chineseFont;
    tool->fontsize_chinese = c.chineseSize;
    // Fixed for all cases. The bare name becomes the resource path "Font/Round", and the English
    // case must use it and ignore the Chinese "Hei" and 24.
    tool->fontname_english = "Round";
    tool->fontsize_english = 30;
    tool->obj_chinese = chineseOnly;
    tool->obj_english = englishOnly;
    label->SetActive(true);

    EXPECT_EQ(element->value, c.text);
    EXPECT_EQ(element->font, c.font);
    EXPECT_EQ(element->fontSize, c.size);
    EXPECT_EQ(chineseOnly->ActiveSelf(), c.chineseShown);
    EXPECT_EQ(englishOnly->ActiveSelf(), !c.chineseShown);
}

// Settings are independent of each other: "Song" is unknown, so the font stays, yet size 24 is
// still applied; size 0 keeps the template's 20, yet text and font change.
INSTANTIATE_TEST_SUITE_P(
    Languages, TextToolTest,
    ::testing::Values(LanguageCase{"English", DeviceLanguage::English, "45", "Hei", 24, "Level {0}", "Font/Round", 30, false},
                      LanguageCase{"Traditional", DeviceLanguage::ChineseTraditional, "45", "Hei", 24, "第{0}關", "Font/Hei", 24, true},
                      LanguageCase{"NoIdKeepsText", DeviceLanguage::ChineseTraditional, "", "Hei", 24, "template text", "Font/Hei", 24, true},
                      LanguageCase{"SizeZeroKeepsSize", DeviceLanguage::ChineseTraditional, "45", "Hei", 0, "第{0}關", "Font/Hei", 20, true},
                      LanguageCase{"MissingFontKeepsFont", DeviceLanguage::ChineseTraditional, "45", "Song", 24, "第{0}關", "template font", 24, true},
                      LanguageCase{"NoFontName", DeviceLanguage::ChineseTraditional, "45", "", 24, "第{0}關", "template font", 24, true}),
    [](const auto& info) { return std::string(info.param.name); });

// No text element sits beside the tool and obj_english is left unset. Neither may keep the Chinese
// object from being hidden.
TEST(TextToolWithoutElementTest, StillSwitchesTheLanguageObjects)
{
    TableFolders folders;
    AppConst::SetLanguage(DeviceLanguage::English);
    engine::Scene& scene = engine::Scene::Current();
    engine::SceneObject* chineseOnly = scene.CreateObject("cn");
    engine::SceneObject* holder = scene.CreateObject("holder");
    holder->SetActive(false);
    TextTool* tool = holder->AddComponent<TextTool>();
    tool->id = "45";
    tool->obj_chinese = chineseOnly;
    holder->SetActive(true);
    EXPECT_FALSE(chineseOnly->ActiveSelf());
}
} // namespace
