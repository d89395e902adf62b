// soundsynth: renders the game's sound effects and music into the assets folder.
//
//   soundsynth --out ASSETS_DIR [--only NAME[,NAME...]] [--quality Q]
//   soundsynth --list

#include "OggWriter.h"
#include "SoundCatalogue.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

namespace
{

constexpr float kDefaultQuality = 0.4f;

void Usage()
{
    std::fprintf(stderr, "usage: soundsynth --out ASSETS_DIR [--only NAME[,NAME...]] [--quality Q]\n"
                         "       soundsynth --list\n");
}

// Stream serials differ per file (players that chain streams like that) but never between runs.
int SerialFor(const std::string& name)
{
    // Unsigned arithmetic wraps on overflow by definition, so a name hashes to the same value on
    // every platform.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name)
    {
        hash = (hash ^ c) * 16777619u;
    }
    // Dropping the top bit keeps the serial from turning negative as an int.
    return static_cast<int>(hash & 0x7fffffff);
}

}

// Options are parsed and checked first, then the chosen sounds are rendered in catalogue order.
// The exit code is 0 on success, 1 when at least one sound could not be written and 2 for a bad
// command line.
int main(int argc, char** argv)
{
    std::string out;
    std::set<std::string> only;
    float quality = kDefaultQuality;
    bool list = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // An option that lacks its value as the last argument matches no branch below and ends in
        // the usage text.
        const bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue)
        {
            out = argv[++i];
        }
        else if (arg == "--only" && hasValue)
        {
            std::stringstream names(argv[++i]);
            // "a,b,a" leaves two entries, since the set drops repeats. A second --only adds to the
            // names already given.
            for (std::string name; std::getline(names, name, ',');)
            {
                only.insert(name);
            }
        }
        else if (arg == "--quality" && hasValue)
        {
            quality = std::strtof(argv[++i], nullptr);
        }
        else if (arg == "--list")
        {
            list = true;
        }
        else
        {
            Usage();
            return 2;
        }
    }

    using soundsynth::SoundCatalogue;
    // Listing needs no output folder and takes precedence over rendering when both are asked for.
    if (list)
    {
        for (const auto& recipe : SoundCatalogue::All())
        {
            std::printf("%s\n", SoundCatalogue::RelativePath(recipe).c_str());
        }
        return 0;
    }
    if (out.empty())
    {
        Usage();
        return 2;
    }
    // Names are checked before anything is rendered, so a misspelt one stops the run with no file
    // written.
    for (const std::string& name : only)
    {
        if (!SoundCatalogue::Find(name))
        {
            std::fprintf(stderr, "soundsynth: no sound named \"%s\"\n", name.c_str());
            return 2;
        }
    }

    int failures = 0;
    for (const auto& recipe : SoundCatalogue::All())
    {
        // An empty set means no filter: every sound is rendered.
        if (!only.empty() && !only.count(recipe.name))
        {
            continue;
        }
        const std::filesystem::path path = std::filesystem::path(out) / SoundCatalogue::RelativePath(recipe);
        // A folder that cannot be created is not reported here; opening the file in it then fails,
        // and Write gives the reason.
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        const soundsynth::AudioBuffer buffer = recipe.render();
        std::string error;
        if (!soundsynth::OggWriter::Write(path.string(), buffer, quality, SerialFor(recipe.name), recipe.name, error))
        {
            std::fprintf(stderr, "soundsynth: %s: %s\n", recipe.name.c_str(), error.c_str());
            // One failed sound does not stop the others; it only changes the exit code.
            ++failures;
            continue;
        }
        std::printf("%-40s %6.2f s  %d ch  peak %.2f  %7ju bytes\n", path.string().c_str(), buffer.Seconds(),
                    buffer.Channels(), buffer.Peak(), static_cast<std::uintmax_t>(std::filesystem::file_size(path)));
    }
    return failures == 0 ? 0 : 1;
}
