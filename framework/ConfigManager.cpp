/*
 * Turns table texts into row objects whose classes are chosen by name at run time. JSON or XML
 * text first becomes row maps of key and value texts, each carrying its class name under
 * "classKey". MakeRow then creates the class, and Parse2Map fills its properties through
 * ObjectExtension::SetValue. Rows of classes built on BaseConfigOf store themselves in their
 * class's map while parsing, so Load needs to keep no list of them. A bad row is dropped without
 * stopping the rest of its table.
 */
#include "framework/ConfigManager.h"

#include "engine/core/Xml.h"
#include "framework/ReflectionUtility.h"
#include "framework/ResourceManager.h"
#include "framework/TypeUtility.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace Config
{

namespace
{
bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads b for the whole length of a. The
    // unsigned char parameters matter too: tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}
} // namespace

// Matches case exactly and returns the first hit, or null. The pointer refers into map, so it is
// valid only while map lives unchanged.
const std::string* FindEntry(const RowMap& map, const std::string& key)
{
    for (const auto& [k, v] : map)
    {
        if (k == key)
        {
            return &v;
        }
    }
    return nullptr;
}

// Separates a row that gave no id from one that gave an empty id; the id string alone would look
// the same for both.
std::optional<std::string> BaseConfig::Key() const
{
    if (!hasId)
    {
        return std::nullopt;
    }
    return id;
}

bool BaseConfig::OnParse(const RowMap& map)
{
    // Ignores case as property matching does, so a column called "ID" both fills id and counts as
    // a key.
    hasId = std::any_of(map.begin(), map.end(), [](const auto& entry) { return SameIgnoringCase(entry.first, "id"); });
    if (!VoExtension::ObjectExtension::SetValue(*this, map))
    {
        return false;
    }
    // A missing or empty key is only logged at this level. BaseConfigOf::OnParse goes on to reject
    // a row whose key is missing.
    const std::optional<std::string> key = Key();
    if (!key || key->empty())
    {
        engine::Log::Error(engine::Format("[{0}]类配置id不能为null", ClassName()));
    }
    return true;
}

bool BaseConfig::Parse2Map(const RowMap& map)
{
    if (!OnParse(map))
    {
        return false;
    }
    // Runs only once the row is filled. For a BaseConfigOf class the row is already in its map by
    // then, so the hook can look it up by key.
    OnParseAfter();
    return true;
}

std::string BaseConfig::ClassName() const
{
    const engine::TypeDescription* d = EngineExtension::ReflectionUtility::ClassOf(*this);
    return d != nullptr ? d->name : std::string("BaseConfig");
}

void ConfigManager::Load()
{
    // Starts afresh, so a second Load does not parse the earlier texts again. Rows stored before
    // stay in their class maps until a row with the same key replaces them.
    files.clear();
    ResourceManager& resources = ResourceManager::instance();
    for (const auto& asset : resources.LoadAll<TextAsset>(path))
    {
        files.push_back(asset->text);
    }
    resources.UnloadAsset(path);
    for (const std::string& text : files)
    {
        ParseToInstances(text);
    }
}

std::optional<std::string> ConfigManager::ReadResource(const std::string& resourcePath)
{
    ResourceManager& resources = ResourceManager::instance();
    auto asset = resources.Load<TextAsset>(resourcePath);
    if (!asset)
    {
        engine::Log::Error(engine::Format("没有读取到文件:{0}", resourcePath));
        return std::nullopt;
    }
    // Copied out before the unload, so the returned text does not depend on the asset.
    std::string text = asset->text;
    resources.UnloadAsset(resourcePath);
    return text;
}

std::vector<RowMap> ConfigManager::ParseData2Maps(const std::string& text, int fileType)
{
    return fileType == 0 ? ParseXml2Map(text) : ParseJson2Maps(text);
}

std::vector<RowMap> ConfigManager::ParseJson2Maps(const std::string& text)
{
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // instead of throwing.
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded())
    {
        engine::Log::Error("table text is not JSON; no rows read");
        return {};
    }
    return ParseJson2Map(document);
}

// Expects a class name and an array of flat objects.
// {"class_name":"A","dataMaps":[{"id":"1"},{"id":2}]} yields one row with id "1" and classKey "A";
// the second is dropped because its id is a number, not a text. A "dataMaps" that is not an array
// gives no rows and no error line.
std::vector<RowMap> ConfigManager::ParseJson2Map(const nlohmann::json& object)
{
    // The order of these tests matters: the const operator[] may only be used on an object that
    // has the key.
    if (!object.is_object() || !object.contains("class_name") || !object["class_name"].is_string())
    {
        engine::Log::Error("table JSON needs a text \"class_name\"; no rows read");
        return {};
    }
    const std::string className = object["class_name"].get<std::string>();
    auto rows = object.find("dataMaps");
    if (rows == object.end())
    {
        engine::Log::Error(engine::Format("table {0} has no \"dataMaps\"; no rows read", className));
        return {};
    }
    std::vector<RowMap> maps;
    if (!rows->is_array())
    {
        return maps;
    }
    for (std::size_t i = 0; i < rows->size(); ++i)
    {
        const nlohmann::json& row = (*rows)[i];
        if (!row.is_object())
        {
            engine::Log::Error(engine::Format("table {0}: row {1} is not an object; skipped", className, i));
            continue;
        }
        RowMap map;
        bool readable = true;
        for (const auto& [key, value] : row.items())
        {
            if (!value.is_string())
            {
                engine::Log::Error(engine::Format("table {0}: row {1}, \"{2}\" holds {3}, not a text; row skipped", className, i,
                                                  key, value.dump()));
                readable = false;
                break;
            }
            map.emplace_back(key, value.get<std::string>());
        }
        if (readable)
        {
            map.emplace_back("classKey", className);
            maps.push_back(std::move(map));
        }
    }
    return maps;
}

