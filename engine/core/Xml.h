#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{

// One element of an XML document: its tag, its attributes in document order and its child elements.
struct XmlElement
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;
};

// The root element of an XML text; none when the text is not well-formed XML, with the reason
// in error.
std::optional<XmlElement> ParseXml(std::string_view text, std::string* error = nullptr);

} // namespace engine
