#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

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

    // The "assets" folder beside the running executable, else "assets" in the working folder.
    static std::string DefaultAssets();

    // Resolves a resource name (as a table or template may give it) under the assets folder.
    // Absolute names, ".." parts and names that leave the folder through links are refused with
    // an error line and give nothing. The file itself need not exist.
    static std::optional<std::string> ResolveAsset(const std::string& name);

    // The first existing file among the name followed by each extension (a resource name carries
    // none), resolved as ResolveAsset does. A missing file gives nothing without a log line.
    static std::optional<std::string> FindAsset(const std::string& name,
                                                std::initializer_list<std::string_view> extensions);
};

} // namespace engine
