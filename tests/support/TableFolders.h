/*
 * Points the engine's asset and data folders at a unique temporary directory while an object
 * lives, and drops loaded state on entry and exit. Ship and Override write table files under the
 * two folders at the same relative path, Config/Json. The folder settings are global, so nested
 * objects must be destroyed in reverse order to bring the first paths back.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/ConfigControl.h"
#include "engine/scene/Scene.h"
#include "engine/storage/AppFolders.h"
#include "framework/AppConst.h"
#include "framework/LanguageManager.h"
#include "framework/SingletonRegistry.h"

// A fresh assets folder and data folder per test, so table files can be placed in either; the
// previous folders are restored afterwards.
class TableFolders
{
public:
    TableFolders()
    {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "ringshot-tables-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        // Only the shipped folder is made here; the override folder appears with the first Write
        // into it.
        std::filesystem::create_directories(ShippedFolder());
        oldAssets_ = engine::AppFolders::Assets();
        oldData_ = engine::AppFolders::Data();
        engine::AppFolders::SetAssets(root_ + "/assets");
        engine::AppFolders::SetData(root_ + "/data");
        ResetServices();
    }

    ~TableFolders()
    {
        // Runs while the temporary folders are still set and on disk, before the objects using
        // them lose both.
        ResetServices();
        engine::AppFolders::SetAssets(oldAssets_);
        engine::AppFolders::SetData(oldData_);
        std::error_code ignored;
        // The error_code overload reports a failed removal without throwing out of the destructor.
        std::filesystem::remove_all(root_, ignored);
    }

    // A copy would delete the same root_ a second time and restore the folders early.
    TableFolders(const TableFolders&) = delete;
    TableFolders& operator=(const TableFolders&) = delete;

    std::string ShippedFolder() const { return root_ + "/assets/Config/Json"; }
    std::string OverrideFolder() const { return root_ + "/data/Config/Json"; }
    std::string ShippedFile(const std::string& table) const { return ShippedFolder() + "/" + table + ".json"; }
    std::string OverrideFile(const std::string& table) const { return OverrideFolder() + "/" + table + ".json"; }

    void Ship(const std::string& table, const std::string& text) const { Write(ShippedFile(table), text); }
    void Override(const std::string& table, const std::string& text) const { Write(OverrideFile(table), text); }

    static void Write(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    // A file that cannot be opened reads as an empty string, so use Exists to tell it from an
    // empty file.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

    // Forgets the tables and texts loaded by an earlier test, with the objects that hold them.
    static void ResetServices()
    {
        SingletonRegistry::ResetAll();
        engine::Scene::Current().Clear();
        AppConst::ResetLanguage();
    }

private:
    std::string root_;
    std::string oldAssets_;
    std::string oldData_;
};
