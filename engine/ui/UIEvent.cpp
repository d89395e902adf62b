/*
 * Runs, reads and writes the handlers that a template names for a widget's event.
 * ReadPersistentCalls turns a JSON list into PersistentCall records, resolving targets through the
 * ReferenceContext; UIEvent::Invoke later hands the records to InvokePersistentCall, which finds
 * the component and calls its method by name; WritePersistentCalls turns them back into JSON. A
 * record keeps the object and type name beside the component handle, so a call can search again
 * when the handle yields nothing.
 */
#include "engine/ui/UIEvent.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace engine::detail
{

// The stored handle wins; without it the object is searched by type name, or for its first live
// component that has the method. The record is const, so a component found here is not remembered
// and the next call searches again.
void InvokePersistentCall(const PersistentCall& call, const MethodArg& value)
{
    Component* component = call.component.Get();
    SceneObject* object = call.object.Get();
    if (component == nullptr && object != nullptr)
    {
        if (!call.typeName.empty())
        {
            component = object->GetComponent(call.typeName);
        }
        else
        {
            for (int i = 0; i < object->ComponentCount() && component == nullptr; ++i)
            {
                Component* candidate = object->GetComponentAt(i);
                if (candidate != nullptr && !candidate->IsDestroyed() && TypeRegistry::HasMethod(*candidate, call.method))
                {
                    component = candidate;
                }
            }
        }
    }
    if (component == nullptr)
    {
        Log::Warning(Format("UI handler {0}: its target {1} is gone or has no such component", call.method,
                            object != nullptr ? object->Path() : std::string("(none)")));
        return;
    }
    TypeRegistry::Call(*component, call.method, call.fixedArgument ? call.argument : value);
}

bool ReadPersistentCalls(const nlohmann::json& value, std::vector<PersistentCall>& calls,
                         const ReferenceContext& context)
{
    if (!value.is_array())
    {
        WarnField("handlers", "a list of {\"target\", \"method\"}", value);
        return false;
    }
    // Built aside so that a value that is not a list leaves the old calls alone. A malformed item
    // is skipped but the rest still replace them: three items with one lacking "method" give two
    // calls and a false result.
    std::vector<PersistentCall> read;
    bool ok = true;
    for (const nlohmann::json& item : value)
    {
        if (!item.is_object() || !item.contains("method") || !item["method"].is_string())
        {
            WarnField("handlers", "{\"target\": path, \"method\": name}", item);
            ok = false;
            continue;
        }
        PersistentCall call;
        call.method = item["method"].get<std::string>();
        const nlohmann::json target = item.contains("target") ? item["target"] : nlohmann::json("");
        const ComponentTarget resolved = context.ResolveComponent(target);
        call.object = ObjectRef(resolved.object);
        call.typeName = resolved.typeName;
        if (resolved.component != nullptr)
        {
            call.component = Handle<Component>(resolved.component);
        }
        else if (resolved.object != nullptr && !resolved.typeName.empty())
        {
            call.component = Handle<Component>(resolved.object->GetComponent(resolved.typeName));
        }
        if (auto arg = item.find("arg"); arg != item.end())
        {
            call.fixedArgument = true;
            if (arg->is_string())
            {
                call.argument = arg->get<std::string>();
            }
            else if (arg->is_number_integer() || arg->is_boolean())
            {
                // Booleans become 1 or 0. Integers are tested before is_number, which is true for
                // them as well, so 2 stays an int and 2.5 becomes a float.
                call.argument = arg->is_boolean() ? (arg->get<bool>() ? 1 : 0) : arg->get<int>();
            }
            else if (arg->is_number())
            {
                call.argument = arg->get<float>();
            }
        }
        // An unresolved target is reported but does not make the read fail, and the call stays in
        // the list.
        if (call.object.IsNull())
        {
            Log::Warning(Format("UI handler {0}: target {1} not found", call.method, DescribeJson(target)));
        }
        read.push_back(std::move(call));
    }
    calls = std::move(read);
    return ok;
}

nlohmann::json WritePersistentCalls(const std::vector<PersistentCall>& calls, const ReferenceContext& context)
{
    nlohmann::json out = nlohmann::json::array();
    for (const PersistentCall& call : calls)
    {
        nlohmann::json item;
        item["target"] = call.component ? context.WriteComponent(call.component.Get())
                                        : context.WriteObject(call.object.Get());
        item["method"] = call.method;
        if (call.fixedArgument)
        {
            if (const auto* text = std::get_if<std::string>(&call.argument))
            {
                item["arg"] = *text;
            }
            else if (const auto* number = std::get_if<int>(&call.argument))
            {
                item["arg"] = *number;
            }
            else if (const auto* real = std::get_if<float>(&call.argument))
            {
                item["arg"] = *real;
            }
        }
        out.push_back(std::move(item));
    }
    return out;
}

} // namespace engine::detail
