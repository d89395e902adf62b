/*
 * Checks the order in which an Event calls its subscribers and how a Connection decides how long a
 * subscription lasts. Subscribers record their calls in local vectors or counters, which are
 * compared with the expected calls after a raise. Connections end subscriptions by being
 * destroyed, disconnected or cleared from the event's side, while a released one leaves the
 * subscription to the event. The last test covers the registry that tracks live events and can
 * empty them all, static ones included.
 */
#include "engine/core/Event.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using engine::Connection;
using engine::Event;

namespace
{
struct Publisher
{
    // Being static, it outlives any single test, so subscribers left on it would stay until
    // something empties it.
    static inline Event<int> changed;
};

class EventTest : public EngineFixture
{
};

TEST_F(EventTest, RaiseReachesEveryConnectedSubscriberInOrder)
{
    Event<int, const std::string&> event;
    std::vector<std::string> seen;
    Connection a = event.Connect([&](int n, const std::string& s) { seen.push_back("a" + std::to_string(n) + s); });
    Connection b = event.Connect([&](int n, const std::string& s) { seen.push_back("b" + std::to_string(n) + s); });
    event.Raise(1, "x");
    EXPECT_EQ(seen, (std::vector<std::string>{"a1x", "b1x"}));
    EXPECT_EQ(event.Count(), 2u);
}

// What happens during one raise to the subscribers around the one that acts.
TEST_F(EventTest, ChangesDuringARaise)
{
    struct Case
    {
        const char* name;
        // The action taken by the first subscriber, given the three connections (first, second, third).
        void (*act)(Event<>& event, std::vector<std::optional<Connection>>& connections, std::vector<int>& calls);
        std::vector<int> firstRaise;
        std::vector<int> secondRaise;
    };
    // The action runs inside subscriber 0, in the second raise too if that subscriber is still
    // connected. In the first case 0 drops 1, so the first raise gives {0, 2}; the second raise
    // disconnects the same connection again, which must change nothing. Clearing removes the
    // acting subscriber as well, hence the empty second list.
    const Case cases[] = {
        {"disconnecting a later one skips it at once",
         [](Event<>&, std::vector<std::optional<Connection>>& c, std::vector<int>&) { c[1]->Disconnect(); }, {0, 2}, {0, 2}},
        {"disconnecting itself keeps the others",
         [](Event<>&, std::vector<std::optional<Connection>>& c, std::vector<int>&) { c[0]->Disconnect(); }, {0, 1, 2}, {1, 2}},
        {"destroying a later subscriber's connection skips it",
         [](Event<>&, std::vector<std::optional<Connection>>& c, std::vector<int>&) { c[2].reset(); }, {0, 1}, {0, 1}},
        {"a subscriber connected during the raise waits for the next raise",
         [](Event<>& e, std::vector<std::optional<Connection>>& c, std::vector<int>& calls) {
             // The action runs again in the second raise, when there are already four connections;
             // the check keeps it to one addition.
             if (c.size() == 3)
             {
                 c.emplace_back(e.Connect([&calls] { calls.push_back(3); }));
             }
         },
         {0, 1, 2}, {0, 1, 2, 3}},
        {"clearing the event stops the rest of the raise",
         [](Event<>& e, std::vector<std::optional<Connection>>&, std::vector<int>&) { e.Clear(); }, {0}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Locals are destroyed in reverse order, so the connections end before the vector their
        // subscribers write to, and the event goes last.
        Event<> event;
        std::vector<int> calls;
        std::vector<std::optional<Connection>> connections;
        // At most four connections are ever held, so the one added in the middle of a raise never
        // makes the vector reallocate and move the others.
        connections.reserve(8);
        connections.emplace_back(event.Connect([&] {
            // Recorded before the action, which may remove this very subscriber; nothing captured
            // is used once the action has returned.
            calls.push_back(0);
            c.act(event, connections, calls);
        }));
        connections.emplace_back(event.Connect([&] { calls.push_back(1); }));
        connections.emplace_back(event.Connect([&] { calls.push_back(2); }));
        event.Raise();
        EXPECT_EQ(calls, c.firstRaise);
        calls.clear();
        event.Raise();
        EXPECT_EQ(calls, c.secondRaise);
    }
}

TEST_F(EventTest, ScopedConnectionsEndWithTheirOwner)
{
    Event<int> event;
    int calls = 0;
    {
        Connection scoped = event.Connect([&](int) { ++calls; });
        event.Raise(1);
    }
    event.Raise(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.Count(), 0u);

    // A moved connection keeps the subscription; the moved-from one no longer owns it.
    Connection first = event.Connect([&](int) { ++calls; });
    Connection second = std::move(first);
    EXPECT_FALSE(first.Connected());
    EXPECT_TRUE(second.Connected());
    // The count stood at 1, so reaching 2 shows one subscription after the move, neither lost nor
    // doubled.
    event.Raise(3);
    EXPECT_EQ(calls, 2);
}

TEST_F(EventTest, ReleasedConnectionsLastAndEventsMayDieFirst)
{
    Event<int> event;
    int calls = 0;
    // Without Release the temporary Connection would be destroyed at the end of this statement and
    // take the subscription with it.
    event.Connect([&](int) { ++calls; }).Release();
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(calls, 2);

    // Held by pointer so that the event can be destroyed while its connection is still in scope.
    auto shortLived = std::make_unique<Event<int>>();
    Connection connection = shortLived->Connect([&](int) { ++calls; });
    shortLived.reset();
    EXPECT_FALSE(connection.Connected());
    connection.Disconnect(); // harmless after the event is gone
}

TEST_F(EventTest, ResetAllEmptiesStaticEvents)
{
    // One released and one held subscription, to show that the reset removes both kinds.
    Publisher::changed.Connect([](int) {}).Release();
    Connection held = Publisher::changed.Connect([](int) {});
    ASSERT_EQ(Publisher::changed.Count(), 2u);
    engine::EventRegistry::ResetAll();
    EXPECT_EQ(Publisher::changed.Count(), 0u);
    EXPECT_FALSE(held.Connected());

    // Compared with a starting count because other events, such as the static one above, may
    // already be registered.
    const std::size_t before = engine::EventRegistry::EventCount();
    {
        Event<> local;
        EXPECT_EQ(engine::EventRegistry::EventCount(), before + 1);
    }
    EXPECT_EQ(engine::EventRegistry::EventCount(), before);
}

} // namespace
