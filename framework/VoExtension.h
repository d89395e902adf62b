#pragma once

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstddef>
#include <functional>
#include <iterator>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

// Generic helpers over the standard containers. An "array" is a std::vector that the operation
// never changes: the array helpers hand back a new one. A position outside the array, or any other
// argument the operation cannot use, gets a warning line and an unchanged copy.
namespace VoExtension
{

namespace detail
{
void WarnGetEmpty(long long index);
void WarnGetOutOfRange(std::size_t count, std::size_t lowered);
void WarnGetNegative(long long index);
void WarnBadPosition(const char* operation, long long index, std::size_t count);
void WarnRepeatedKey(const char* operation);

// Sets (and anything with a one-argument insert) take the item as a member; sequences append it.
template <typename C, typename V> void CollectionAdd(C& collection, const V& item)
{
    if constexpr (requires { collection.insert(item); })
    {
        collection.insert(item);
    }
    else
    {
        collection.push_back(item);
    }
}

// Sets erase the member; sequences erase the first equal element.
template <typename C, typename V> void CollectionRemove(C& collection, const V& item)
{
    if constexpr (requires { collection.erase(item); })
    {
        collection.erase(item);
    }
    else
    {
        auto found = std::find(collection.begin(), collection.end(), item);
        if (found != collection.end())
        {
            collection.erase(found);
        }
    }
}

template <typename Seq> using ElementOf = std::remove_cvref_t<decltype(*std::begin(std::declval<Seq&>()))>;
} // namespace detail

struct ArrayUtility
{
    // The first element for which the predicate holds (the walk stops there); else T{}.
    template <typename T, typename Pred> static T FindA(const std::vector<T>& array, Pred predicate)
    {
        for (const T& item : array)
        {
            if (predicate(item))
            {
                return item;
            }
        }
        return T{};
    }

    template <typename T, typename Pred> static std::vector<T> FindAll(const std::vector<T>& array, Pred predicate)
    {
        std::vector<T> found;
        std::copy_if(array.begin(), array.end(), std::back_inserter(found), predicate);
        return found;
    }

    template <typename T> static std::vector<T> Add(const std::vector<T>& array, const T& item)
    {
        std::vector<T> result = array;
        result.push_back(item);
        return result;
    }

    template <typename T> static std::vector<T> Copy(const std::vector<T>& array) { return array; }

    // index may be the count itself (appends).
    template <typename T> static std::vector<T> Insert(const std::vector<T>& array, const T& item, int index)
    {
        std::vector<T> result = array;
        if (index < 0 || static_cast<std::size_t>(index) > result.size())
        {
            detail::WarnBadPosition("Insert", index, result.size());
            return result;
        }
        result.insert(result.begin() + index, item);
        return result;
    }

    // newIndex counts after the element was taken out: [a, b, c, d] 0 -> 2 gives [b, c, a, d].
    template <typename T> static std::vector<T> Move(const std::vector<T>& array, int oldIndex, int newIndex)
    {
        std::vector<T> result = array;
        if (oldIndex < 0 || static_cast<std::size_t>(oldIndex) >= result.size())
        {
            detail::WarnBadPosition("Move", oldIndex, result.size());
            return result;
        }
        if (newIndex < 0 || static_cast<std::size_t>(newIndex) >= result.size())
        {
            detail::WarnBadPosition("Move", newIndex, result.size());
            return result;
        }
        T item = std::move(result[static_cast<std::size_t>(oldIndex)]);
        result.erase(result.begin() + oldIndex);
        result.insert(result.begin() + newIndex, std::move(item));
        return result;
    }

    // Without the first element equal to item.
    template <typename T> static std::vector<T> Remove(const std::vector<T>& array, const T& item)
    {
        std::vector<T> result = array;
        detail::CollectionRemove(result, item);
        return result;
    }

    template <typename T> static std::vector<T> RemoveAt(const std::vector<T>& array, int index)
    {
        std::vector<T> result = array;
        if (index < 0 || static_cast<std::size_t>(index) >= result.size())
        {
            detail::WarnBadPosition("RemoveAt", index, result.size());
            return result;
        }
        result.erase(result.begin() + index);
        return result;
    }

    template <typename T> static std::vector<T> Reverse(const std::vector<T>& array)
    {
        return std::vector<T>(array.rbegin(), array.rend());
    }

