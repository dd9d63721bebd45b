/*
 * Stores board records as one flat, row-by-row block of optional entries, inline for small boards
 * and in a vector for larger ones. Resize sets the count that picks the storage, and the accessors
 * check the range before they compute the flat index. An entry without a record is distinct from
 * one holding a default record.
 */
#include "board/BoardData.h"

#include <algorithm>

void BoardDataArray::Resize(int32_t rows, int32_t columns) {
    mRows = rows;
    mColumns = columns;
    mCount = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    if (mCount <= INLINE_ENTRIES) {
        mInline.fill(std::nullopt);
        mHeap.clear();
    } else {
        mHeap.assign(mCount, std::nullopt);
    }
}

BoardDataArray::BoardDataArray(int32_t rows, int32_t columns) {
    // Refused before Resize, where a negative size cast to size_t would become a huge count.
    if (rows <= 0 || columns <= 0) {
        return;
    }
    Resize(rows, columns);
}

BoardDataArray BoardDataArray::Complete(int32_t rows, int32_t columns) {
    BoardDataArray array;
    if (rows <= 0 || columns <= 0) {
        return array;
    }
    array.Resize(rows, columns);
    std::fill_n(array.Entries(), array.mCount, Entry(std::in_place));
    return array;
}

bool BoardDataArray::Has(int32_t row, int32_t column) const {
    return Get(row, column) != nullptr;
}

bool BoardDataArray::IsComplete() const {
    // all_of is true for an empty range, so an empty array is ruled out first.
    if (mCount == 0) {
        return false;
    }
    return std::all_of(Entries(), Entries() + mCount, [](const Entry& entry) { return entry; });
}

const BoardData* BoardDataArray::Get(int32_t row, int32_t column) const {
    if (!InRange(row, column)) {
        return nullptr;
    }
    // Flat index: row 2, column 3 of a 7-column board is entry 2 * 7 + 3 = 17.
    const Entry& entry = Entries()[static_cast<size_t>(row) * static_cast<size_t>(mColumns) +
                                   static_cast<size_t>(column)];
    return entry ? &*entry : nullptr;
}

BoardData* BoardDataArray::Get(int32_t row, int32_t column) {
    return const_cast<BoardData*>(static_cast<const BoardDataArray&>(*this).Get(row, column));
}

bool BoardDataArray::Set(int32_t row, int32_t column, BoardData record) {
    if (!InRange(row, column)) {
        return false;
    }
    Entries()[static_cast<size_t>(row) * static_cast<size_t>(mColumns) +
              static_cast<size_t>(column)] = record;
    return true;
}

void BoardDataArray::Reset(int32_t row, int32_t column) {
    if (InRange(row, column)) {
        Entries()[static_cast<size_t>(row) * static_cast<size_t>(mColumns) +
                  static_cast<size_t>(column)]
            .reset();
    }
}

bool BoardDataArray::operator==(const BoardDataArray& other) const {
    // The counts must agree before std::equal reads that many entries of the other array; the
    // sizes also tell 1 x 4 from 2 x 2.
    return mRows == other.mRows && mColumns == other.mColumns && mCount == other.mCount &&
           std::equal(Entries(), Entries() + mCount, other.Entries());
}
