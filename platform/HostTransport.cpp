/*
 * Holds the parts that transports share: result names and kinds, the debug text of an argument
 * list, the neutral answers, and the way a host callback enters the message queue.
 * NullHostTransport rests on NeutralHostValue alone, so a game without a host gets typed answers
 * and needs no special case.
 */
#include "platform/HostTransport.h"

#include "platform/HostMessageQueue.h"

#include <nlohmann/json.hpp>

std::string_view HostResultName(HostResult kind)
{
    switch (kind)
    {
    case HostResult::Void:
        return "void";
    case HostResult::Text:
        return "text";
    case HostResult::Bool:
        return "bool";
    case HostResult::Int:
        return "int";
    case HostResult::Long:
        return "long";
    case HostResult::Float:
        return "float";
    case HostResult::Double:
        return "double";
    }
    return "void";
}

HostResult HostValueKind(const HostValue& value)
{
    // Must keep the order of the alternatives in HostValue, because the variant's index selects
    // the entry: an int64 has index 4 and gives Long.
    static constexpr HostResult kinds[] = {HostResult::Void, HostResult::Text,  HostResult::Bool,
                                           HostResult::Int,  HostResult::Long,  HostResult::Float,
                                           HostResult::Double};
    return kinds[value.index()];
}

std::string DescribeHostArgs(const HostArgs& args)
{
    std::string text = "(";
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        if (i > 0)
        {
            text += ", ";
        }
        const HostArg& arg = args[i];
        if (const auto* s = std::get_if<std::string>(&arg))
        {
            // JSON quoting keeps odd host texts on one readable line.
            text += nlohmann::json(*s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
        else if (const auto* b = std::get_if<bool>(&arg))
        {
            text += *b ? "true" : "false";
        }
        else if (const auto* n = std::get_if<std::int32_t>(&arg))
        {
            text += std::to_string(*n);
        }
        else
        {
            text += "null";
        }
    }
    return text + ")";
}

void HostTransport::Post(const std::string& method, const std::string& text, std::uint32_t delayFrames)
{
    // A transport without a queue loses the message silently, so AttachQueue has to come before
    // the first post.
    if (queue_)
    {
        queue_->Post("InlandSdk", method, text, delayFrames);
    }
}

HostValue NeutralHostValue(HostResult kind)
{
    switch (kind)
    {
    case HostResult::Void:
        return {};
    case HostResult::Text:
        return std::string();
    case HostResult::Bool:
        return false;
    case HostResult::Int:
        return std::int32_t{0};
    // The spelled-out width selects the Long alternative; the value has to hold the type that the
    // caller will look for.
    case HostResult::Long:
        return std::int64_t{0};
    case HostResult::Float:
        return 0.0f;
    case HostResult::Double:
        return 0.0;
    }
    return {};
}

HostValue NullHostTransport::Call(const std::string& method, const HostArgs& args, HostResult expected)
{
    return NeutralHostValue(expected);
}
