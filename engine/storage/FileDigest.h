#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine
{

// MD5 digests as 32 lower-case hexadecimal digits. For telling files apart, not for security.
class FileDigest
{
public:
    static std::string Md5(std::string_view bytes);
    // Nothing, with the cause in `error`, when the file cannot be read.
    static std::optional<std::string> Md5File(const std::string& path, std::string& error);
};

} // namespace engine
