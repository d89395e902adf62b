#pragma once

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/TableJsonReader.h"
#include "framework/TableJsonWriter.h"

namespace Config
{

template <typename T = void> class BaseArchive;

// The non-generic base of every table. The dictionary path (OnParse) serves the reflective loader;
// tables from JSON do not go through it.
template <> class BaseArchive<void>
{
public:
    virtual ~BaseArchive() = default;

    std::string id;
    std::string name;

    virtual std::string Key() const { return id; }
    virtual void OnParseAfter() {}
    virtual void OnParse(const std::map<std::string, std::string>& map);
    void Parse(const std::map<std::string, std::string>& map);

protected:
    virtual const char* TypeName() const { return "BaseArchive"; }

    // The writable data folder; the default one when none was set.
    static const std::string& DataFolder();
    // "<base>/Config/Json", created when missing.
    static std::string WritableFolder(const std::string& base);
    // The shipped text of "Config/Json/<name>" ("<name>.json" under the assets folder); nothing when it
    // is missing or its name is refused.
    static std::optional<std::string> ReadResource(const std::string& resourcePath);
    static std::optional<std::string> ReadFile(const std::string& path);
    static bool WriteFile(const std::string& path, const std::string& text);
    static std::optional<nlohmann::json> ParseDocument(const std::string& text, std::string& error);
    static void LogMissing(const std::string& resourcePath);
    static void LogBadOverride(const std::string& path, const std::string& error);
    static void LogBadResource(const std::string& resourcePath, const std::string& error);
    static void LogRowlessOverride(const std::string& path);
};

// A table stored as one JSON document named after its class. T names itself with a static kName and
// holds its rows in dataMaps; a table with more fields lists them in its own static Fields(self, visit).
template <typename T> class BaseArchive : public BaseArchive<void>
{
public:
    template <typename Self, typename Visit> static void Fields(Self& table, Visit& visit)
    {
        visit("dataMaps", table.dataMaps);
    }

    static inline bool autoWriteIfNotExit = true;
    static inline std::string jsonPath;
    static inline std::string jsonPathBase;

    static const std::string& JsonPath()
    {
        // Kept once computed; computed again only when the data folder itself was changed (tests do).
        const std::string& base = DataFolder();
        if (jsonPath.empty() || base != jsonPathBase)
        {
            jsonPathBase = base;
            jsonPath = WritableFolder(base);
        }
        return jsonPath;
    }

    static std::string GetFilePath(const std::string& file) { return JsonPath() + "/" + file + ".json"; }
    static std::string GetFileResoucesPath(const std::string& file) { return "Config/Json/" + file; }
    static void SetAutoWriteSingle(bool value) { autoWriteIfNotExit = value; }

    // The table text: the writable file wins, else the shipped resource, else "".
    static std::string LoadText(const std::string& file)
    {
        if (auto text = ReadFile(GetFilePath(file)))
        {
            return *text;
        }
        return LoadShippedText(file);
    }

    // The writable file wins when it holds rows; else the shipped table. Nothing in the writable
    // folder is ever overwritten here: an empty, row-less or broken file there is someone's and stays.
    static T LoadArchiveJson(const std::string& file)
    {
        const std::string overridePath = GetFilePath(file);
        std::optional<T> rowless;
        bool overrideExists = false;
        if (auto text = ReadFile(overridePath))
        {
            overrideExists = true;
            T table;
            std::string error;
            if (text->empty())
            {
                rowless = T();
            }
            else if (FromText(*text, table, error))
            {
                if (!table.dataMaps.empty())
                {
                    return table;
                }
                rowless = std::move(table);
            }
            else
            {
                LogBadOverride(overridePath, error);
            }
        }
        const std::string resourcePath = GetFileResoucesPath(file);
        const std::optional<std::string> text = ReadResource(resourcePath);
        if (!text)
        {
            LogMissing(resourcePath);
            return rowless.value_or(T());
        }
        if (text->empty())
        {
            return rowless.value_or(T());
        }
        T table;
        std::string error;
        if (!FromText(*text, table, error))
        {
            LogBadResource(resourcePath, error);
            return rowless.value_or(T());
        }
        if (rowless)
        {
            if (table.dataMaps.empty())
            {
                return *rowless;
            }
            LogRowlessOverride(overridePath);
        }
        if (!overrideExists && autoWriteIfNotExit)
        {
            SaveText(file, *text);
        }
        return table;
    }

    static T LoadArchiveJson() { return LoadArchiveJson(T::kName); }

    static bool SaveText(const std::string& file, const std::string& txt) { return WriteFile(GetFilePath(file), txt); }

    static bool SaveArchiveJson(const T& self, const std::string& filename) { return SaveText(filename, ToText(self)); }

    bool Save2Json(const std::string& fname) const { return SaveArchiveJson(static_cast<const T&>(*this), fname); }
    bool Save2Json() const { return Save2Json(T::kName); }

    // Reads a whole table document; false with the reason when it is not valid JSON for the table.
    static bool FromText(const std::string& text, T& table, std::string& error)
    {
        auto document = ParseDocument(text, error);
        if (!document)
        {
            return false;
        }
        if (!document->is_object())
        {
            error = "the document is not a JSON object";
            return false;
        }
        T read;
        TableJsonReader reader(*document, "");
        T::Fields(read, reader);
        if (!reader.Ok())
        {
            error = reader.Error();
            return false;
        }
        read.OnParseAfter();
        table = std::move(read);
        return true;
    }

    // Compact JSON of the serialised fields in declaration order.
    static std::string ToText(const T& table)
    {
        TableJsonWriter writer;
        T::Fields(table, writer);
        return writer.Object().dump();
    }

protected:
    const char* TypeName() const override { return T::kName; }

private:
    static std::string LoadShippedText(const std::string& file)
    {
        std::string resourcePath = GetFileResoucesPath(file);
        auto text = ReadResource(resourcePath);
        if (!text)
        {
            LogMissing(resourcePath);
            return "";
        }
        if (!text->empty() && autoWriteIfNotExit)
        {
            SaveText(file, *text);
        }
        return *text;
    }

};

} // namespace Config
