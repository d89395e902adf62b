/*
 * Wraps file system calls so that their errors come back as false, nothing or a shorter list. The
 * longest path is WriteAllText, which makes the parent folder, fills a temporary file beside the
 * target, syncs it, renames it over the target and then syncs the folder. Nothing is kept between
 * calls except the counter behind the temporary names.
 */
#include "engine/storage/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace engine
{
namespace fs = std::filesystem;

namespace
{
// write may take fewer bytes than offered: if 4 of 10 are taken, the view moves on by 4 and the
// loop offers the other 6. A signal that interrupts the call is no failure, so it is tried again.
bool WriteFully(int fd, std::string_view data)
{
    while (!data.empty())
    {
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The rename itself is only durable once the folder entry is on disk.
void SyncFolder(const fs::path& folder)
{
    // An empty folder means the target had no parent part, so the working folder is synced. A
    // failure is ignored, as the new content is already in place.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}

// The name extends the target's own path because a rename is atomic only within one file system.
// The process id separates processes and the counter separates calls within one.
std::string TemporaryName(const fs::path& target)
{
    static std::atomic<unsigned> counter{0};
    return target.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}
} // namespace

bool Files::Exists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

bool Files::IsFile(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

bool Files::IsFolder(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

std::optional<std::string> Files::ReadAllText(const std::string& path)
{
    if (!IsFile(path))
    {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
    {
        return std::nullopt;
    }
    return text;
}

bool Files::WriteAllText(const std::string& path, const std::string& text)
{
    if (path.empty() || IsFolder(path))
    {
        return false;
    }
    fs::path target(path);
    fs::path folder = target.parent_path();
    if (!folder.empty() && !CreateFolder(folder.string()))
    {
        return false;
    }

    std::string temporary = TemporaryName(target);
    // O_EXCL makes the call fail on an existing name, so another writer's temporary file is never
    // overwritten.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        return false;
    }
    // Synced before the rename; otherwise a power loss could leave the new name on data that never
    // reached the disk.
    bool ok = WriteFully(fd, text) && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failed write, and its own error counts as
    // well.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temporary.c_str(), path.c_str()) == 0)
    {
        SyncFolder(folder);
        return true;
    }
    ::unlink(temporary.c_str());
    return false;
}

bool Files::CreateFolder(const std::string& path)
{
    if (path.empty())
    {
        return false;
    }
    std::error_code error;
    fs::create_directories(path, error);
    // Asks for the outcome, because create_directories also returns false for a folder that was
    // already there.
    return IsFolder(path);
}

bool Files::Remove(const std::string& path)
{
    if (IsFolder(path))
    {
        return false;
    }
    std::error_code error;
    fs::remove(path, error);
    return !Exists(path);
}

std::vector<std::string> Files::ListFiles(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // An error ends the loop and keeps the names found so far; an entry whose type cannot be read
    // is left out.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        std::error_code typeError;
        if (it->is_regular_file(typeError))
        {
            names.push_back(it->path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace engine
