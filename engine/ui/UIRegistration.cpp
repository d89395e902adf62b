/*
 * Describes the fields and methods of the interface components to the TypeRegistry, so that JSON
 * can fill them and event handlers can call them by name. RegisterUITypes does this type by type,
 * and three helpers serve members that need more than a plain member pointer: enumerations stored
 * by name, vectors behind a getter and setter, and events stored as handler lists. A helper gives
 * the builder a reader, which returns false for a bad value, and a writer, which returns JSON. The
 * name arrays are tied to their enumerations by position alone, so their order is part of the data
 * format.
 */
#include "engine/ui/UIRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridRecycler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayout.h"

#include <nlohmann/json.hpp>

#include <array>

namespace engine
{
namespace
{
// An enumeration field written as its name ("Sliced") or its number.
template <typename T, typename E, std::size_t N>
void EnumField(TypeBuilder<T>& builder, const std::string& name, E T::*member, const std::array<const char*, N>& names)
{
    // The reader and writer capture the names and the member pointer by value because the builder
    // may keep them after this function has returned; a reference to a parameter would dangle by
    // then.
    builder.Field(
        name, FieldKind::String,
        [member, names, name](T& target, const nlohmann::json& value, const ReferenceContext&) {
            if (value.is_string())
            {
                const std::string text = value.get<std::string>();
                for (std::size_t i = 0; i < N; ++i)
                {
                    // The match is exact, including case, and the position found becomes the
                    // enumerator's value: "Filled" in kImageTypes is at index 2, so 2 is stored.
                    // The array must therefore list the enumerators in order, starting from zero
                    // and without gaps.
                    if (text == names[i])
                    {
                        target.*member = static_cast<E>(i);
                        return true;
                    }
                }
            }
            else if (value.is_number_integer() && value.get<long long>() >= 0 &&
                     value.get<long long>() < static_cast<long long>(N))
            {
                // The range was checked as long long before this narrowing to int. With three
                // names, 0 to 2 are accepted, while 3 and -1 fall through to the warning.
                target.*member = static_cast<E>(value.get<int>());
                return true;
            }
            // Reached for an unknown name, a number out of range or another JSON type. The member
            // keeps its earlier value, and the warning lists the choices, as in "one of Simple
            // Sliced Filled".
            std::string expected = "one of";
            for (const char* option : names)
            {
                expected += std::string(" ") + option;
            }
            detail::WarnField(name, expected, value);
            return false;
        },
        [member, names](const T& target, const ReferenceContext&) {
            // A value without a name is written as its number. A negative one turns into a huge
            // unsigned index, fails the range test and is converted back to int for the output.
            const auto index = static_cast<std::size_t>(target.*member);
            return index < N ? nlohmann::json(names[index]) : nlohmann::json(static_cast<int>(index));
        });
}

// A vec2 read and written through the type's accessors.
template <typename T>
void Vec2Field(TypeBuilder<T>& builder, const std::string& name, glm::vec2 (T::*get)() const, void (T::*set)(glm::vec2))
{
    builder.Field(
        name, FieldKind::Vec2,
        [get, set, name](T& target, const nlohmann::json& value, const ReferenceContext& context) {
            // Starts from the current value and calls the setter after a successful read, so a bad
            // value changes nothing and whatever the setter does besides storing still happens.
            // The members cannot be bound directly because access goes through functions.
            glm::vec2 v = (target.*get)();
            if (!detail::FieldTraits<glm::vec2>::Read(value, v, context))
            {
                detail::WarnField(name, "[x, y]", value);
                return false;
            }
            (target.*set)(v);
            return true;
        },
        [get](const T& target, const ReferenceContext& context) {
            return detail::FieldTraits<glm::vec2>::Write((target.*get)(), context);
        });
}

// Registers an event as the list of handlers named in the template. Args is deduced from the
// member pointer, so one helper serves events with different arguments. Listeners added in code
// are neither read nor written here. When the list has a bad entry the reader returns false,
// though the good entries have already been stored.
template <typename T, typename... Args>
void EventField(TypeBuilder<T>& builder, const std::string& name, UIEvent<Args...> T::*member)
{
    builder.Field(
        name, FieldKind::List,
        [member](T& target, const nlohmann::json& value, const ReferenceContext& context) {
            return detail::ReadPersistentCalls(value, (target.*member).PersistentCalls(), context);
        },
        [member](const T& target, const ReferenceContext& context) {
            return detail::WritePersistentCalls((target.*member).PersistentCalls(), context);
        });
}

// Index equals enumerator value in this array and the ones below. Inserting or reordering a name
// changes what existing numbers mean and which enumerator a name selects, so change the array and
// its enumeration together.
constexpr std::array<const char*, 3> kImageTypes = {"Simple", "Sliced", "Filled"};
constexpr std::array<const char*, 4> kFillMethods = {"None", "Horizontal", "Vertical", "Radial360"};
// Rows run from top to bottom with three columns each, so an index is row * 3 + column:
// "MiddleRight" is 1 * 3 + 2 = 5.
constexpr std::array<const char*, 9> kTextAnchors = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                     "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                     "LowerLeft",  "LowerCenter",  "LowerRight"};
constexpr std::array<const char*, 4> kSliderDirections = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
constexpr std::array<const char*, 4> kContentTypes = {"Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric"};
constexpr std::array<const char*, 3> kMovementTypes = {"Unrestricted", "Elastic", "Clamped"};
} // namespace

// Graphic and Selectable are registered ahead of the types that name them as Base. Keep that order
// when adding a type, and give a new derived type its Base call so that it is tied to the shared
// fields.
void RegisterUITypes()
{
    {
        // The builder is held in a variable because Vec2Field takes it by non-const reference,
        // which a temporary cannot bind to. The same holds below wherever EnumField or EventField
        // is used; types with plain members are simply chained.
        auto rect = TypeRegistry::Register<RectTransform>("RectTransform");
        Vec2Field(rect, "anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin);
        Vec2Field(rect, "anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax);
        Vec2Field(rect, "pivot", &RectTransform::Pivot, &RectTransform::SetPivot);
        Vec2Field(rect, "anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
        Vec2Field(rect, "sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
    }
    // UISystem uses sortingOrder of a root canvas whether or not overrideSorting is set; for a
    // nested canvas the order counts only when overrideSorting is on.
    TypeRegistry::Register<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("worldCamera", &Canvas::worldCamera);
    // Alpha is exposed twice: as a field for templates and as SetAlpha for event handlers, which
    // can reach registered methods but not fields.
    TypeRegistry::Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Method("SetAlpha", &CanvasGroup::SetAlpha);
    // No field is registered: UISystem takes the clip area from the RectTransform on the same
    // object, and the mask just has to be present and enabled.
    TypeRegistry::Register<RectMask>("RectMask");
    TypeRegistry::Register<VerticalLayout>("VerticalLayout")
        .Field("spacing", &VerticalLayout::spacing)
        .Field("paddingTop", &VerticalLayout::paddingTop)
        .Field("paddingBottom", &VerticalLayout::paddingBottom)
        .Field("fitHeight", &VerticalLayout::fitHeight)
        .Method("Arrange", &VerticalLayout::Arrange);

    TypeRegistry::Register<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Method("SetAlpha", &Graphic::SetAlpha);
    {
        // The sprite goes through SetSprite and SpriteName instead of a member, so it needs its
        // own reader and writer.
        auto image = TypeRegistry::Register<Image>("Image").Base<Graphic>();
        image.Field(
            "sprite", FieldKind::String,
            [](Image& target, const nlohmann::json& value, const ReferenceContext&) {
                // Null is accepted beside a string and means no sprite name: it is passed on as an
                // empty string. Other JSON types are refused before the image is touched.
                if (!value.is_string() && !value.is_null())
                {
                    detail::WarnField("sprite", "a sprite name", value);
                    return false;
                }
                target.SetSprite(value.is_string() ? value.get<std::string>() : std::string());
                return true;
            },
            [](const Image& target, const ReferenceContext&) { return nlohmann::json(target.SpriteName()); });
        EnumField(image, "type", &Image::type, kImageTypes);
        EnumField(image, "fillMethod", &Image::fillMethod, kFillMethods);
        // SetSprite is overloaded, so its bare address would be ambiguous as a template argument
        // to deduce from; the cast picks the version that takes a string, which is also the one a
        // handler's text argument suits.
        image.Field("fillAmount", &Image::fillAmount)
            .Field("fillOrigin", &Image::fillOrigin)
            .Field("fillClockwise", &Image::fillClockwise)
            .Field("fillCenter", &Image::fillCenter)
            .Field("preserveAspect", &Image::preserveAspect)
            .Field("borderScale", &Image::borderScale)
            .Method("SetFillAmount", &Image::SetFillAmount)
            .Method("SetNativeSize", &Image::SetNativeSize)
            .Method("SetSprite", static_cast<void (Image::*)(const std::string&)>(&Image::SetSprite));
    }
    {
        auto text = TypeRegistry::Register<Text>("Text").Base<Graphic>();
        text.Field("text", &Text::text).Field("fontSize", &Text::fontSize);
        // The chain is broken here because EnumField is a free function, not a member of the
        // builder; the remaining fields continue on the same builder afterwards.
        EnumField(text, "alignment", &Text::alignment, kTextAnchors);
        text.Field("wrap", &Text::wrap)
            .Field("richText", &Text::richText)
            .Field("lineSpacing", &Text::lineSpacing)
            .Field("outlineColor", &Text::outlineColor)
            .Field("outlineWidth", &Text::outlineWidth)
            .Field("shadowColor", &Text::shadowColor)
            .Field("shadowOffset", &Text::shadowOffset)
            .Method("SetText", &Text::SetText);
    }
    TypeRegistry::Register<RawImage>("RawImage")
        .Base<Graphic>()
        .Field("uvRect", &RawImage::uvRect)
        .Field(
            "texture", FieldKind::String,
            [](RawImage& target, const nlohmann::json& value, const ReferenceContext&) {
                // Unlike the sprite of an Image, a texture must be a string here: null is warned
                // about and leaves the current name in place.
                if (!value.is_string())
                {
                    detail::WarnField("texture", "a texture name", value);
                    return false;
                }
                target.SetTextureName(value.get<std::string>());
                return true;
            },
            [](const RawImage& target, const ReferenceContext&) { return nlohmann::json(target.TextureName()); });

    TypeRegistry::Register<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("pressScale", &Selectable::pressScale);
    {
        // Press is registered as a method beside the onClick event, so a handler of another widget
        // can name a Button as its target and call Press on it.
        auto button = TypeRegistry::Register<Button>("Button").Base<Selectable>();
        EventField(button, "onClick", &Button::onClick);
        button.Method("Press", &Button::Press);
    }
    {
        auto toggle = TypeRegistry::Register<Toggle>("Toggle").Base<Selectable>();
        toggle.Field("isOn", &Toggle::isOn)
            .Field("graphic", &Toggle::graphic)
            .Field("offGraphic", &Toggle::offGraphic)
            .Field("group", &Toggle::group);
        EventField(toggle, "onValueChanged", &Toggle::onValueChanged);
    }
    TypeRegistry::Register<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    {
        // SetValue lets an event handler move the slider by name. The limits, the direction and
        // the rounding switch are fields and come from the template.
        auto slider = TypeRegistry::Register<Slider>("Slider").Base<Selectable>();
        slider.Field("fillRect", &Slider::fillRect).Field("handleRect", &Slider::handleRect);
        EnumField(slider, "direction", &Slider::direction, kSliderDirections);
        slider.Field("minValue", &Slider::minValue)
            .Field("maxValue", &Slider::maxValue)
            .Field("wholeNumbers", &Slider::wholeNumbers)
            .Method("SetValue", &Slider::SetValue);
        EventField(slider, "onValueChanged", &Slider::onValueChanged);
    }
    {
        // Two separate handler lists are stored, one for changes of the text and one for the end
        // of editing. Each is read into its own UIEvent member, so handlers named under one key do
        // not run for the other.
        auto input = TypeRegistry::Register<InputField>("InputField").Base<Selectable>();
        input.Field("textComponent", &InputField::textComponent)
            .Field("placeholder", &InputField::placeholder)
            .Field("characterLimit", &InputField::characterLimit);
        EnumField(input, "contentType", &InputField::contentType, kContentTypes);
        EventField(input, "onValueChanged", &InputField::onValueChanged);
        EventField(input, "onEndEdit", &InputField::onEndEdit);
    }
    {
        // No Base call is made, so the fields of Graphic and Selectable are not offered for this
        // type; its event is still stored like those of the other widgets.
        auto scroll = TypeRegistry::Register<ScrollView>("ScrollView");
        scroll.Field("content", &ScrollView::content)
            .Field("viewport", &ScrollView::viewport)
            .Field("horizontal", &ScrollView::horizontal)
            .Field("vertical", &ScrollView::vertical);
        EnumField(scroll, "movementType", &ScrollView::movementType, kMovementTypes);
        scroll.Field("elasticity", &ScrollView::elasticity)
            .Field("inertia", &ScrollView::inertia)
            .Field("decelerationRate", &ScrollView::decelerationRate);
        EventField(scroll, "onValueChanged", &ScrollView::onValueChanged);
    }
    TypeRegistry::Register<GridRecycler>("GridRecycler")
        .Field("scrollView", &GridRecycler::scrollView)
        .Field("item", &GridRecycler::item)
        .Field("cellSize", &GridRecycler::cellSize)
        .Field("spacing", &GridRecycler::spacing)
        .Field("padding", &GridRecycler::padding)
        .Field("constraintCount", &GridRecycler::constraintCount)
        .Field("vertical", &GridRecycler::vertical);
}

} // namespace engine