    template <typename T> static std::vector<T> Sort(const std::vector<T>& array)
    {
        std::vector<T> result = array;
        std::sort(result.begin(), result.end());
        return result;
    }

    // comparer(a, b) < 0 when a goes first, as a three-way comparison.
    template <typename T, typename Comparer> static std::vector<T> Sort(const std::vector<T>& array, Comparer comparer)
    {
        std::vector<T> result = array;
        std::sort(result.begin(), result.end(), [&](const T& a, const T& b) { return comparer(a, b) < 0; });
        return result;
    }

    // A later element with the same key replaces the earlier one.
    template <typename T, typename KeyFunc> static auto ToDictionary(const std::vector<T>& array, KeyFunc func)
    {
        std::map<std::remove_cvref_t<std::invoke_result_t<KeyFunc, const T&>>, T> result;
        for (const T& item : array)
        {
            result.insert_or_assign(func(item), item);
        }
        return result;
    }
};

struct ListUtility
{
    // Appends the first min(count, adds.size()) elements of adds.
    template <typename T> static void AddRange(std::vector<T>& list, const std::vector<T>& adds, int count)
    {
        const std::size_t take = count <= 0 ? 0 : std::min(adds.size(), static_cast<std::size_t>(count));
        list.insert(list.end(), adds.begin(), adds.begin() + static_cast<std::ptrdiff_t>(take));
    }

    // The count is taken once; elements the action appends are not visited. Removals shorten the walk.
    template <typename T, typename Action> static void ForEach(std::vector<T>& list, Action action)
    {
        const std::size_t count = list.size();
        for (std::size_t i = 0; i < count && i < list.size(); ++i)
        {
            action(list[i]);
        }
    }

    template <typename T, typename Action> static void ForEachi(std::vector<T>& list, Action action)
    {
        const std::size_t count = list.size();
        for (std::size_t i = 0; i < count && i < list.size(); ++i)
        {
            action(list[i], static_cast<int>(i));
        }
    }

    // Stops at the first true; the count is read again before each step.
    template <typename T, typename Func> static void ForEachBreakOnTrue(std::vector<T>& list, Func func)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            if (func(list[i]))
            {
                return;
            }
        }
    }

    // Past the end: the last element, with a warning. Empty list or negative index: T{}.
    template <typename T> static T Get(const std::vector<T>& list, int index)
    {
        if (list.empty())
        {
            detail::WarnGetEmpty(index);
            return T{};
        }
        if (index < 0)
        {
            detail::WarnGetNegative(index);
            return T{};
        }
        std::size_t at = static_cast<std::size_t>(index);
        if (at >= list.size())
        {
            at = list.size() - 1;
            detail::WarnGetOutOfRange(list.size(), at);
        }
        return list[at];
    }

    // Keys should be distinct; a repeated key keeps the first element and warns.
    template <typename T, typename KeyFunc> static auto ToDictionary(const std::vector<T>& list, KeyFunc func)
    {
        std::map<std::remove_cvref_t<std::invoke_result_t<KeyFunc, const T&>>, T> result;
        for (const T& item : list)
        {
            if (!result.emplace(func(item), item).second)
            {
                detail::WarnRepeatedKey("ListUtility::ToDictionary");
            }
        }
        return result;
    }
};

struct DictionaryExtension
{
    // With isoverride an existing key takes src's value; without, it keeps its own.
    template <typename Map, typename Src> static void Add(Map& map, const Src& src, bool isoverride)
    {
        for (const auto& [key, value] : src)
        {
            if (isoverride)
            {
                map.insert_or_assign(key, value);
            }
            else
            {
                map.emplace(key, value);
            }
        }
    }

    template <typename Map, typename Func> static Map FindAll(const Map& map, Func func)
    {
        Map result;
        FindAll(map, result, func);
        return result;
    }

    // Into a map (entries) or a list (values).
    template <typename Map, typename Out, typename Func> static void FindAll(const Map& map, Out& out, Func func)
    {
        for (const auto& [key, value] : map)
        {
            if (func(key, value))
            {
                if constexpr (requires { out.push_back(value); })
                {
                    out.push_back(value);
                }
                else
                {
                    out.insert_or_assign(key, value);
                }
            }
        }
    }

