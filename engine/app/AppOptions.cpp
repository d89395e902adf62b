/*
 * Turns command-line arguments into an AppOptions value and keeps one such value for the whole
 * process. Parse works left to right on a local copy and gives up at the first mistake, so a
 * caller gets either a complete set or an error text. It does not touch the shared value; that
 * changes only through SetCurrent, and until then Current returns the defaults.
 */
#include "engine/app/AppOptions.h"

#include <charconv>
#include <set>

namespace engine
{

namespace
{
// Allocated once and never freed, so it can still be read while other static objects are being
// destroyed at exit.
AppOptions& CurrentOptions()
{
    static AppOptions* options = new AppOptions();
    return *options;
}

// The whole text must be digits that fit 64 bits: "12" passes, while "12x" stops short of the end
// and fails. On false, out may already have been written, so callers must not use it.
bool ParseNumber(const std::string& text, std::uint64_t& out)
{
    if (text.empty() || text[0] == '-' || text[0] == '+')
    {
        return false;
    }
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && at == end;
}
} // namespace

std::string AppOptions::Usage()
{
    return "usage: ringshot [--assets DIR] [--data-dir DIR] [--lang en|zh] [--seed N] [--headless] [--frames N] "
           "[--input FILE] [--screenshot FILE] [--host FILE] [--log-level info|warning|error]";
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args, std::string& error)
{
    AppOptions options;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        std::string name = args[i];
        std::optional<std::string> value;
        // Splits at the first equals sign, so "--input=a=b" gives the name "--input" and the value
        // "a=b". The value is cut out before name is shortened, since both come from the same
        // string.
        if (const auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos)
        {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        // Handled before the known and repeat checks, so help may appear more than once. Parsing
        // goes on, and a later mistake still fails the whole call.
        if (name == "--help" || name == "-h")
        {
            options.help = true;
            continue;
        }
        static const std::set<std::string> known = {"--assets", "--data-dir", "--lang", "--seed",
                                                    "--headless", "--frames", "--input", "--screenshot",
                                                    "--host", "--log-level"};
        if (!known.contains(name))
        {
            error = "unknown option " + args[i];
            return std::nullopt;
        }
        // Compares names after the split, so "--seed=1 --seed 2" counts as a repeat.
        if (!seen.insert(name).second)
        {
            error = name + " is given twice";
            return std::nullopt;
        }
        if (name == "--headless")
        {
            if (value)
            {
                error = "--headless takes no value";
                return std::nullopt;
            }
            options.headless = true;
            continue;
        }
        if (!value)
        {
            // A following argument that starts with two dashes is taken as the next option, not as
            // a value; the equals form can still pass such a text.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
            {
                error = name + " needs a value";
                return std::nullopt;
            }
            // Moves i past the value so the loop does not read it as an option.
            value = args[++i];
        }
        // Catches "--lang=" as well as an empty separate argument.
        if (value->empty())
        {
            error = name + " needs a value";
            return std::nullopt;
        }
        if (name == "--assets")
        {
            options.assets = *value;
        }
        else if (name == "--data-dir")
        {
            options.dataDir = *value;
        }
        else if (name == "--lang")
        {
            if (*value != "en" && *value != "zh")
            {
                error = "--lang must be en or zh, not " + *value;
                return std::nullopt;
            }
            options.lang = *value;
        }
        else if (name == "--seed")
        {
            std::uint64_t seed = 0;
            if (!ParseNumber(*value, seed))
            {
                error = "--seed must be a whole number, not " + *value;
                return std::nullopt;
            }
            options.seed = seed;
        }
        else if (name == "--frames")
        {
            std::uint64_t frames = 0;
            // Zero is refused because a stored 0 means no frame limit.
            if (!ParseNumber(*value, frames) || frames == 0)
            {
                error = "--frames must be a whole number of at least 1, not " + *value;
                return std::nullopt;
            }
            options.frames = frames;
        }
        else if (name == "--input")
        {
            options.inputFile = *value;
        }
        else if (name == "--screenshot")
        {
            options.screenshot = *value;
        }
        else if (name == "--host")
        {
            options.hostFile = *value;
        }
        else if (name == "--log-level")
        {
            if (!Log::ParseLevel(*value, options.logLevel))
            {
                error = "--log-level must be info, warning or error, not " + *value;
                return std::nullopt;
            }
        }
    }
    return options;
}

const AppOptions& AppOptions::Current()
{
    return CurrentOptions();
}

// Assigns into the same object, so references obtained earlier from Current see the new values.
void AppOptions::SetCurrent(const AppOptions& options)
{
    CurrentOptions() = options;
}

} // namespace engine
