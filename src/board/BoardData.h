#pragma once

#include "board/BoardSize.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

/// One cell of a board snapshot, or one requested change of a cell. Plain data, so a snapshot of
/// records is copied and freed as one block.
class BoardData {
public:
    using CellAddress = std::array<int32_t, 2>;

    BoardData() = default;
    /// A snapshot cell: type, vertex and object ids; no cell address.
    BoardData(uint32_t t, uint32_t vid, uint32_t oid) : type(t), vertexId(vid), objectId(oid) {}
    /// A requested change: type and the cell address [column, row]; ids stay 0.
    BoardData(uint32_t t, const CellAddress& cell) : type(t), indices(cell) {}
    /// The same from a list; one with fewer than two entries names no cell.
    BoardData(uint32_t t, std::span<const int32_t> list) : type(t) {
        if (list.size() >= 2) {
            indices = CellAddress{list[0], list[1]};
        }
    }

    bool operator==(const BoardData&) const = default;

    uint32_t type = 0;
    uint32_t vertexId = 0;
    /// All bits set (-1) when the cell is empty.
    uint32_t objectId = 0;
    /// Absent unless built from a cell address; then [column, row].
    std::optional<CellAddress> indices;
};
static_assert(std::is_trivially_copyable_v<BoardData>);

/// A [row][column] array of board records. An entry can be empty: a board text that misses a row
/// leaves its entries empty, and a consumer must check before reading them. Snapshots taken from
/// the mesh are always complete.
class BoardDataArray {
public:
    BoardDataArray() = default;
    /// rows x columns empty entries; negative sizes give an empty array.
    BoardDataArray(int32_t rows, int32_t columns);
    /// rows x columns default records, every entry present (a snapshot before it is written).
    static BoardDataArray Complete(int32_t rows, int32_t columns);
    /// rows x columns records, every entry present, each written once: entry n of the flat order
    /// (row * columns + column) is make(n).
    template <class Make>
    static BoardDataArray Complete(int32_t rows, int32_t columns, const Make& make) {
        BoardDataArray array;
        if (rows <= 0 || columns <= 0) {
            return array;
        }
        array.Resize(rows, columns);
        Entry* entries = array.Entries();
        for (size_t n = 0; n < array.mCount; ++n) {
            entries[n].emplace(make(n));
        }
        return array;
    }

    int32_t Rows() const { return mRows; }
    int32_t Columns() const { return mColumns; }
    /// True when the array has no entries at all (0 rows or 0 columns).
    bool IsEmpty() const { return mCount == 0; }
    bool InRange(int32_t row, int32_t column) const {
        return row >= 0 && row < mRows && column >= 0 && column < mColumns;
    }
    /// True when (row, column) is inside the array and holds a record.
    bool Has(int32_t row, int32_t column) const;
    /// True when every entry holds a record (and the array is not empty).
    bool IsComplete() const;

    /// The record at (row, column); nullptr when outside the array or empty.
    const BoardData* Get(int32_t row, int32_t column) const;
    BoardData* Get(int32_t row, int32_t column);
    /// The record at (row, column); the entry must be present (see Has).
    const BoardData& At(int32_t row, int32_t column) const { return *Get(row, column); }
    BoardData& At(int32_t row, int32_t column) { return *Get(row, column); }
    /// Stores a record; false (and nothing stored) when (row, column) is outside the array.
    bool Set(int32_t row, int32_t column, BoardData record);
    /// Empties one entry.
    void Reset(int32_t row, int32_t column);
    /// The present record at flat index row * Columns() + column; both must hold.
    BoardData& Flat(size_t index) { return *Entries()[index]; }

    bool operator==(const BoardDataArray& other) const;

private:
    using Entry = std::optional<BoardData>;
    /// The game's 7 x 7 boards keep their entries inline, so that a snapshot is one block and is
    /// copied as one; larger arrays (only read from text) keep them on the heap.
    static constexpr size_t INLINE_ENTRIES = BOARD_COLUMNS * BOARD_ROWS;

    /// rows x columns empty entries; both must be positive.
    void Resize(int32_t rows, int32_t columns);
    Entry* Entries() { return mCount <= INLINE_ENTRIES ? mInline.data() : mHeap.data(); }
    const Entry* Entries() const {
        return mCount <= INLINE_ENTRIES ? mInline.data() : mHeap.data();
    }

    int32_t mRows = 0;
    int32_t mColumns = 0;
    size_t mCount = 0;
    std::array<Entry, INLINE_ENTRIES> mInline{};
    std::vector<Entry> mHeap;
};
