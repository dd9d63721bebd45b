#pragma once

#include "matching/MatchType.h"

#include <algorithm>
#include <cstddef>
#include <optional>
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
    static MatchType DetermineMatchType(const std::vector<MatchPieceInfo>& removedPieces);

    template <class Piece, class Info>
    static MatchType DetermineMatchType(const std::vector<Piece>& removedPieces, Info&& info);

    /// The shape named by a group's longest extents along one row (h) and one column (v).
    static MatchType ShapeOf(int h, int v);
};

namespace matchutil_detail {

/// Whether entry i holds a piece whose name no earlier entry holds: where a new group starts.
template <class Piece, class Info>
bool StartsGroup(const std::vector<Piece>& pieces, size_t i, Info& info) {
    std::optional<MatchPieceInfo> piece = info(pieces[i]);
    if (!piece) {
        return false;
    }
    for (size_t j = 0; j < i; ++j) {
        std::optional<MatchPieceInfo> earlier = info(pieces[j]);
        if (earlier && earlier->spriteName == piece->spriteName) {
            return false;
        }
    }
    return true;
}

/// Fills `groups` in place, keeping the capacity of lists from earlier calls: a step is
/// classified without touching the heap once the caller's lists have grown.
template <class Piece, class Info>
void Group(const std::vector<Piece>& pieces, std::vector<std::vector<Piece>>& groups, Info& info) {
    size_t count = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        count += StartsGroup(pieces, i, info) ? 1 : 0;
    }
    // One name or none: the whole list is one group.
    const bool single = count <= 1;
    count = single ? 1 : count;
    // Lists of a step with fewer groups wait here for the next step with more.
    thread_local std::vector<std::vector<Piece>> spare;
    while (groups.size() > count) {
        spare.push_back(std::move(groups.back()));
        groups.pop_back();
    }
    while (groups.size() < count && !spare.empty()) {
        groups.push_back(std::move(spare.back()));
        spare.pop_back();
    }
    groups.resize(count);
    for (std::vector<Piece>& group : groups) {
        group.clear();
    }
    size_t current = 0;
    bool started = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!single && StartsGroup(pieces, i, info)) {
            current += started ? 1 : 0;
            started = true;
        }
        // Entries before the first named piece of a multi-name list belong to no group.
        if ((single || started) && info(pieces[i])) {
            groups[current].push_back(pieces[i]);
        }
    }
}

} // namespace matchutil_detail

template <class Piece, class Info>
std::vector<std::vector<Piece>> MatchUtil::SortByPieceType(const std::vector<Piece>& removedPieces,
                                                           Info&& info) {
    std::vector<std::vector<Piece>> groups;
    matchutil_detail::Group(removedPieces, groups, info);
    return groups;
}

template <class Piece, class Info>
MatchType MatchUtil::DetermineMatchType(const std::vector<Piece>& removedPieces, Info&& info) {
    int h = 0;
    int v = 0;
    for (const Piece& a : removedPieces) {
        std::optional<MatchPieceInfo> p = info(a);
        if (!p) {
            continue;
        }
        int inRow = 0;
        int inColumn = 0;
        for (const Piece& b : removedPieces) {
            if (std::optional<MatchPieceInfo> q = info(b)) {
                inRow += q->y == p->y ? 1 : 0;
                inColumn += q->x == p->x ? 1 : 0;
            }
        }
        h = std::max(h, inRow);
        v = std::max(v, inColumn);
    }
    return ShapeOf(h, v);
}

template <class Piece, class Info>
void MatchUtil::Parse(const std::vector<Piece>& pieces, std::vector<std::vector<Piece>>& matches,
                      std::vector<MatchType>& types, Info&& info) {
    matchutil_detail::Group(pieces, matches, info);
    types.clear();
    for (const std::vector<Piece>& group : matches) {
        types.push_back(DetermineMatchType(group, info));
    }
}
