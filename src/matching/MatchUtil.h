#pragma once

#include "matching/MatchType.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// What classification reads of one removed piece: its board cell and the name of the picture it
/// shows, which identifies its type.
struct MatchPieceInfo {
    int x = 0;
    int y = 0;
    std::string_view spriteName;
};

/// Names the shapes of the groups one removal step cleared. Works on any piece representation:
/// the caller passes a projection that tells, for one list entry, its MatchPieceInfo, or nothing
/// for an entry that holds no piece (such entries are left out of every group).
class MatchUtil {
public:
    /// Splits `pieces` into groups by picture name and gives each group's shape, in the same
    /// order. Pieces of one type must be contiguous, as a removal step lists them.
    template <class Piece, class Info>
    static void Parse(const std::vector<Piece>& pieces, std::vector<std::vector<Piece>>& matches,
                      std::vector<MatchType>& types, Info&& info);

    /// Parse for lists of MatchPieceInfo themselves.
    static void Parse(const std::vector<MatchPieceInfo>& pieces,
                      std::vector<std::vector<MatchPieceInfo>>& matches,
                      std::vector<MatchType>& types);

    /// The grouping step: runs of the list from each first occurrence of a name to the next.
    template <class Piece, class Info>
    static std::vector<std::vector<Piece>> SortByPieceType(const std::vector<Piece>& removedPieces,
                                                           Info&& info);

    /// The shape of one group from its cells.
    static MatchType DetermineMatchType(std::span<const MatchPieceInfo> removedPieces);

    template <class Piece, class Info>
    static MatchType DetermineMatchType(const std::vector<Piece>& removedPieces, Info&& info);
};

template <class Piece, class Info>
std::vector<std::vector<Piece>> MatchUtil::SortByPieceType(const std::vector<Piece>& removedPieces,
                                                           Info&& info) {
    // First index of every name not seen before; a step holds only a handful of types.
    std::vector<std::pair<std::string, size_t>> firsts;
    for (size_t i = 0; i < removedPieces.size(); ++i) {
        std::optional<MatchPieceInfo> piece = info(removedPieces[i]);
        if (!piece) {
            continue;
        }
        bool seen = false;
        for (const auto& first : firsts) {
            if (first.first == piece->spriteName) {
                seen = true;
                break;
            }
        }
        if (!seen) {
            firsts.emplace_back(std::string(piece->spriteName), i);
        }
    }

    std::vector<std::vector<Piece>> groups;
    auto addRun = [&](size_t begin, size_t end) {
        std::vector<Piece>& group = groups.emplace_back();
        for (size_t i = begin; i < end; ++i) {
            if (info(removedPieces[i])) {
                group.push_back(removedPieces[i]);
            }
        }
    };
    if (firsts.size() <= 1) {
        addRun(0, removedPieces.size());
        return groups;
    }
    for (size_t g = 0; g < firsts.size(); ++g) {
        size_t end = g + 1 < firsts.size() ? firsts[g + 1].second : removedPieces.size();
        addRun(firsts[g].second, end);
    }
    return groups;
}

template <class Piece, class Info>
MatchType MatchUtil::DetermineMatchType(const std::vector<Piece>& removedPieces, Info&& info) {
    std::vector<MatchPieceInfo> cells;
    cells.reserve(removedPieces.size());
    for (const Piece& piece : removedPieces) {
        if (std::optional<MatchPieceInfo> cell = info(piece)) {
            cells.push_back(*cell);
        }
    }
    return DetermineMatchType(std::span<const MatchPieceInfo>(cells));
}

template <class Piece, class Info>
void MatchUtil::Parse(const std::vector<Piece>& pieces, std::vector<std::vector<Piece>>& matches,
                      std::vector<MatchType>& types, Info&& info) {
    matches = SortByPieceType(pieces, info);
    types.clear();
    types.reserve(matches.size());
    for (const std::vector<Piece>& group : matches) {
        types.push_back(DetermineMatchType(group, info));
    }
}
