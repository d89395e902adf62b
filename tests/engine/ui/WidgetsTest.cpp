/*
 * Drives the widgets with injected input over whole frames, then checks the state and the
 * callbacks that result. The tests build their elements under the fixture's 576 x 1024 canvas, so
 * rects and tap positions share one unit and can be compared directly. Input takes effect when a
 * frame runs: the fixture's touch helpers step by themselves, while text and key events injected
 * here need their own Step(). Listeners write into locals of the test, which shows what was
 * reported and in what order. The content type test needs no frames and appends its text straight
 * to the field.
 */
#include "UIFixture.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Templates.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace engine;

namespace
{
class WidgetsTest : public UIFixture
{
};

// A screen component whose handlers templates name.
class ClickTarget : public Component
{
public:
    void OnClickedPlay() { ++plays; }
    void SetPage(int page) { lastPage = page; }
    int plays = 0;
    // Starts at -1 so that a call with page 0 would still show.
    int lastPage = -1;
};

// The strings are what a template's "method" entries are looked up by, so they must match the JSON
// exactly, whatever the C++ methods are called. It has to run before the template that names
// ClickTarget is instantiated.
void RegisterClickTarget()
{
    TypeRegistry::Register<ClickTarget>("ClickTarget")
        .Method("OnClickedPlay", &ClickTarget::OnClickedPlay)
        .Method("SetPage", &ClickTarget::SetPage);
}
} // namespace

TEST_F(WidgetsTest, ButtonHandlersNamedInATemplateAreCalledByName)
{
    RegisterClickTarget();
    const nlohmann::json document = nlohmann::json::parse(R"({
        "name": "Screen",
        "components": [ { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
                        { "type": "ClickTarget" } ],
        "children": [
          { "name": "Play",
            "components": [ { "type": "RectTransform", "fields": { "anchoredPosition": [0, 0], "sizeDelta": [200, 100] } },
                            { "type": "Image" },
                            { "type": "Button", "fields": { "onClick": [
                                { "target": "#ClickTarget", "method": "OnClickedPlay" },
                                { "target": "", "method": "SetPage", "arg": 3 },
                                { "target": "", "method": "NoSuchMethod" } ] } } ] } ] })");
    SceneObject* screen = Templates::InstantiateJson(document, canvasObject, "test screen");
    ASSERT_NE(screen, nullptr);
    auto* target = screen->GetComponent<ClickTarget>();
    // Capturing starts after the template is built, so the message looked for below comes from the
    // click and not from loading.
    LogCapture log;
    // The screen stretches over the canvas and Play sits in its middle, 200 x 100, so the centre
    // of the 576 x 1024 screen hits it.
    Tap({288, 512});
    EXPECT_EQ(target->plays, 1);
    EXPECT_EQ(target->lastPage, 3) << "the fixed argument; the path \"\" is the template root";
    EXPECT_TRUE(log.Contains("NoSuchMethod")) << "an unknown handler logs and the others still run";

    // A clone's handlers point at the clone's own components.
    SceneObject* copy = Templates::Clone(*screen, canvasObject);
    // Both screens cover the same spot; with the original off, the tap can only land on the copy.
    // The original already counted one click, so its plays must stay at 1 while the copy reaches 1
    // by itself.
    screen->SetActive(false);
    Tap({288, 512});
    EXPECT_EQ(copy->GetComponent<ClickTarget>()->plays, 1);
    EXPECT_EQ(target->plays, 1);
}

