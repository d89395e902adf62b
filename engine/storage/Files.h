#pragma once

#include <optional>
#include <string>

namespace engine
{

// Plain file operations on real paths. Writes go to a temporary file that is then renamed, so a
// crash leaves either the old or the new content, never half of it.
class Files
{
public:
    static bool Exists(const std::string& path);
    static std::optional<std::string> ReadAllText(const std::string& path);
    // Creates the parent folders when missing.
    static bool WriteAllText(const std::string& path, const std::string& text);
    static bool CreateFolder(const std::string& path);
};

} // namespace engine
