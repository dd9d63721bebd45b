#pragma once

#include "board/BoardPieceMoves.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// What kind of extra information an animation step carries. Only NEXT_TO_CAGE is attached by
/// the board; the others are reserved for the presentation.
enum class BoardUpdateInformationType : int32_t { NEXT_TO_CAGE = 0, L_SHAPE = 1, TYPE_INFO = 2 };

/// Base of the information records attached to a step.
class BoardInformation {
public:
    virtual ~BoardInformation() = default;
};

/// The cells of the caged pieces that a removal set free.
class BoardInformationNextToCage : public BoardInformation {
public:
    std::vector<CellIndex> mIndices;
};

namespace board_detail {
/// The full name of T as the compiler spells it, without run-time type information.
template <class T> constexpr std::string_view TypeName() {
#if defined(__clang__) || defined(__GNUC__)
    std::string_view name = __PRETTY_FUNCTION__;
    const std::string_view key = "T = ";
    auto start = name.find(key);
    if (start == std::string_view::npos) {
        return name;
    }
    start += key.size();
    auto end = name.find_first_of(";]", start);
    return name.substr(start, end - start);
#else
    return "unknown";
#endif
}
} // namespace board_detail

/// Information carrying one value of any type, with that type's name.
template <class T> class BoardInformationGeneric : public BoardInformation {
public:
    explicit BoardInformationGeneric(T data)
        : mData(std::move(data)), mNameOfDataType(board_detail::TypeName<T>()) {}

    T mData;
    std::string mNameOfDataType;
};

/// One information record of a step.
class BoardUpdateInformation {
public:
    BoardUpdateInformation(BoardUpdateInformationType type,
                           std::shared_ptr<const BoardInformation> info)
        : mType(type), mInfo(std::move(info)) {}

    BoardUpdateInformationType mType;
    /// Shared: packets are copied freely and never changed after they are handed out.
    std::shared_ptr<const BoardInformation> mInfo;
};