std::vector<RowMap> ConfigManager::ParseXml2Map(const std::string& text)
{
    std::string error;
    auto root = engine::ParseXml(text, &error);
    if (!root)
    {
        engine::Log::Error(engine::Format("table text is not XML ({0}); no rows read", error));
        return {};
    }
    return ParseXml2Map(*root);
}

// Each direct child of the root is one row: its tag names the class and its attributes are the
// columns. Deeper elements are not read.
std::vector<RowMap> ConfigManager::ParseXml2Map(const engine::XmlElement& element)
{
    std::vector<RowMap> maps;
    for (const engine::XmlElement& child : element.children)
    {
        RowMap map = child.attributes;
        // FindEntry takes the first match, so an attribute of this name would otherwise hide the
        // element name added below.
        std::erase_if(map, [](const auto& entry) { return entry.first == "classKey"; });
        map.emplace_back("classKey", child.name);
        maps.push_back(std::move(map));
    }
    return maps;
}

void ConfigManager::ParseToInstances(const std::string& text)
{
    for (const RowMap& map : ParseJson2Maps(text))
    {
        // The returned pointer is dropped, so a row lives on only if it stored itself while
        // parsing, as BaseConfigOf rows do.
        ParseToInstance(map);
    }
}

std::shared_ptr<BaseConfig> ConfigManager::ParseToInstance(const RowMap& map)
{
    // Naming BaseConfig itself as the expected class turns off the class check in MakeRow.
    return MakeRow(map, std::type_index(typeid(BaseConfig)));
}

std::shared_ptr<BaseConfig> ConfigManager::MakeRow(const RowMap& map, std::type_index expected)
{
    const std::string* classKey = FindEntry(map, "classKey");
    const std::string className = classKey != nullptr ? *classKey : std::string();
    const std::type_index base(typeid(BaseConfig));
    const engine::TypeDescription* type = VoExtension::TypeUtility::GetSubTypeByName(base, className);
    if (type == nullptr)
    {
        return nullptr;
    }
    // Checked before anything is created, because parsing a row of the wrong class would already
    // store it in that class's map.
    if (expected != base && type->type != expected && !engine::TypeRegistry::DerivesFrom(type->type, expected))
    {
        const engine::TypeDescription* wanted = engine::TypeRegistry::DescriptionOf(expected);
        engine::Log::Error(engine::Format("row class {0} is not a {1}; row skipped", className,
                                          wanted != nullptr ? wanted->name : std::string(expected.name())));
        return nullptr;
    }
    std::unique_ptr<engine::Reflected> made = VoExtension::TypeUtility::GetSubInstanceByName(base, className);
    auto* row = dynamic_cast<BaseConfig*>(made.get());
    if (row == nullptr)
    {
        return nullptr;
    }
    // Ownership moves only after the cast has succeeded; on the failing path above, the unique_ptr
    // still deletes the object.
    made.release();
    // The shared_ptr must exist before Parse2Map runs: BaseConfigOf::OnParse calls
    // shared_from_this, which throws for an object that no shared_ptr owns.
    std::shared_ptr<BaseConfig> shared(row);
    if (!shared->Parse2Map(map))
    {
        return nullptr;
    }
    return shared;
}

} // namespace Config

namespace VoExtension
{

namespace
{
// Returns the first non-static property whose name matches ignoring case, or null.
const engine::MemberDescription* FindInstanceProperty(const engine::Reflected& obj, const std::string& name)
{
    for (const engine::MemberDescription* m : EngineExtension::ReflectionUtility::GetPublicProperties(obj))
    {
        if (!m->isStatic && Config::SameIgnoringCase(m->name, name))
        {
            return m;
        }
    }
    return nullptr;
}

std::string IdOf(const Config::RowMap& map)
{
    const std::string* id = Config::FindEntry(map, "id");
    return id != nullptr ? *id : std::string();
}
} // namespace

bool ObjectExtension::SetProperty(engine::Reflected& obj, const std::string& propertyName, const std::string& value)
{
    const engine::MemberDescription* property = FindInstanceProperty(obj, propertyName);
    if (property == nullptr)
    {
        // Unknown names count as success, so "classKey" and columns the class has no property for
        // do not fail the row.
        return true;
    }
    // Two levels of result: no parsed value at all means the text is invalid, while a parsed but
    // empty value asks for the type's default.
    auto parsed = StringExtension::ParseValue(value, property->type);
    if (!parsed)
    {
        return false;
    }
    if (!parsed->has_value())
    {
        // No value for the type: the property takes its type's default.
        const engine::TypeDescription* type = engine::TypeRegistry::DescriptionOf(property->type);
        if (type == nullptr || !type->makeDefault)
        {
            return false;
        }
        *parsed = type->makeDefault();
    }
    return property->set(&obj, *parsed);
}

// Stops at the first failure and leaves the properties set so far as they are, so the object must
// be discarded on false, as MakeRow does.
bool ObjectExtension::SetValue(engine::Reflected& obj, const Config::RowMap& map)
{
    for (const auto& [key, value] : map)
    {
        if (!SetProperty(obj, key, value))
        {
            const engine::TypeDescription* type = EngineExtension::ReflectionUtility::ClassOf(obj);
            // The placeholders are numbered, so the id, passed last as {3}, is printed second.
            engine::Log::Error(engine::Format("读取配置失败 class = {0},id = {3},key = {1},value = {2}",
                                              type != nullptr ? type->name : std::string("?"), key, value, IdOf(map)));
            return false;
        }
    }
    return true;
}

} // namespace VoExtension
