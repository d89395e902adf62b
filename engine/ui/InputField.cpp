/*
 * Edits one line of text in whichever field holds the focus, a single slot shared by all fields.
 * Typed, assigned and loaded text passes through Filter before it reaches text_, and ShowText then
 * copies the result to the text and placeholder components. Update drives the focused field each
 * frame: it looks for a press elsewhere first, then takes typed text, backspace and enter in that
 * order. An edit ends through DeactivateInputField, which runs onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/render/TextLayout.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine
{
namespace
{
Handle<InputField>& FocusedField()
{
    static Handle<InputField> field;
    return field;
}

} // namespace

InputField* InputField::Focused()
{
    return FocusedField().Get();
}

bool InputField::IsFocused() const
{
    return FocusedField().Get() == this;
}

std::string InputField::Filter(const std::string& typed) const
{
    // The limit covers the text already held plus what is accepted here, counted in characters.
    std::size_t count = TextLayout::DecodeUtf8(text_).size();
    bool hasPoint = text_.find('.') != std::string::npos;
    std::string accepted;
    for (char32_t c : TextLayout::DecodeUtf8(typed))
    {
        if (characterLimit > 0 && static_cast<int>(count) >= characterLimit)
        {
            break;
        }
        // Control characters and the U+FFFD replacement character are dropped for every content
        // type, so a pasted line break cannot enter.
        if (c < 0x20 || c == 0x7F || c == 0xFFFD)
        {
            continue;
        }
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool ok = true;
        switch (contentType)
        {
        case ContentType::Standard: break;
        case ContentType::IntegerNumber:
            ok = digit || (c == '-' && count == 0 && accepted.empty() && text_.empty());
            break;
        case ContentType::DecimalNumber:
            // One point in the whole text and a minus only at the very start: "1.2.3" typed into
            // an empty field gives "1.23".
            ok = digit || (c == '.' && !hasPoint) || (c == '-' && count == 0 && accepted.empty() && text_.empty());
            hasPoint = hasPoint || c == '.';
            break;
        case ContentType::Alphanumeric: ok = digit || letter; break;
        }
        if (ok)
        {
            accepted += TextLayout::EncodeUtf8(std::u32string(1, c));
            ++count;
        }
    }
    return accepted;
}

void InputField::SetText(const std::string& value)
{
    const std::string old = text_;
    // Filter measures against text_; left in place, the old text would use up the limit and block
    // a leading minus.
    text_.clear();
    text_ = Filter(value);
    ShowText();
    if (text_ != old)
    {
        onValueChanged.Invoke(text_);
    }
}

void InputField::Append(const std::string& typed)
{
    const std::string accepted = Filter(typed);
    if (accepted.empty())
    {
        return;
    }
    text_ += accepted;
    ShowText();
    onValueChanged.Invoke(text_);
}

void InputField::Backspace()
{
    if (text_.empty())
    {
        return;
    }
    // Back over continuation bytes to the start of the last character.
    std::size_t end = text_.size() - 1;
    // For "aé" (bytes 61 C3 A9) end steps from 2 to 1, and the erase leaves "a".
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80)
    {
        --end;
    }
    text_.erase(end);
    ShowText();
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField()
{
    if (!IsActiveAndEnabled() || !IsInteractable())
    {
        return;
    }
    InputField* previous = Focused();
    if (previous == this)
    {
        return;
    }
    if (previous != nullptr)
    {
        // The other field's onEndEdit runs before this one takes the focus.
        previous->DeactivateInputField();
    }
    FocusedField() = Handle<InputField>(this);
    ShowText();
}

void InputField::DeactivateInputField()
{
    if (!IsFocused())
    {
        return;
    }
    // Released first, so the caret is gone and handlers of onEndEdit find the field unfocused; a
    // nested call returns early instead of ending the edit twice.
    FocusedField().Reset();
    ShowText();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData& data)
{
    Selectable::OnPointerDown(data);
    pressFrame_ = Clock::FrameCount();
}

void InputField::OnPointerClick(PointerEventData& data)
{
    ActivateInputField();
}

void InputField::Update()
{
    if (!IsFocused())
    {
        return;
    }
    // A press on this field stores the current frame number, so a touch beginning in a frame with
    // a different number landed elsewhere.
    if (Input::AnyTouchBegan() && pressFrame_ != Clock::FrameCount())
    {
        DeactivateInputField();
        return;
    }
    if (!Input::TextTyped().empty())
    {
        Append(Input::TextTyped());
    }
    if (Input::KeyPressed("backspace"))
    {
        Backspace();
    }
    if (Input::KeyPressed("enter"))
    {
        DeactivateInputField();
        return;
    }
    // Repeated even when nothing was typed, because the caret blinks with the clock.
    ShowText();
}

void InputField::OnDisable()
{
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::ShowText()
{
    const bool focused = IsFocused();
    if (Text* shown = textComponent.Get())
    {
        // Typed markup must appear as plain characters.
        shown->richText = false;
        const bool caret = focused && std::fmod(Clock::RealTime(), 1.0) < 0.5;
        shown->SetText(caret ? text_ + "|" : text_);
    }
    if (Graphic* hint = placeholder.Get())
    {
        hint->SetEnabled(text_.empty() && !focused);
    }
}

void InputField::Deserialize(const nlohmann::json& fields)
{
    if (auto it = fields.find("text"); it != fields.end() && it->is_string())
    {
        // Bypasses SetText, so loading does not run onValueChanged.
        text_ = Filter(it->get<std::string>());
    }
    ShowText();
}

void InputField::Serialize(nlohmann::json& fields) const
{
    fields["text"] = text_;
}

} // namespace engine
