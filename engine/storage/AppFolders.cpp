/*
 * Keeps the assets and data folder paths in one process-wide record and turns resource names into
 * real paths beneath the assets folder. A name is judged twice: LexicalProblem looks at its text
 * before the disk is touched, then ResolveAsset follows links and IsInside compares the outcome
 * with the root. FindAsset sends each extension down the same route. SetAssets has to come first,
 * since ResolveAsset refuses names while the assets path is empty.
 */
#include "engine/storage/AppFolders.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

#include <cstdlib>
#include <filesystem>

#include <pwd.h>
#include <unistd.h>

namespace engine
{
namespace fs = std::filesystem;

namespace
{
struct Folders
{
    std::string assets;
    std::string data;
};

// A function-local static is built on first use, so the record exists even for a caller that runs
// during static initialisation.
Folders& State()
{
    static Folders folders;
    return folders;
}

// Ties a relative folder to the working folder of this moment, so a later change of working folder
// does not move it. Normalising is done on the text alone: "/a/./b/../c" becomes "/a/c". On an
// error the folder comes back as given.
std::string Absolute(const std::string& folder)
{
    std::error_code error;
    fs::path absolute = fs::absolute(folder, error);
    if (error)
    {
        return folder;
    }
    return absolute.lexically_normal().string();
}

// A relative HOME is passed over in favour of the user database. An empty result tells DefaultData
// that there is no home.
std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
    {
        return home;
    }
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
    {
        return entry->pw_dir;
    }
    return "";
}

// Why a name may not be used as a path under the assets folder, or nullptr when it may.
const char* LexicalProblem(const std::string& name)
{
    if (name.empty())
    {
        return "the name is empty";
    }
    // C calls stop at a NUL, so the name that was checked and the name that is opened would
    // differ.
    if (name.find('\0') != std::string::npos)
    {
        return "the name holds a NUL character";
    }
    if (name.find('\\') != std::string::npos)
    {
        return "the name holds a backslash";
    }
    // Joining a path with an absolute one drops the left side, so "/x" would replace the assets
    // root. The colon test catches drive forms such as "C:x".
    if (name.front() == '/' || name.front() == '~' || (name.size() > 1 && name[1] == ':'))
    {
        return "absolute names are not resources";
    }
    // Whole parts are compared, so "a..b" passes while "a/../b" does not.
    for (const fs::path& part : fs::path(name))
    {
        if (part == "..")
        {
            return "\"..\" is not allowed in a resource name";
        }
    }
    return nullptr;
}

// Compares part by part, since a text prefix would take "/a/assets2" to be inside "/a/assets".
// Both paths must already be resolved, as links and ".." are not looked at here.
bool IsInside(const fs::path& path, const fs::path& root)
{
    auto pathPart = path.begin();
    for (auto rootPart = root.begin(); rootPart != root.end(); ++rootPart, ++pathPart)
    {
        // A trailing separator leaves an empty last part on the root.
        if (rootPart->empty())
        {
            continue;
        }
        if (pathPart == path.end() || *pathPart != *rootPart)
        {
            return false;
        }
    }
    return true;
}

void Refuse(const std::string& name, std::string_view reason)
{
    Log::Error(Format("Refused the resource name \"{0}\": {1}", name, reason));
}
} // namespace

void AppFolders::SetAssets(const std::string& folder)
{
    State().assets = folder.empty() ? std::string() : Absolute(folder);
}

const std::string& AppFolders::Assets()
{
    return State().assets;
}

void AppFolders::SetData(const std::string& folder)
{
    if (folder.empty())
    {
        State().data.clear();
        return;
    }
    // The path stays set even when the folder cannot be created; the log line is the only sign.
    State().data = Absolute(folder);
    if (!Files::CreateFolder(State().data))
    {
        Log::Error(Format("Could not create the data folder {0}", State().data));
    }
}

const std::string& AppFolders::Data()
{
    return State().data;
}

std::string AppFolders::DefaultData()
{
    // XDG asks to ignore a relative value.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
    {
        return (fs::path(xdg) / "ringshot").string();
    }
    std::string home = HomeFolder();
    if (!home.empty())
    {
        return (fs::path(home) / ".local" / "share" / "ringshot").string();
    }
    // Never the root of the file system: without a home the data stays beside the working folder.
    return Absolute("ringshot-data");
}

std::string AppFolders::DefaultAssets()
{
    std::error_code error;
    // On Linux this link names the running binary, so the result does not depend on the working
    // folder.
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error)
    {
        fs::path beside = executable.parent_path() / "assets";
        if (Files::IsFolder(beside.string()))
        {
            return beside.string();
        }
    }
    return Absolute("assets");
}

std::optional<std::string> AppFolders::ResolveAsset(const std::string& name)
{
    if (const char* problem = LexicalProblem(name))
    {
        Refuse(name, problem);
        return std::nullopt;
    }
    const std::string& assets = Assets();
    if (assets.empty())
    {
        Refuse(name, "no assets folder is set");
        return std::nullopt;
    }
    std::error_code error;
    // The root is resolved too: if the assets folder is itself reached through a link, the
    // resolved file would otherwise never match it. weakly_canonical accepts a path whose last
    // parts do not exist.
    fs::path root = fs::weakly_canonical(assets, error);
    if (error)
    {
        Refuse(name, "the assets folder cannot be resolved");
        return std::nullopt;
    }
    fs::path resolved = fs::weakly_canonical(root / name, error);
    if (error)
    {
        Refuse(name, error.message());
        return std::nullopt;
    }
    if (!IsInside(resolved, root))
    {
        Refuse(name, "it leaves the assets folder through a link");
        return std::nullopt;
    }
    return resolved.string();
}

std::optional<std::string> AppFolders::FindAsset(const std::string& name,
                                                  std::initializer_list<std::string_view> extensions)
{
    // The bare name is checked here because an added extension would hide an empty one: "" with
    // ".png" would pass as ".png".
    if (const char* problem = LexicalProblem(name))
    {
        Refuse(name, problem);
        return std::nullopt;
    }
    for (std::string_view extension : extensions)
    {
        auto path = ResolveAsset(name + std::string(extension));
        // A refusal is already logged and ends the search, so the remaining extensions do not
        // repeat it.
        if (!path)
        {
            return std::nullopt;
        }
        if (Files::IsFile(*path))
        {
            return path;
        }
    }
    return std::nullopt;
}

} // namespace engine
