#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine
{

// The preference store: integer, float and text entries by key, on SQLite. Every change is durable
// when the call returns; Batch() groups several changes into one transaction.
class KeyValueStore
{
public:
    // The store's file name in the writable data folder.
    static constexpr const char* kFileName = "prefs.db";

    // Opens (or creates) the store file; Open with ":memory:" for tests that need no file.
    static bool Open(const std::string& path);
    static void Close();
    static bool IsOpen();

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0.0f);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // While a Batch lives, changes are collected and written together when it ends.
    class Batch
    {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };
};

} // namespace engine
