#include "board/BoardData.h"

BoardDataArray::BoardDataArray(int32_t rows, int32_t columns) {
    if (rows <= 0 || columns <= 0) {
        return;
    }
    mRows = rows;
    mColumns = columns;
    mCells.resize(static_cast<size_t>(rows) * static_cast<size_t>(columns));
}

BoardDataArray BoardDataArray::Complete(int32_t rows, int32_t columns) {
    BoardDataArray array;
    if (rows <= 0 || columns <= 0) {
        return array;
    }
    array.mRows = rows;
    array.mColumns = columns;
    array.mCells.assign(static_cast<size_t>(rows) * static_cast<size_t>(columns),
                        std::optional<BoardData>(std::in_place));
    return array;
}

bool BoardDataArray::Has(int32_t row, int32_t column) const {
    return Get(row, column) != nullptr;
}

bool BoardDataArray::IsComplete() const {
    if (mCells.empty()) {
        return false;
    }
    for (const auto& cell : mCells) {
        if (!cell) {
            return false;
        }
    }
    return true;
}

const BoardData* BoardDataArray::Get(int32_t row, int32_t column) const {
    if (!InRange(row, column)) {
        return nullptr;
    }
    const auto& cell = mCells[static_cast<size_t>(row) * static_cast<size_t>(mColumns) +
                              static_cast<size_t>(column)];
    return cell ? &*cell : nullptr;
}

BoardData* BoardDataArray::Get(int32_t row, int32_t column) {
    return const_cast<BoardData*>(static_cast<const BoardDataArray&>(*this).Get(row, column));
}

bool BoardDataArray::Set(int32_t row, int32_t column, BoardData record) {
    if (!InRange(row, column)) {
        return false;
    }
    mCells[static_cast<size_t>(row) * static_cast<size_t>(mColumns) + static_cast<size_t>(column)] =
        std::move(record);
    return true;
}

void BoardDataArray::Reset(int32_t row, int32_t column) {
    if (InRange(row, column)) {
        mCells[static_cast<size_t>(row) * static_cast<size_t>(mColumns) +
               static_cast<size_t>(column)]
            .reset();
    }
}
