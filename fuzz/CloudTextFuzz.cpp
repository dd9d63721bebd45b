// Feeds arbitrary bytes to the cloud save reader, over a table that already holds values as at
// start-up. It must never crash; every entry it keeps must write back to a text that reads the
// same, and every getter on every entry must answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/DebugLog.h"
#include "save/GameSaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::DebugLog::SetEchoToStderr(false);
        engine::DebugLog::SetRingCapacity(16);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    GameSaveData table;
    table.Add<int32_t>("level", 9);
    table.Add<std::string>("musicVol", "1");
    table.Deserialize(text);

    for (const KeyValueType& entry : table.Entries()) {
        if (!SaveText::IsValidKey(entry.key) || !SaveText::IsValidValue(entry.type) ||
            !SaveText::IsValidValue(entry.value) ||
            entry.as_string != entry.key + ":" + entry.type + "_" + entry.value ||
            table.Find(entry.key) != &entry)
            std::abort();
        int32_t i = 0;
        float f = 0;
        uint32_t u = 0;
        std::string s;
        const bool isString = table.GetString(entry.key, s);
        if (isString != GameSaveData::IsString(entry.type) || (isString && s != entry.value))
            std::abort();
        if ((table.GetInt(entry.key, i) && !GameSaveData::IsInt(entry.type)) ||
            (table.GetFloat(entry.key, f) && !GameSaveData::IsFloat(entry.type)) ||
            (table.GetUint(entry.key, u) && !GameSaveData::IsUint(entry.type)))
            std::abort();
    }

    const std::string written = table.Serialize();
    GameSaveData reread;
    reread.Deserialize(written);
    if (reread.Serialize() != written || reread.Entries().size() != table.Entries().size())
        std::abort();
    return 0;
}
