#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class SceneObject;

/// Fills a freshly made root object (components, children) so that it becomes one copy of the
/// prefab. Lifecycle hooks of what it adds run only after it returns, so Awake sees the whole copy.
using PrefabBuilder = std::function<void(SceneObject& root)>;

/// A template for scene objects: a name and a builder. Cheap to copy; an empty Prefab makes
/// nothing. Made by Scene::RegisterPrefab, copied into whoever instantiates it.
class Prefab {
public:
    Prefab() = default;
    Prefab(std::string name, PrefabBuilder builder, bool rect = false)
        : mData(std::make_shared<Data>(Data{std::move(name), std::move(builder), rect})) {}

    bool Valid() const { return mData && mData->builder; }
    const std::string& Name() const {
        static const std::string empty;
        return mData ? mData->name : empty;
    }
    /// Whether the copies' roots carry a rect transform.
    bool Rect() const { return mData && mData->rect; }
    void Build(SceneObject& root) const {
        if (Valid()) {
            mData->builder(root);
        }
    }

private:
    struct Data {
        std::string name;
        PrefabBuilder builder;
        bool rect;
    };
    std::shared_ptr<const Data> mData;
};

} // namespace engine
