#include "framework/QueueAsync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using VoExtension::QueueAsync;

TEST(QueueAsync, ADrainTakesWhatCameBeforeItsSwitchAndAnEmptyFunctionDropsTheItems)
{
    QueueAsync<int> queue;
    queue.Enqueue(1);
    queue.Enqueue(2);
    std::vector<int> got;
    queue.DequeueSafeAll([&](int& n) {
        got.push_back(n);
        queue.Enqueue(n * 10); // lands in the receiving queue: the next drain's
    });
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.Count(), 0);

    queue.DequeueSafeAll();
    got.clear();
    queue.DequeueSafeAll([&](int& n) { got.push_back(n); });
    EXPECT_TRUE(got.empty()); // 10 and 20 went with the drain that had no function

    queue.Enqueue(3);
    queue.SwitchQueueIndex();
    EXPECT_EQ(queue.Count(), 1);
    queue.Enqueue(4);
    got.clear();
    queue.DequeueSafeAll([&](int& n) { got.push_back(n); });
    EXPECT_EQ(got, (std::vector<int>{4})); // 3 waits in the other queue for the drain after
    queue.DequeueSafeAll([&](int& n) { got.push_back(n); });
    EXPECT_EQ(got, (std::vector<int>{4, 3}));
}

// Several producers and one consumer draining while they write: every item arrives once, and each
// producer's items in the order it added them. CI also runs this under the thread sanitizer.
TEST(QueueAsync, SeveralWritersLoseNothingAndKeepTheirOwnOrder)
{
    constexpr int kWriters = 4;
    constexpr int kItems = 20000;
    QueueAsync<std::pair<int, int>> queue;
    std::vector<std::vector<int>> seen(kWriters);
    std::atomic<int> done{0};

    std::thread consumer([&] {
        const auto take = [&](std::pair<int, int>& item) { seen[static_cast<std::size_t>(item.first)].push_back(item.second); };
        while (done.load() < kWriters)
        {
            queue.DequeueSafeAll(take);
            std::this_thread::yield();
        }
        // Two drains: the last items may sit in either queue.
        queue.DequeueSafeAll(take);
        queue.DequeueSafeAll(take);
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
    {
        writers.emplace_back([&, w] {
            for (int i = 0; i < kItems; ++i)
            {
                queue.Enqueue({w, i});
            }
            ++done;
        });
    }
    for (auto& writer : writers)
    {
        writer.join();
    }
    consumer.join();

    for (int w = 0; w < kWriters; ++w)
    {
        const auto& items = seen[static_cast<std::size_t>(w)];
        ASSERT_EQ(items.size(), static_cast<std::size_t>(kItems)) << "writer " << w;
        for (int i = 0; i < kItems; ++i)
        {
            ASSERT_EQ(items[static_cast<std::size_t>(i)], i) << "writer " << w;
        }
    }
}

} // namespace