TEST_F(WidgetsTest, TogglesInAGroupKeepOneOn)
{
    SceneObject* groupObject = Element("Group", 0, 0, 576, 100);
    auto* group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i)
    {
        // The toggles span x 0 to 150, 200 to 350 and 400 to 550, so a tap at 450 hits the third.
        // Element takes canvas points for children too and subtracts the parent's origin, which is
        // why the check below repeats its toggle's x.
        SceneObject* object = Element("Toggle" + std::to_string(i), 200.0f * i, 0, 150, 100, groupObject);
        AddImage(object);
        SceneObject* check = Element("Check", 200.0f * i, 0, 40, 40, object);
        auto* mark = AddImage(check);
        auto* toggle = object->AddComponent<Toggle>();
        toggle->graphic = Handle<Graphic>(mark);
        toggle->group = Handle<ToggleGroup>(group);
        toggle->SetIsOn(i == 0, false);
        // Added after the starting state is set, so the setup leaves nothing in changes.
        toggle->onValueChanged.AddListener([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(toggle);
    }
    // Registration happens when enabled; the group is complete now.
    for (Toggle* toggle : toggles)
    {
        group->Register(*toggle);
    }

    Tap({450, 50});
    // The order matters as well: the toggle that goes off reports before the one that comes on.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));
    EXPECT_EQ(group->ActiveToggle(), toggles[2]);
    EXPECT_TRUE(toggles[2]->graphic->Enabled());
    EXPECT_FALSE(toggles[0]->graphic->Enabled()) << "the mark follows the state";

    Tap({450, 50});
    EXPECT_TRUE(toggles[2]->IsOn()) << "a group without switching off keeps its toggle on";
    group->allowSwitchOff = true;
    Tap({450, 50});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetsTest, SliderFollowsThePointerAlongItsTrack)
{
    SceneObject* track = Element("Slider", 100, 500, 400, 40);
    AddImage(track);
    SceneObject* fillArea = Element("FillArea", 100, 500, 400, 40, track);
    // Built without Element, which would pin the rect to a corner with a fixed size. With a zero
    // size delta the width comes from the anchors alone, so the sizes checked below show what the
    // slider did.
    SceneObject* fill = Scene::Current().CreateObject("Fill", fillArea);
    auto* fillRect = fill->AddComponent<RectTransform>();
    fillRect->SetSizeDelta({0, 0});
    auto* slider = track->AddComponent<Slider>();
    slider->fillRect = Handle<RectTransform>(fillRect);
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    std::vector<float> values;
    slider->onValueChanged.AddListener([&values](float v) { values.push_back(v); });

    Down({200, 520}); // a quarter along
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f) << "2.5 rounded to a whole number";
    // The track runs from x 100 to 500: 400 is (400 - 100) / 400 = 0.75 of it, so 7.5 becomes 8.
    // At 700 the share would be 1.5, which is held at the maximum of 10, and lifting there adds no
    // further report.
    MoveTo({400, 520});
    MoveTo({700, 520}); // past the end
    Up({700, 520});
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
    EXPECT_EQ(values, (std::vector<float>{3.0f, 8.0f, 10.0f}));
    EXPECT_NEAR(fillRect->Size().x, 400.0f, 1e-3f) << "the fill spans the whole track";

    // Half the range gives half of the 400 wide track, while the listener hears nothing.
    slider->SetValueWithoutNotify(5.0f);
    EXPECT_EQ(values.size(), 3u);
    EXPECT_NEAR(fillRect->Size().x, 200.0f, 1e-3f);
}

TEST_F(WidgetsTest, InputFieldTakesTypedTextInAnyScript)
{
    SceneObject* field = Element("Field", 100, 300, 376, 60);
    AddImage(field);
    SceneObject* label = Element("Text", 100, 300, 376, 60, field);
    auto* text = label->AddComponent<Text>();
    auto* input = field->AddComponent<InputField>();
    input->textComponent = Handle<Text>(text);
    input->characterLimit = 6;
    std::string ended;
    input->onEndEdit.AddListener([&ended](const std::string& value) { ended = value; });

    InputEvent typed;
    typed.type = InputEvent::Type::Text;
    typed.text = "ab";
    Input::Inject(typed);
    // An injected event waits for the next frame, so each one is followed by a step before the
    // text is read.
    Step();
    EXPECT_EQ(input->GetText(), "") << "nothing goes in before the field is focused";

    Tap({200, 320});
    ASSERT_TRUE(input->IsFocused());
    typed.text = "兑换码";
    Input::Inject(typed);
    Step();
    // Three of the six places are taken, so "AB1" fits and the "2" is dropped.
    typed.text = "AB12";
    Input::Inject(typed);
    Step();
    EXPECT_EQ(input->GetText(), "兑换码AB1") << "six characters, not six bytes";

    InputEvent key;
    key.type = InputEvent::Type::Key;
    key.key = "backspace";
    Input::Inject(key);
    Step();
    Input::Inject(key);
    Step();
    // The two presses took the "1" and then the "B".
    EXPECT_EQ(input->GetText(), "兑换码A");
    Input::Inject(key);
    Step();
    EXPECT_EQ(input->GetText(), "兑换码") << "a Chinese character goes in one press";

    Tap({300, 800}); // elsewhere
    EXPECT_FALSE(input->IsFocused());
    EXPECT_EQ(ended, "兑换码");
    EXPECT_EQ(text->text, "兑换码") << "no caret once the edit ended";
}

TEST_F(WidgetsTest, InputFieldContentTypesFilterWhatIsTyped)
{
    struct Case
    {
        InputField::ContentType type;
        const char* typed;
        const char* kept;
    };
    // A minus sign survives at the front of an integer, a decimal keeps its first point only, and
    // alphanumeric drops the Chinese character along with the dash and the space.
    const Case cases[] = {
        {InputField::ContentType::Standard, "a b-1.5", "a b-1.5"},
        {InputField::ContentType::IntegerNumber, "-12a3.4", "-1234"},
        {InputField::ContentType::DecimalNumber, "1.2.3x", "1.23"},
        {InputField::ContentType::Alphanumeric, "AB-12 兑c", "AB12c"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // A new field for each case, so no text carries over from the one before.
        auto* input = Element("Field", 0, 0, 100, 40)->AddComponent<InputField>();
        input->contentType = c.type;
        input->Append(c.typed);
        EXPECT_EQ(input->GetText(), c.kept);
    }
}
