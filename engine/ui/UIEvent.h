#pragma once

#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine
{

class ReferenceContext;

// A handler named in a template: a method registered for a component type, called by name.
//   { "target": "Panel/Buttons#HomePanel", "method": "OnClickedPlay" }
//   { "target": "", "method": "SetPage", "arg": 2 }   (a fixed argument replaces the event's value)
// Without "#Type" the call goes to the first component of the target that has the method.
struct PersistentCall
{
    ObjectRef object;
    Handle<Component> component;
    std::string typeName;
    std::string method;
    MethodArg argument;
    bool fixedArgument = false;
};

namespace detail
{
void InvokePersistentCall(const PersistentCall& call, const MethodArg& value);
bool ReadPersistentCalls(const nlohmann::json& value, std::vector<PersistentCall>& calls,
                         const ReferenceContext& context);
nlohmann::json WritePersistentCalls(const std::vector<PersistentCall>& calls, const ReferenceContext& context);

inline MethodArg ToMethodArg() { return {}; }
inline MethodArg ToMethodArg(bool value) { return value ? 1 : 0; }
inline MethodArg ToMethodArg(int value) { return value; }
inline MethodArg ToMethodArg(float value) { return value; }
inline MethodArg ToMethodArg(const std::string& value) { return value; }
} // namespace detail

// A widget's event (a click, a value change): handlers named in its template, called first, then
// listeners added in code. A listener added or removed while the event runs takes effect from the
// next time.
template <typename... Args> class UIEvent
{
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener)
    {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(int id)
    {
        std::erase_if(listeners_, [id](const Entry& entry) { return entry.id == id; });
    }
    // Listeners added in code only; the template's handlers stay.
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    std::vector<PersistentCall>& PersistentCalls() { return persistent_; }
    const std::vector<PersistentCall>& PersistentCalls() const { return persistent_; }
    void AddPersistentCall(PersistentCall call) { persistent_.push_back(std::move(call)); }

    void Invoke(Args... args)
    {
        const std::vector<PersistentCall> calls = persistent_;
        const MethodArg value = detail::ToMethodArg(args...);
        for (const PersistentCall& call : calls)
        {
            detail::InvokePersistentCall(call, value);
        }
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& entry : snapshot)
        {
            if (entry.listener)
            {
                entry.listener(args...);
            }
        }
    }

private:
    struct Entry
    {
        int id;
        Listener listener;
    };
    std::vector<PersistentCall> persistent_;
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

} // namespace engine
