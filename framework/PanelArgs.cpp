/*
 * Describes a loosely typed panel argument in words for warnings, or as plain text for callers
 * that only need a string. Both conversions branch on the alternative the variant currently holds.
 * When GetArg cannot read an argument, LogMismatch pairs the expected kind with the kind name of
 * what was passed.
 */
#include "framework/PanelArgs.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <charconv>

std::string PanelArg::KindName() const
{
    // The case numbers are positions in PanelArg::Value, so moving or inserting an alternative
    // there means renumbering here; std::any, at position 7, falls to the default.
    switch (value_.index())
    {
    case 0: return "nothing";
    case 1: return "an integer";
    case 2: return "a number";
    case 3: return "a flag";
    case 4: return "a text";
    case 5: return std::get<engine::ObjectRef>(value_).IsNull() ? "a destroyed object" : "an object";
    case 6: return std::get<engine::Handle<engine::Component>>(value_).IsNull() ? "a destroyed component"
                                                                                  : "a component";
    default: return std::string("a value of type ") + std::get<std::any>(value_).type().name();
    }
}

std::optional<std::string> PanelArg::ToText() const
{
    if (const int* v = std::get_if<int>(&value_))
    {
        return std::to_string(*v);
    }
    if (const float* v = std::get_if<float>(&value_))
    {
        char buffer[32];
        // Writes the shortest digits that read back to the same float, with a point whatever the
        // locale: 0.5f gives "0.5". No terminator is written, so the string ends at result.ptr.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, *v);
        return std::string(buffer, result.ptr);
    }
    if (const bool* v = std::get_if<bool>(&value_))
    {
        return std::string(*v ? "True" : "False");
    }
    if (const std::string* v = std::get_if<std::string>(&value_))
    {
        return *v;
    }
    if (const auto* ref = std::get_if<engine::ObjectRef>(&value_))
    {
        return ref->IsNull() ? std::nullopt : std::optional<std::string>(ref->Get()->Name());
    }
    if (const auto* handle = std::get_if<engine::Handle<engine::Component>>(&value_))
    {
        const engine::Component* component = handle->Get();
        return component == nullptr || component->GetObject() == nullptr
                   ? std::nullopt
                   : std::optional<std::string>(component->GetObject()->Name());
    }
    if (const auto* any = std::get_if<std::any>(&value_); any != nullptr && any->has_value())
    {
        return std::string(any->type().name());
    }
    return std::nullopt;
}

std::optional<std::string> TryArgText(const PanelArgs& args, std::size_t index)
{
    return index < args.size() ? args[index].ToText() : std::nullopt;
}

void PanelArg::LogMismatch(std::string_view receiver, std::size_t index, std::string_view expected,
                           const std::vector<PanelArg>& args)
{
    // Index 2 with two arguments passed reads "nothing (only 2 arguments)".
    const std::string got = index < args.size() ? args[index].KindName()
                                                 : engine::Format("nothing (only {0} arguments)", args.size());
    engine::Log::Warning(engine::Format("{0}: argument {1} should be {2}, got {3}", receiver, index, expected, got));
}
