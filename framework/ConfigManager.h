#pragma once

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "framework/SingletonObject.h"
#include "framework/XmlTypes.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine
{
struct XmlElement;
}

namespace Config
{

// One row: key-value texts in text order. "classKey" names the row class.
using RowMap = XmlTypes::Table;
const std::string* FindEntry(const RowMap& map, const std::string& key);

// Base of every row class of the reflective table loader. Rows fill their public properties from
// a row map (keys match property names ignoring case).
class BaseConfig : public engine::Reflected, public std::enable_shared_from_this<BaseConfig>
{
public:
    std::string id;
    std::string name;

    // The row's key; none when the row gave no id.
    virtual std::optional<std::string> Key() const;
    virtual void OnParseAfter() {}
    // Fills the row; false (logged) when a value did not parse or the row has no key to store.
    virtual bool OnParse(const RowMap& map);
    bool Parse2Map(const RowMap& map);
    // The simple name of the row's class.
    std::string ClassName() const;

protected:
    bool hasId = false;
};

// A row class T keeps its rows by key in its own map.
template <typename T> class BaseConfigOf : public BaseConfig
{
public:
    using DataMap = std::map<std::string, std::shared_ptr<BaseConfig>>;

    static DataMap& dataMap()
    {
        static DataMap map;
        return map;
    }

    bool OnParse(const RowMap& map) override
    {
        if (!BaseConfig::OnParse(map))
        {
            return false;
        }
        const std::optional<std::string> key = Key();
        if (!key)
        {
            engine::Log::Error(engine::Format("{0}: a row without an id is skipped", ClassName()));
            return false;
        }
        DataMap& rows = dataMap();
        if (rows.count(*key) != 0)
        {
            engine::Log::Warning(engine::Format("配置表{0}中发现重复key:{1},已经被新的value覆盖", ClassName(), *key));
        }
        rows[*key] = shared_from_this();
        return true;
    }

    static std::shared_ptr<BaseConfig> GetBase(const std::string& id)
    {
        auto found = dataMap().find(id);
        if (found != dataMap().end())
        {
            return found->second;
        }
        if (id != "0")
        {
            const engine::TypeDescription* d = engine::TypeRegistry::DescriptionOf<T>();
            engine::Log::Warning(engine::Format("id = {0} 不存在{1}", id, d != nullptr ? d->name : std::string("?")));
        }
        return nullptr;
    }
    static std::shared_ptr<T> Get(const std::string& id) { return std::dynamic_pointer_cast<T>(GetBase(id)); }
    static void ClearMap() { dataMap().clear(); }
};

// Loads rows of row classes chosen by name from JSON and XML texts.
class ConfigManager : public SingletonObject<ConfigManager>
{
public:
    std::string path = "Config/Json/Config";
    std::vector<std::string> files;

    // Every text resource under path: its JSON rows are made and register themselves.
    void Load();
    // The rows of one text resource as T; none when the resource is missing or the path leaves
    // the resource folder.
    template <typename T> std::optional<std::vector<std::shared_ptr<T>>> Load(const std::string& resourcePath)
    {
        auto text = ReadResource(resourcePath);
        if (!text)
        {
            return std::nullopt;
        }
        return ParseToInstances<T>(*text);
    }
    template <typename T> std::optional<std::vector<std::shared_ptr<T>>> LoadResourceConfig(const std::string& p)
    {
        return Load<T>("Configs/" + p);
    }
    template <typename T> std::optional<std::vector<std::shared_ptr<T>>> LoadResourceLevelCollider(const std::string& p)
    {
        return Load<T>("Configs/LevelColliderConfigs/" + p);
    }

    // fileType 0 reads XML, any other value JSON.
    static std::vector<RowMap> ParseData2Maps(const std::string& text, int fileType);
    static std::vector<RowMap> ParseJson2Maps(const std::string& text);
    static std::vector<RowMap> ParseJson2Map(const nlohmann::json& object);
    static std::vector<RowMap> ParseXml2Map(const std::string& text);
    static std::vector<RowMap> ParseXml2Map(const engine::XmlElement& element);

    static void ParseToInstances(const std::string& text);
    template <typename T> static std::vector<std::shared_ptr<T>> ParseToInstances(const std::string& text)
    {
        std::vector<std::shared_ptr<T>> rows;
        for (const RowMap& map : ParseJson2Maps(text))
        {
            if (auto row = ParseToInstance<T>(map))
            {
                rows.push_back(std::move(row));
            }
        }
        return rows;
    }

    // One row object; null (logged) for an unknown class, a class that is not a T, or a row that
    // did not fill.
    static std::shared_ptr<BaseConfig> ParseToInstance(const RowMap& map);
    template <typename T> static std::shared_ptr<T> ParseToInstance(const RowMap& map)
    {
        return std::dynamic_pointer_cast<T>(MakeRow(map, std::type_index(typeid(T))));
    }

private:
    static std::shared_ptr<BaseConfig> MakeRow(const RowMap& map, std::type_index expected);
    std::optional<std::string> ReadResource(const std::string& resourcePath);
};

} // namespace Config

namespace VoExtension
{

struct ObjectExtension
{
    // Fills obj's public instance properties from the map; false (logged) at the first value that
    // does not parse or cannot be assigned.
    static bool SetValue(engine::Reflected& obj, const Config::RowMap& map);
    // One property from a text; false (logged) when it does not parse or cannot be assigned. A
    // name without a property is ignored (true).
    static bool SetProperty(engine::Reflected& obj, const std::string& propertyName, const std::string& value);
};

} // namespace VoExtension
