/*
 * Applies the current language to a text element and to a pair of objects. UpdateLanguage finds
 * the element through Element, sets font, size and text where they are configured, then shows one
 * object and hides the other.
 */
#include "framework/TextTool.h"

#include "engine/core/TypeRegistry.h"
#include "framework/AppConst.h"
#include "framework/LanguageManager.h"

ILocalisedText* TextTool::Element()
{
    // A component that is set but is not a localised text also falls through to the search, and
    // the match found there replaces it.
    if (auto* element = dynamic_cast<ILocalisedText*>(text.Get()))
    {
        return element;
    }
    engine::SceneObject* object = GetObject();
    if (object == nullptr)
    {
        return nullptr;
    }
    for (int i = 0; i < object->ComponentCount(); ++i)
    {
        engine::Component* component = object->GetComponentAt(i);
        if (auto* element = dynamic_cast<ILocalisedText*>(component))
        {
            text = engine::Handle<engine::Component>(component);
            return element;
        }
    }
    return nullptr;
}

void TextTool::UpdateLanguage()
{
    const bool chinese = AppConst::IsChinese(AppConst::CurLanguage());
    if (ILocalisedText* element = Element())
    {
        const std::string& fontName = chinese ? fontname_chinese : fontname_english;
        const int fontSize = chinese ? fontsize_chinese : fontsize_english;
        // An empty font name or a size of 0 keeps what the element already has.
        if (!fontName.empty())
        {
            element->SetFont("Font/" + fontName);
        }
        if (fontSize > 0)
        {
            element->SetFontSize(fontSize);
        }
        // Without an id the text is left alone, so content from SetTextValue survives a language
        // update.
        if (!id.empty())
        {
            element->SetText(LanguageManager::instance().GetTextById(id));
        }
    }
    // The objects are switched even when there is no text element.
    if (engine::SceneObject* shown = obj_chinese.Get())
    {
        shown->SetActive(chinese);
    }
    if (engine::SceneObject* shown = obj_english.Get())
    {
        shown->SetActive(!chinese);
    }
}

// With an id set, this content lasts only until the next UpdateLanguage, which runs at each
// enable.
void TextTool::SetTextValue(const std::string& content)
{
    if (ILocalisedText* element = Element())
    {
        element->SetText(content);
    }
}

void RegisterTextTool()
{
    engine::TypeRegistry::Register<TextTool>("TextTool")
        .Field("id", &TextTool::id)
        .Field("text", &TextTool::text)
        .Field("fontname_chinese", &TextTool::fontname_chinese)
        .Field("fontsize_chinese", &TextTool::fontsize_chinese)
        .Field("fontname_english", &TextTool::fontname_english)
        .Field("fontsize_english", &TextTool::fontsize_english)
        .Field("obj_chinese", &TextTool::obj_chinese)
        .Field("obj_english", &TextTool::obj_english)
        .Method("UpdateLanguage", &TextTool::UpdateLanguage);
}
