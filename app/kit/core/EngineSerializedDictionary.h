#pragma once

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace Utils {

// A dictionary the engine can store: its entries are mirrored into two parallel
// lists before the engine writes it and rebuilt from them after it reads it.
template <class K, class V> class EngineSerializedDictionary : public std::unordered_map<K, V> {
public:
    std::vector<K> keyData;
    std::vector<V> valueData;

    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const auto& [key, value] : *this) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }

    // Extra elements of the longer list are ignored; a repeated key keeps its last value.
    void OnAfterDeserialize() {
        this->clear();
        const size_t count = std::min(keyData.size(), valueData.size());
        for (size_t i = 0; i < count; ++i)
            this->insert_or_assign(keyData[i], valueData[i]);
    }
};

} // namespace Utils
