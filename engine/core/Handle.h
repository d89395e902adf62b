#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine
{

// A slot in the handle table; every scene object and component owns one while it is alive.
struct HandleId
{
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 never names a live slot
};

// Maps handle ids to live objects. A slot's generation moves on when its object is destroyed, so an
// old handle never finds the next object that reuses the slot.
class HandleTable
{
public:
    static HandleId Add(void* object);
    static void Remove(HandleId id);
    static void* Find(HandleId id);
    static std::uint32_t LiveCount();
};

// A weak reference to a scene object or component that reads as null once the target is destroyed.
// T must declare `using HandleBase = ...;` (SceneObject and Component do) and a `GetHandleId()`.
template <typename T> class Handle
{
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target)
    {
        if (target != nullptr)
        {
            id_ = target->GetHandleId();
        }
    }
    template <typename U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get()))
    {
    }

    T* Get() const
    {
        if (id_.generation == 0)
        {
            return nullptr;
        }
        void* raw = HandleTable::Find(id_);
        if (raw == nullptr)
        {
            return nullptr;
        }
        using Base = typename T::HandleBase;
        return static_cast<T*>(static_cast<Base*>(raw));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }
    void Reset() { id_ = {}; }
    HandleId Id() const { return id_; }

    friend bool operator==(const Handle& a, const Handle& b)
    {
        return a.Get() == b.Get();
    }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    HandleId id_;
};

} // namespace engine
