/*
 * Reads a script of input events, one JSON object per line, and replays it into Input by frame
 * number. Parse checks each line through ReadLine, logs and counts the refused ones, and keeps the
 * others in entries_, where next_ marks the first one not yet injected. InjectFrame moves next_
 * forward. Since Input::Inject only queues, InjectFrame has to run before the BeginFrame that
 * should see the events.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

namespace engine
{

// False only when the file cannot be read. Refused lines still give true and show up in
// ErrorCount.
bool ScriptedInput::Load(const std::string& path)
{
    std::optional<std::string> text = Files::ReadAllText(path);
    if (!text)
    {
        Log::Error(Format("input script {0} cannot be read", path));
        return false;
    }
    Parse(*text, path);
    return true;
}

namespace
{
// The reason a line is refused, or empty when it is good.
std::string ReadLine(const nlohmann::json& line, ScriptedInput::Entry& entry)
{
    if (!line.is_object())
    {
        return "not a JSON object";
    }
    auto frame = line.find("frame");
    // The type is tested before each get, because nlohmann::json throws when the stored type does
    // not fit. A value such as 5.0 is refused too, as it parses as a floating-point number.
    if (frame == line.end() || !frame->is_number_integer() || frame->get<long long>() < 0)
    {
        return "\"frame\" must be a whole number of at least 0";
    }
    entry.frame = frame->get<std::uint64_t>();
    auto type = line.find("type");
    if (type == line.end() || !type->is_string())
    {
        return "\"type\" must be \"down\", \"up\", \"move\", \"key\" or \"text\"";
    }
    const std::string kind = type->get<std::string>();
    // Optional; without it the event keeps id 0. When present it must be from 0 to 1000, even on
    // key and text lines.
    if (auto id = line.find("id"); id != line.end())
    {
        if (!id->is_number_integer() || id->get<long long>() < 0 || id->get<long long>() > 1000)
        {
            return "\"id\" must be a touch number from 0";
        }
        entry.event.id = id->get<int>();
    }
    // Key and text lines return before the x and y check, so they need no position.
    if (kind == "key")
    {
        auto key = line.find("key");
        if (key == line.end() || !key->is_string() || key->get<std::string>().empty())
        {
            return "a \"key\" line needs a \"key\" name";
        }
        entry.event.type = InputEvent::Type::Key;
        entry.event.key = key->get<std::string>();
        return {};
    }
    if (kind == "text")
    {
        // Typed text, as the platform's text input hands it over (UTF-8).
        auto typed = line.find("text");
        if (typed == line.end() || !typed->is_string())
        {
            return "a \"text\" line needs a \"text\" string";
        }
        entry.event.type = InputEvent::Type::Text;
        entry.event.text = typed->get<std::string>();
        return {};
    }
    if (kind == "down")
    {
        entry.event.type = InputEvent::Type::Down;
    }
    else if (kind == "up")
    {
        entry.event.type = InputEvent::Type::Up;
    }
    else if (kind == "move")
    {
        entry.event.type = InputEvent::Type::Move;
    }
    else
    {
        return "\"type\" must be \"down\", \"up\", \"move\", \"key\" or \"text\"";
    }
    auto x = line.find("x");
    auto y = line.find("y");
    if (x == line.end() || y == line.end() || !x->is_number() || !y->is_number())
    {
        return "\"x\" and \"y\" must be numbers";
    }
    entry.event.position = glm::vec2(x->get<float>(), y->get<float>());
    return {};
}
} // namespace

void ScriptedInput::Parse(const std::string& text, const std::string& source)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        // Counted before blank and comment lines are skipped, so log messages give the real line
        // number in the source.
        ++number;
        // getline removes only the newline, so the "\r" of a Windows line ending is treated as
        // blank here.
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
        {
            continue;
        }
        Entry entry;
        // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
        const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        const std::string problem = parsed.is_discarded() ? std::string("not valid JSON") : ReadLine(parsed, entry);
        if (!problem.empty())
        {
            ++errors_;
            Log::Error(Format("{0}:{1}: {2}; line skipped", source, number, problem));
            continue;
        }
        entries_.push_back(entry);
    }
    // Sorting starts at next_, so entries already injected stay put when Parse is called again
    // midway. The sort is stable: a down and an up on the same frame keep their order in the text.
    std::stable_sort(entries_.begin() + static_cast<std::ptrdiff_t>(next_), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
}

void ScriptedInput::InjectFrame(std::uint64_t frame)
{
    // Using <= picks up frame 0 and skipped frames. With entries at 0, 1 and 4, InjectFrame(1)
    // sends the first two and leaves next_ at 2.
    while (next_ < entries_.size() && entries_[next_].frame <= frame)
    {
        Input::Inject(entries_[next_].event);
        ++next_;
    }
}

} // namespace engine
