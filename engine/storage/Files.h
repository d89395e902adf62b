#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine
{

// Plain file operations on real paths. Writes go to a temporary file that is then renamed, so a
// crash leaves either the old or the new content, never half of it. These calls do not log: the
// caller knows what the file is for and says so in its own line.
class Files
{
public:
    static bool Exists(const std::string& path);
    static std::optional<std::string> ReadAllText(const std::string& path);
    // Creates the parent folders when missing.
    static bool WriteAllText(const std::string& path, const std::string& text);
    static bool CreateFolder(const std::string& path);

    static bool IsFile(const std::string& path);
    static bool IsFolder(const std::string& path);
    // Removes a file (not a folder); true when it is gone afterwards.
    static bool Remove(const std::string& path);
    // Names of the regular files directly in the folder, sorted; empty when it cannot be read.
    static std::vector<std::string> ListFiles(const std::string& folder);
};

} // namespace engine