    template <typename Map, typename Func> static auto ConvertAll(const Map& map, Func func)
    {
        using Key = typename Map::key_type;
        using Value = std::remove_cvref_t<std::invoke_result_t<Func, const typename Map::mapped_type&>>;
        std::map<Key, Value> result;
        for (const auto& [key, value] : map)
        {
            result.emplace(key, func(value));
        }
        return result;
    }

    // The value under key; when absent, newfunc's value (or the default when newfunc is empty) is
    // stored under the key first.
    template <typename Map>
    static typename Map::mapped_type& GetOrNewAdd(Map& map, const typename Map::key_type& key,
                                                  const std::function<typename Map::mapped_type()>& newfunc = {})
    {
        auto found = map.find(key);
        if (found != map.end())
        {
            return found->second;
        }
        return map.emplace(key, newfunc ? newfunc() : typename Map::mapped_type{}).first->second;
    }
};

struct EnumerableUtility
{
    template <typename Seq, typename Pred> static detail::ElementOf<Seq> FindA(const Seq& sequence, Pred predicate)
    {
        for (const auto& item : sequence)
        {
            if (predicate(item))
            {
                return item;
            }
        }
        return detail::ElementOf<Seq>{};
    }

    // The element with the largest float score; the first of equal scores wins. An empty sequence
    // gives the default element and leaves maxf at the lowest float.
    template <typename Seq, typename Func> static detail::ElementOf<Seq> Max(const Seq& sequence, Func func, float& maxf)
    {
        return Best(sequence, func, -FLT_MAX, maxf, [](float a, float b) { return a > b; });
    }
    template <typename Seq, typename Func> static detail::ElementOf<Seq> Max(const Seq& sequence, Func func)
    {
        float ignored = 0.0f;
        return Max(sequence, func, ignored);
    }

    // The element with the smallest score (float or int, by what func returns).
    template <typename Seq, typename Func, typename Score>
        requires std::is_same_v<Score, float> || std::is_same_v<Score, int>
    static detail::ElementOf<Seq> Min(const Seq& sequence, Func func, Score& minf)
    {
        const Score start = std::is_same_v<Score, int> ? static_cast<Score>(INT_MAX) : static_cast<Score>(FLT_MAX);
        return Best(sequence, func, start, minf, [](Score a, Score b) { return a < b; });
    }
    template <typename Seq, typename Func> static detail::ElementOf<Seq> Min(const Seq& sequence, Func func)
    {
        using Raw = std::remove_cvref_t<std::invoke_result_t<Func, const detail::ElementOf<Seq>&>>;
        using Score = std::conditional_t<std::is_integral_v<Raw>, int, float>;
        Score ignored{};
        return Min(sequence, func, ignored);
    }

private:
    template <typename Seq, typename Func, typename Score, typename Better>
    static detail::ElementOf<Seq> Best(const Seq& sequence, Func func, Score start, Score& best, Better better)
    {
        detail::ElementOf<Seq> result{};
        best = start;
        for (const auto& item : sequence)
        {
            const Score score = static_cast<Score>(func(item));
            if (better(score, best))
            {
                best = score;
                result = item;
            }
        }
        return result;
    }
};

struct ICollectionExtension
{
    // When has is set: every element of list joins the collection, list is emptied, has cleared.
    template <typename C, typename L> static void Add(C& collection, L* list, bool& has)
    {
        if (list == nullptr || !has)
        {
            return;
        }
        for (const auto& item : *list)
        {
            detail::CollectionAdd(collection, item);
        }
        list->clear();
        has = false;
    }
    template <typename C, typename L> static void Add(C& collection, L& list, bool& has) { Add(collection, &list, has); }

    // The same, taking list's elements out of the collection.
    template <typename C, typename L> static void Remove(C& collection, L* list, bool& has)
    {
        if (list == nullptr || !has)
        {
            return;
        }
        for (const auto& item : *list)
        {
            detail::CollectionRemove(collection, item);
        }
        list->clear();
        has = false;
    }
    template <typename C, typename L> static void Remove(C& collection, L& list, bool& has)
    {
        Remove(collection, &list, has);
    }
};

namespace Hashset
{
struct HashSetExtention
{
    // The first member, in the set's iteration order, for which the predicate holds; else the default.
    template <typename Set, typename Pred> static detail::ElementOf<Set> Find(const Set& set, Pred predicate)
    {
        return EnumerableUtility::FindA(set, predicate);
    }
};
} // namespace Hashset

} // namespace VoExtension
