#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "framework/ILocalisedText.h"

// Fills an interface text by text id and picks the font, size and objects of the interface language,
// each time the element is enabled.
class TextTool : public engine::Component
{
public:
    std::string id;
    // The text element; when not set, the first text element on the same object is taken and kept.
    engine::Handle<engine::Component> text;
    std::string fontname_chinese;
    int fontsize_chinese = 0;
    std::string fontname_english;
    int fontsize_english = 0;
    engine::ObjectRef obj_chinese;
    engine::ObjectRef obj_english;

    void OnEnable() override { UpdateLanguage(); }

    void UpdateLanguage();
    void SetTextValue(const std::string& content);

private:
    ILocalisedText* Element();
};

void RegisterTextTool();
