/*
 * Turns board text into an array of type records: the header line fixes the size, then data lines
 * are split at commas and written row by row. ParseShape must run before ParseRow, because it sets
 * the width and height that rows are checked against. A bad header yields an empty array, while a
 * bad line only leaves its own row empty.
 */
#include "board/BoardDataUtils.h"

#include <optional>
#include <string>

#include "engine/DebugLog.h"

namespace {

/// An unsigned decimal number, surrounding blanks (and a line's carriage return) allowed.
std::optional<uint32_t> ParseUnsigned(std::string_view field) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!field.empty() && blank(field.front())) {
        field.remove_prefix(1);
    }
    while (!field.empty() && blank(field.back())) {
        field.remove_suffix(1);
    }
    if (field.empty()) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // The value is at most UINT32_MAX before this step, so the 64-bit result cannot overflow;
        // 4294967296 is refused by the check below.
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > UINT32_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<uint32_t>(value);
}

/// Calls visit(field) for each comma-separated field; returns the number of fields.
template <typename Visit> int32_t ForEachField(std::string_view line, Visit&& visit) {
    // An empty line still counts as one empty field, and a trailing comma adds another: "1,2," has
    // three.
    int32_t count = 0;
    size_t start = 0;
    while (true) {
        size_t comma = line.find(',', start);
        std::string_view field = line.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        visit(count, field);
        ++count;
        if (comma == std::string_view::npos) {
            return count;
        }
        start = comma + 1;
    }
}

} // namespace

BoardDataArray BoardDataUtils::ParseTypesIntoBoardData(std::string_view type_data) {
    BoardDataUtils reader;
    size_t end = type_data.find('\n');
    // Without a line break end is npos, so the whole text is the header and the loop below does
    // not run.
    BoardDataArray board = reader.ParseShape(type_data.substr(0, end));
    if (board.IsEmpty()) {
        return board;
    }
    int32_t row = 0;
    while (end != std::string_view::npos) {
        size_t start = end + 1;
        end = type_data.find('\n', start);
        std::string_view line = type_data.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Blank lines, including a lone carriage return, are skipped without using up a row.
        if (line.size() < 2) {
            continue;
        }
        // The row advances even when the line is refused, so later lines keep their places.
        reader.ParseRow(line, board, row);
        ++row;
    }
    return board;
}

BoardDataArray BoardDataUtils::ParseShape(std::string_view shape) {
    // Cleared first, so that ParseRow rejects rows after a refused header.
    mWidth = 0;
    mHeight = 0;
    std::optional<uint32_t> sizes[2];
    int32_t fields = ForEachField(shape, [&](int32_t index, std::string_view field) {
        if (index < 2) {
            sizes[index] = ParseUnsigned(field);
        }
    });
    if (fields != 2) {
        engine::DebugLog::LogWarning("Board text: header is not two sizes: " + std::string(shape));
        return {};
    }
    // Compared while still unsigned, so a huge value cannot turn negative in the casts below.
    if (!sizes[0] || !sizes[1] || *sizes[0] == 0 || *sizes[1] == 0 ||
        *sizes[0] > static_cast<uint32_t>(MAX_SIDE) ||
        *sizes[1] > static_cast<uint32_t>(MAX_SIDE)) {
        engine::DebugLog::LogWarning("Board text: unusable board size: " + std::string(shape));
        return {};
    }
    mWidth = static_cast<int32_t>(*sizes[0]);
    mHeight = static_cast<int32_t>(*sizes[1]);
    return BoardDataArray(mHeight, mWidth);
}

bool BoardDataUtils::ParseRow(std::string_view row, BoardDataArray& board_data,
                              int32_t row_to_fill) const {
    if (mWidth <= 0 || row_to_fill < 0 || row_to_fill >= mHeight ||
        !board_data.InRange(row_to_fill, mWidth - 1)) {
        engine::DebugLog::LogWarning("Board text: row " + std::to_string(row_to_fill) +
                                     " is outside the board; line ignored");
        return false;
    }
    // Types are collected first, so a refused line writes nothing. ParseShape accepts no width
    // above MAX_SIDE, which keeps the indices inside this buffer.
    uint32_t types[MAX_SIDE];
    bool readable = true;
    int32_t fields = ForEachField(row, [&](int32_t index, std::string_view field) {
        // Extra fields are not stored but still count, so the line fails the check below.
        if (index >= mWidth) {
            return;
        }
        std::optional<uint32_t> value = ParseUnsigned(field);
        readable = readable && value.has_value();
        types[index] = value.value_or(0);
    });
    if (fields != mWidth || !readable) {
        engine::DebugLog::LogWarning("Board text: row " + std::to_string(row_to_fill) + " is not " +
                                     std::to_string(mWidth) + " type numbers; line ignored");
        return false;
    }
    for (int32_t column = 0; column < mWidth; ++column) {
        board_data.Set(row_to_fill, column, BoardData(types[column], 0, 0));
    }
    return true;
}
