#pragma once

#include "engine/time/Routine.h"
#include "framework/SingletonMono.h"
#include "framework/TemplateAsset.h"
#include "framework/TextAsset.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine
{
class AudioClip;
class Sprite;
class Texture;
class SceneObject;
} // namespace engine

// Loads packaged resources by path (no extension) from the assets folder and keeps them by type
// and path. Which files a type reads is registered per type: text, audio clips, textures and
// templates are known from the start; other modules register their own types.
class ResourceManager final : public SingletonMono<ResourceManager>
{
public:
    template <typename T> using Reader = std::function<std::shared_ptr<T>(const std::string& file)>;

    // The extensions a file of T may have ("" for a name given with its extension) and how a file
    // becomes a T; null from the reader means it could not be read.
    template <typename T>
    static void RegisterLoader(const std::string& typeName, std::vector<std::string> extensions, Reader<T> reader)
    {
        RegisterErased(KeyOf<T>(), Loader{typeName, std::move(extensions), [reader](const std::string& file) {
                                              return std::static_pointer_cast<void>(reader(file));
                                          }});
    }

    // The cached T of the path, else the packaged one, which is then cached. None, with the line
    // "<path> asset == null pls check the path", when it is missing.
    template <typename T> std::shared_ptr<T> Load(const std::string& path)
    {
        return std::static_pointer_cast<T>(LoadErased(KeyOf<T>(), path));
    }
    // Every T in the folder, sorted by file name, not cached.
    template <typename T> std::vector<std::shared_ptr<T>> LoadAll(const std::string& path)
    {
        std::vector<std::shared_ptr<T>> all;
        for (auto& item : LoadAllErased(KeyOf<T>(), path))
        {
            all.push_back(std::static_pointer_cast<T>(item));
        }
        return all;
    }
    // For types that find their own files by resource path (for example through a manifest): the
    // reader gets the path, already checked to stay inside the assets folder.
    template <typename T> static void RegisterPathLoader(const std::string& typeName, Reader<T> reader)
    {
        RegisterErased(KeyOf<T>(), Loader{typeName, {}, [reader](const std::string& path) {
                                              return std::static_pointer_cast<void>(reader(path));
                                          },
                                          true});
    }

    // Calls endcall with the resource (or none) in a later frame; at once when it is cached. Every
    // caller of a path that is still loading is called back once, when the load completes.
    template <typename T> void LoadAsync(const std::string& path, std::function<void(std::shared_ptr<T>)> endcall)
    {
        if (!endcall)
        {
            LoadAsyncErased(KeyOf<T>(), path, nullptr);
            return;
        }
        LoadAsyncErased(KeyOf<T>(), path,
                        [endcall](std::shared_ptr<void> item) { endcall(std::static_pointer_cast<T>(item)); });
    }
    // The body of the asynchronous load of a path.
    template <typename T> engine::Routine StartLoad(std::string path) { return StartLoadErased(KeyOf<T>(), path); }

    std::shared_ptr<TemplateAsset> LoadUI(const std::string& assetName);
    std::shared_ptr<engine::AudioClip> LoadAudioClip(const std::string& assetName);
    std::shared_ptr<engine::Sprite> LoadSprite(const std::string& assetName);
    std::shared_ptr<engine::Texture> LoadTexture(const std::string& assetName);
    std::shared_ptr<TextAsset> LoadBytes(const std::string& assetName);
    std::shared_ptr<TemplateAsset> LoadEffectObj(const std::string& assetName);
    // Releases every resource cached under the path.
    void UnloadAsset(const std::string& path);

    // Shorthands by full resource path.
    std::optional<std::string> LoadText(const std::string& path);
    engine::SceneObject* LoadTemplate(const std::string& path, engine::SceneObject* parent = nullptr);
    std::shared_ptr<engine::AudioClip> LoadAudio(const std::string& path);

    bool IsLoading(const std::string& path) const;
    std::size_t CachedCount() const { return _loadeds.size(); }

private:
    using TypeKey = const void*;
    using Callback = std::function<void(std::shared_ptr<void>)>;
    struct Loader
    {
        std::string typeName;
        std::vector<std::string> extensions;
        std::function<std::shared_ptr<void>(const std::string&)> read;
        bool byPath = false; // read takes the resource path, not a file
    };
    using Key = std::pair<TypeKey, std::string>;

    // One key per type, usable with types that are only declared here.
    template <typename T> static TypeKey KeyOf()
    {
        static const char key = 0;
        return &key;
    }

    static std::map<TypeKey, Loader>& LoaderMap();
    static void RegisterErased(TypeKey type, Loader loader);
    static const Loader* FindLoader(TypeKey type);
    std::shared_ptr<void> LoadErased(TypeKey type, const std::string& path);
    std::vector<std::shared_ptr<void>> LoadAllErased(TypeKey type, const std::string& path);
    void LoadAsyncErased(TypeKey type, const std::string& path, Callback endcall);
    engine::Routine StartLoadErased(TypeKey type, std::string path);
    // The packaged resource, uncached; none without a log line when it is missing.
    static std::shared_ptr<void> ReadPackaged(TypeKey type, const std::string& path);
    // The folder loaders log a miss themselves as well.
    template <typename T> std::shared_ptr<T> LoadFromFolder(const std::string& folder, const std::string& name);
    static void LogMissing(const std::string& path);

    std::map<Key, std::shared_ptr<void>> _loadeds;
    // Paths loading now, with everyone waiting for each.
    std::map<Key, std::vector<Callback>> _loadings;
};

void RegisterResourceManager();
