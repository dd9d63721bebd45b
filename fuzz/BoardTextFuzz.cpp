// Feeds arbitrary text to the board text reader: it must never crash, and what it returns must
// be an array whose every present entry lies inside the size it reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "board/BoardDataUtils.h"
#include "engine/DebugLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::DebugLog::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    BoardDataArray board = BoardDataUtils::ParseTypesIntoBoardData(text);
    if (board.Rows() < 0 || board.Columns() < 0 || board.Rows() > BoardDataUtils::MAX_SIDE ||
        board.Columns() > BoardDataUtils::MAX_SIDE || board.IsEmpty() != (board.Rows() == 0)) {
        std::abort();
    }
    for (int32_t row = 0; row < board.Rows(); ++row) {
        for (int32_t column = 0; column < board.Columns(); ++column) {
            if (const BoardData* cell = board.Get(row, column);
                cell != nullptr && (cell->vertexId != 0 || cell->objectId != 0)) {
                std::abort();
            }
        }
    }
    return 0;
}
