#pragma once

#include "engine/core/Event.h"

#include <memory>

// Counts the raises of an event with no arguments for as long as it lives.
struct EventCounter
{
    int count = 0;
    engine::Connection connection;
};

inline std::unique_ptr<EventCounter> CountRaises(engine::Event<>& event)
{
    auto counter = std::make_unique<EventCounter>();
    EventCounter* raw = counter.get();
    counter->connection = event.Connect([raw] { ++raw->count; });
    return counter;
}
