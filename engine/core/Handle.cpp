/*
 * Keeps one process-wide table of slots that turns an index and generation pair into an object
 * pointer. Add fills a slot and hands out the pair, Remove empties it, and Find answers only while
 * the pair still matches. Nothing locks the table, so calls must not overlap across threads.
 */
#include "engine/core/Handle.h"

#include <vector>

namespace engine
{

namespace
{
struct Slot
{
    void* object = nullptr;
    std::uint32_t generation = 1;
};

struct Table
{
    std::vector<Slot> slots{Slot{}}; // slot 0 is never used
    std::vector<std::uint32_t> free;
    std::uint32_t live = 0;
};

Table& GetTable()
{
    // Allocated once and never deleted, so destructors of other static objects can still use the
    // table at exit.
    static Table* table = new Table();
    return *table;
}
} // namespace

HandleId HandleTable::Add(void* object)
{
    Table& table = GetTable();
    std::uint32_t index;
    if (!table.free.empty())
    {
        index = table.free.back();
        table.free.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back(Slot{});
    }
    // Taken only after push_back, which may move the slots.
    Slot& slot = table.slots[index];
    slot.object = object;
    ++table.live;
    return HandleId{index, slot.generation};
}

void HandleTable::Remove(HandleId id)
{
    Table& table = GetTable();
    if (id.index == 0 || id.index >= table.slots.size())
    {
        return;
    }
    Slot& slot = table.slots[id.index];
    // A repeated Remove stops here: after {5, 1} is removed slot 5 has generation 2, so its index
    // cannot enter the free list twice.
    if (slot.generation != id.generation || slot.object == nullptr)
    {
        return;
    }
    slot.object = nullptr;
    // Generation 0 is reserved for "no handle".
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    table.free.push_back(id.index);
    --table.live;
}

void* HandleTable::Find(HandleId id)
{
    Table& table = GetTable();
    if (id.index == 0 || id.index >= table.slots.size())
    {
        return nullptr;
    }
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::uint32_t HandleTable::LiveCount()
{
    return GetTable().live;
}

} // namespace engine
