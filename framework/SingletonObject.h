#pragma once

#include "framework/SingletonRegistry.h"

#include <memory>
#include <mutex>

// Plain-object singletons without a lock (main thread only) and with one (SingletonObjectAsync),
// for classes with a parameterless constructor.
// Use: class ConfigManager : public SingletonObject<ConfigManager> { ... };
template <typename T> class SingletonObject
{
public:
    static T& Instance()
    {
        if (!_this)
        {
            _this = std::make_unique<T>();
            SingletonRegistry::Add([] { _this.reset(); });
        }
        return *_this;
    }

protected:
    SingletonObject() = default;
    ~SingletonObject() = default;

private:
    static inline std::unique_ptr<T> _this;
};

template <typename T> class SingletonObjectAsync
{
public:
    static T& Instance()
    {
        std::lock_guard<std::mutex> guard(locked);
        if (!_this)
        {
            _this = std::make_unique<T>();
            SingletonRegistry::Add([] {
                std::lock_guard<std::mutex> again(locked);
                _this.reset();
            });
        }
        return *_this;
    }

protected:
    SingletonObjectAsync() = default;
    ~SingletonObjectAsync() = default;

private:
    static inline std::unique_ptr<T> _this;
    static inline std::mutex locked;
};
