/*
 * Parses XML text with tinyxml2 and copies the element tree into plain XmlElement values, so the
 * result outlives the parser's local document. Only names, attributes and child elements are
 * copied; text between tags is dropped.
 */
#include "engine/core/Xml.h"

#include <tinyxml2.h>

namespace engine
{

namespace
{
// Recurses one level per nested element, so children come out complete and in document order.
XmlElement Convert(const tinyxml2::XMLElement& from)
{
    XmlElement to;
    to.name = from.Name();
    for (const tinyxml2::XMLAttribute* a = from.FirstAttribute(); a != nullptr; a = a->Next())
    {
        to.attributes.emplace_back(a->Name(), a->Value());
    }
    for (const tinyxml2::XMLElement* child = from.FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        to.children.push_back(Convert(*child));
    }
    return to;
}
} // namespace

std::optional<XmlElement> ParseXml(std::string_view text, std::string* error)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
    {
        if (error != nullptr)
        {
            *error = document.ErrorStr() != nullptr ? document.ErrorStr() : "unreadable XML";
        }
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    // A parse can succeed without any element, for instance when the text holds only a comment.
    if (root == nullptr)
    {
        if (error != nullptr)
        {
            *error = "no root element";
        }
        return std::nullopt;
    }
    return Convert(*root);
}

} // namespace engine
