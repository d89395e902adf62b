#pragma once

#include <optional>
#include <string>

namespace engine
{

// Where the shipped assets and the writable data folder are. Set once at start-up.
class AppFolders
{
public:
    static void SetAssets(const std::string& folder);
    static const std::string& Assets();

    // The writable data folder; created when missing.
    static void SetData(const std::string& folder);
    static const std::string& Data();

    // The default data folder: $XDG_DATA_HOME/ringshot, else ~/.local/share/ringshot.
    static std::string DefaultData();

    // Resolves a resource name (as a table or template may give it) under the assets folder.
    // Absolute names, ".." parts and names that leave the folder through links are refused with
    // an error line and give nothing.
    static std::optional<std::string> ResolveAsset(const std::string& name);
};

} // namespace engine
