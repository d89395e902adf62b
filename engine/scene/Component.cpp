/*
 * Ties a component to its scene object and passes its timed calls and routines to the scene's
 * shared services. The component keeps no list of its own; the services get it as the owner and
 * look entries up by owner and name. Most calls do nothing or return false while there is no
 * object. New work is also refused once the component is destroyed, but cancelling and stopping
 * still go through.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/DelayedCalls.h"
#include "engine/time/RoutineRunner.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine
{

Component::Component()
{
    handleId_ = HandleTable::Add(this);
}

Component::~Component()
{
    HandleTable::Remove(handleId_);
}

// Has no null check, unlike the calls below, so the component must already belong to an object.
Transform& Component::transform() const
{
    return object_->GetTransform();
}

void Component::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
    {
        return;
    }
    enabled_ = enabled;
    // The flag is stored before the scene is told, so the refresh sees the new state. Without an
    // object only the flag changes.
    if (object_ != nullptr && !destroyed_)
    {
        object_->GetScene().RefreshComponent(*this);
    }
}

bool Component::IsActiveAndEnabled() const
{
    return enabled_ && !destroyed_ && object_ != nullptr && object_->ActiveInHierarchy();
}

std::string Component::TypeName() const
{
    // Looks up the dynamic type, so a derived component gets its own registered name. Unregistered
    // types fall back to the demangled C++ name, then to the raw one.
    const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*this)));
    if (info != nullptr)
    {
        return info->name;
    }
    int status = 0;
    // The demangler returns memory from malloc, so it must be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(typeid(*this).name());
}

void Component::Invoke(const std::string& method, float seconds)
{
    if (object_ != nullptr && !destroyed_)
    {
        // The interval of -1 marks a call that does not repeat.
        object_->GetScene().GetDelayedCalls().Add(*this, method, seconds, -1.0f, nullptr);
    }
}

void Component::InvokeRepeating(const std::string& method, float delay, float interval)
{
    if (object_ != nullptr && !destroyed_)
    {
        // A negative interval is raised to 0, as it would otherwise look like the -1 of a single
        // call.
        object_->GetScene().GetDelayedCalls().Add(*this, method, delay, interval < 0.0f ? 0.0f : interval, nullptr);
    }
}

void Component::Invoke(std::function<void()> function, float seconds, const std::string& name)
{
    // An empty function is dropped silently, since it could not be called later.
    if (object_ != nullptr && !destroyed_ && function)
    {
        object_->GetScene().GetDelayedCalls().Add(*this, name, seconds, -1.0f, std::move(function));
    }
}

void Component::CancelInvoke(const std::string& name)
{
    if (object_ != nullptr)
    {
        object_->GetScene().GetDelayedCalls().Cancel(*this, name);
    }
}

void Component::CancelInvoke()
{
    if (object_ != nullptr)
    {
        object_->GetScene().GetDelayedCalls().CancelAll(*this);
    }
}

bool Component::IsInvoking(const std::string& name) const
{
    return object_ != nullptr && object_->GetScene().GetDelayedCalls().IsPending(*this, name);
}

bool Component::IsInvoking() const
{
    return object_ != nullptr && object_->GetScene().GetDelayedCalls().IsPending(*this);
}

RoutineId Component::StartRoutine(Routine routine, const std::string& name)
{
    // Being active is not enough: enabledCalled_ must be set too. A refused routine logs a warning
    // and returns 0 instead of an id.
    if (object_ == nullptr || !enabledCalled_ || !IsActiveAndEnabled())
    {
        Log::Warning(
            "a routine" + (name.empty() ? std::string() : " \"" + name + "\"") + " cannot start on " + TypeName() +
            (object_ != nullptr ? " of \"" + object_->Name() + "\"" : std::string()) + ": it is not enabled and active");
        return 0;
    }
    return object_->GetScene().GetRoutines().Start(*this, std::move(routine), name);
}

void Component::StopRoutine(const std::string& name)
{
    if (object_ != nullptr)
    {
        object_->GetScene().GetRoutines().Stop(*this, name);
    }
}

void Component::StopRoutine(RoutineId id)
{
    if (object_ != nullptr)
    {
        // Only the id is passed, not this component, so the id alone selects the routine.
        object_->GetScene().GetRoutines().Stop(id);
    }
}

void Component::StopAllRoutines()
{
    if (object_ != nullptr)
    {
        object_->GetScene().GetRoutines().StopAll(*this);
    }
}

bool Component::IsRoutineRunning(const std::string& name) const
{
    return object_ != nullptr && object_->GetScene().GetRoutines().IsRunning(*this, name);
}

} // namespace engine
