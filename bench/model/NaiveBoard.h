#pragma once

#include <array>
#include <cstdint>

#include "engine/Random.h"

/// The reference the matching engine is measured against: a plain 7 x 7 array of types that
/// rescans the whole board for lines after every change and tries every swap to find moves. Fills
/// are random (no move forcing).
class NaiveBoard {
public:
    static constexpr int32_t SIDE = 7;
    static constexpr int32_t CELLS = SIDE * SIDE;
    static constexpr int32_t TYPES = 6;
    static constexpr int8_t EMPTY = -1;
    using Marks = std::array<bool, CELLS>;
    /// Per direction (left, right, up, down) the cells a swap would clear, and how many.
    struct SwapOptions {
        std::array<std::array<int8_t, CELLS>, 4> cells{};
        std::array<int32_t, 4> count{};
    };

    explicit NaiveBoard(uint64_t seed);

    /// A random board with its lines cleared.
    void NewBoard();
    /// A full turn: false (and nothing changed) when the swap makes no line.
    bool Turn(int32_t a, int32_t b);
    bool SwapMakesLine(int32_t a, int32_t b);
    bool AnySwapPossible();
    void GetSwapOptions(int32_t cell, SwapOptions& options);
    /// Neighbour of a cell in direction 0..3 (left, right, up, down), -1 off the board.
    static int32_t Neighbour(int32_t cell, int32_t direction);

    std::array<int8_t, CELLS> mCells{};

private:
    bool MarkLines(Marks& marks) const;
    void Settle();
    void Fall();
    void Fill();
    engine::RandomGenerator mRandom;
};
