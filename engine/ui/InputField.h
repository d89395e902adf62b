#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <string>

namespace engine
{

class Text;

// A one-line text entry. A click focuses it; typed text (any script: the platform's text input,
// Chinese input methods included) goes in at the end, backspace takes the last character off, enter
// or a press elsewhere ends the edit. textComponent shows the text with a blinking caret while
// focused; placeholder shows while the text is empty and the field is not focused.
//
// In a template: { "type": "InputField", "fields": { "textComponent": "Text#Text",
//   "placeholder": "Placeholder#Text", "characterLimit": 16, "contentType": "Alphanumeric",
//   "onEndEdit": [ ... ] } }
class InputField : public Selectable, public IPointerClickHandler
{
public:
    enum class ContentType
    {
        Standard,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
    };

    Handle<Text> textComponent;
    Handle<Graphic> placeholder;
    // Characters (not bytes); 0: no limit.
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;

    const std::string& GetText() const { return text_; }
    // Filtered and limited like typed text; onValueChanged runs when it changes.
    void SetText(const std::string& value);
    bool IsFocused() const;
    void ActivateInputField();
    // Ends the edit (onEndEdit) when focused.
    void DeactivateInputField();
    // Takes typed text as if it came from the keyboard (also used by the frame step).
    void Append(const std::string& typed);
    void Backspace();

    // The field being edited now, if any.
    static InputField* Focused();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void Update() override;
    void OnDisable() override;
    void Deserialize(const nlohmann::json& fields) override;
    void Serialize(nlohmann::json& fields) const override;

private:
    std::string Filter(const std::string& typed) const;
    void ShowText();

    std::string text_;
    std::uint64_t pressFrame_ = 0;
};

} // namespace engine
