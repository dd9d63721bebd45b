#pragma once

#include "engine/scene/Prefab.h"

#include <string>
#include <vector>

/// A named entry configured in the scene: a text key, an asset and an amount. The rating texts
/// use key and amount; the effects' dictionary uses key, asset and amount (pool size).
struct KeyValuePair {
    std::string key;
    engine::Prefab value;
    int amount = 0;
};

/// Scene assets by name.
class ObjectDictionary {
public:
    /// The asset of the first pair whose key is `name`; nullptr when none has it.
    const engine::Prefab* Get(const std::string& name) const {
        for (const KeyValuePair& pair : valuePairs) {
            if (pair.key == name) {
                return &pair.value;
            }
        }
        return nullptr;
    }

    std::vector<KeyValuePair> valuePairs;
};
