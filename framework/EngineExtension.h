#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/SceneObjectUtility.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace EngineExtension
{

struct TransformUtility
{
    // trans itself when its name matches, else the first match depth first in child order.
    static engine::Transform* FindChildByName(engine::Transform* trans, std::string_view name);
    template <typename T> static T* GetComponentOrAdd(engine::Transform* trans)
    {
        return SceneObjectUtility::GetComponentOrAdd<T>(trans == nullptr ? nullptr : &trans->GetObject());
    }
    static bool PlayEffect2(engine::Transform*, const std::string&, float) { return true; }
    static void ResourcesLoad() {}
};

struct DataAssetUtility
{
    // A new asset of T named after its class.
    template <typename T> static std::shared_ptr<T> CreateInstance()
    {
        auto asset = std::make_shared<T>();
        asset->name = SimpleName(std::type_index(typeid(T)));
        return asset;
    }
    // A new asset of the described class tp, as T; null when tp cannot be made or is not a T.
    template <typename T> static std::shared_ptr<T> CreateInstance(std::type_index tp)
    {
        return std::dynamic_pointer_cast<T>(Create(tp));
    }
    template <typename T> static std::shared_ptr<T> Instantiate(const engine::DataAsset& source)
    {
        return std::dynamic_pointer_cast<T>(Instantiate0(source));
    }
    // A copy of source and of every asset it reaches, the copies pointing at each other.
    static std::shared_ptr<engine::DataAsset> Instantiate0(const engine::DataAsset& source);

    static std::shared_ptr<engine::DataAsset> Create(std::type_index tp);
    static std::string SimpleName(std::type_index tp);
};

} // namespace EngineExtension

// Small helpers over transforms, components and lists.
struct CustomExtensionMethods
{
    // World position zero, local rotation identity, local scale one.
    static void ResetTransformation(engine::Transform& trans);
    template <typename T> static T* GetOrAddComponent(engine::Component& child)
    {
        return SceneObjectUtility::GetComponentOrAdd<T>(child.GetObject());
    }

    template <typename T> static void Shuffle(std::vector<T>& ts)
    {
        for (int i = 0; i + 1 < static_cast<int>(ts.size()); ++i)
        {
            const int r = engine::Random::Range(i, static_cast<int>(ts.size()));
            std::swap(ts[static_cast<std::size_t>(i)], ts[static_cast<std::size_t>(r)]);
        }
    }

    // An empty list gives T{} with an error line.
    template <typename T> static T RandomItem(const std::vector<T>& list)
    {
        if (list.empty())
        {
            LogEmptyRandomItem();
            return T{};
        }
        return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }

    template <typename T> static void Swap(std::vector<T>& list, int indexA, int indexB)
    {
        if (!InRange(indexA, list.size()) || !InRange(indexB, list.size()))
        {
            LogBadSwap(indexA, indexB, list.size());
            return;
        }
        std::swap(list[static_cast<std::size_t>(indexA)], list[static_cast<std::size_t>(indexB)]);
    }

    // Chunks of subListSize in order, the last holding the rest. A size below 1 gives one chunk.
    template <typename T> static std::vector<std::vector<T>> DivideList(const std::vector<T>& listItems, int subListSize)
    {
        if (subListSize < 1)
        {
            LogBadChunkSize(subListSize, subListSize);
            return OneChunk(listItems);
        }
        std::vector<std::vector<T>> chunks;
        for (std::size_t at = 0; at < listItems.size(); at += static_cast<std::size_t>(subListSize))
        {
            const std::size_t end = std::min(listItems.size(), at + static_cast<std::size_t>(subListSize));
            chunks.emplace_back(listItems.begin() + static_cast<std::ptrdiff_t>(at), listItems.begin() + static_cast<std::ptrdiff_t>(end));
        }
        return chunks;
    }

    // Chunks of random sizes in [min, max); a last chunk of 7 or fewer joins the one before it.
    // Sizes of 0 mean 2 and 10; a minimum below 1 or an empty range gives one chunk.
    template <typename T>
    static std::vector<std::vector<T>> DivideListRandomly(const std::vector<T>& listItems, int minSubListSize, int maxSubListSize)
    {
        if (minSubListSize == 0 || maxSubListSize == 0)
        {
            minSubListSize = 2;
            maxSubListSize = 10;
        }
        if (minSubListSize < 1 || maxSubListSize <= minSubListSize)
        {
            LogBadChunkSize(minSubListSize, maxSubListSize);
            return OneChunk(listItems);
        }
        std::vector<std::vector<T>> chunks;
        std::size_t at = 0;
        while (at < listItems.size())
        {
            const auto length = static_cast<std::size_t>(engine::Random::Range(minSubListSize, maxSubListSize));
            const std::size_t end = std::min(listItems.size(), at + length);
            chunks.emplace_back(listItems.begin() + static_cast<std::ptrdiff_t>(at), listItems.begin() + static_cast<std::ptrdiff_t>(end));
            at = end;
        }
        // A single small chunk has nothing to join and stays.
        if (chunks.size() >= 2 && chunks.back().size() <= 7)
        {
            auto& before = chunks[chunks.size() - 2];
            before.insert(before.end(), chunks.back().begin(), chunks.back().end());
            chunks.pop_back();
        }
        return chunks;
    }

private:
    template <typename T> static std::vector<std::vector<T>> OneChunk(const std::vector<T>& listItems)
    {
        std::vector<std::vector<T>> chunks;
        if (!listItems.empty())
        {
            chunks.push_back(listItems);
        }
        return chunks;
    }
    static bool InRange(int index, std::size_t count) { return index >= 0 && static_cast<std::size_t>(index) < count; }
    static void LogEmptyRandomItem();
    static void LogBadSwap(int a, int b, std::size_t count);
    static void LogBadChunkSize(int min, int max);
};
