#pragma once

#include "framework/SingletonRegistry.h"

#include <memory>
#include <mutex>

// Base of the plain-object services: the one instance is made on first use, under a class-wide
// lock so a first use from another thread is safe too.
template <typename T> class SingleInstance
{
public:
    static T& instance() { return GetInstance(); }

    static T& GetInstance()
    {
        std::lock_guard<std::mutex> guard(m_lockObj);
        if (!m_instance)
        {
            m_instance = std::make_unique<T>();
            SingletonRegistry::Add([] { Release(); });
        }
        return *m_instance;
    }

    // Forgets the instance; the next access makes a new one. References taken earlier dangle, so
    // only tests (through SingletonRegistry) do this.
    static void Release()
    {
        std::unique_ptr<T> old;
        {
            std::lock_guard<std::mutex> guard(m_lockObj);
            old = std::move(m_instance);
        }
    }

    static bool HasInstance()
    {
        std::lock_guard<std::mutex> guard(m_lockObj);
        return m_instance != nullptr;
    }

protected:
    SingleInstance() = default;
    ~SingleInstance() = default;

private:
    static inline std::unique_ptr<T> m_instance;
    static inline std::mutex m_lockObj;
};
