/*
 * Names match shapes and classifies a removed group by its largest row and column counts. The
 * overloads for plain piece infos pass a projection that returns each entry unchanged to the
 * templates in the header, which count cells and hand the two maxima to ShapeOf.
 */
#include "matching/MatchUtil.h"

const char* MatchTypeName(MatchType type) {
    switch (type) {
    case MatchType::THREE:
        return "THREE";
    case MatchType::HORIZONTAL_4:
        return "HORIZONTAL_4";
    case MatchType::HORIZONTAL_5:
        return "HORIZONTAL_5";
    case MatchType::VERTICAL_4:
        return "VERTICAL_4";
    case MatchType::VERTICAL_5:
        return "VERTICAL_5";
    case MatchType::L_5:
        return "L_5";
    case MatchType::T_5:
        return "T_5";
    case MatchType::T_6:
        return "T_6";
    case MatchType::T_7:
        return "T_7";
    case MatchType::MAX_MATCH_TYPES:
        return "MAX_MATCH_TYPES";
    }
    return "?";
}

void MatchUtil::Parse(const std::vector<MatchPieceInfo>& pieces,
                      std::vector<std::vector<MatchPieceInfo>>& matches,
                      std::vector<MatchType>& types) {
    Parse(pieces, matches, types,
          [](const MatchPieceInfo& piece) { return std::optional<MatchPieceInfo>(piece); });
}

MatchType MatchUtil::DetermineMatchType(const std::vector<MatchPieceInfo>& removedPieces) {
    return DetermineMatchType(removedPieces, [](const MatchPieceInfo& piece) {
        return std::optional<MatchPieceInfo>(piece);
    });
}

MatchType MatchUtil::ShapeOf(int h, int v) {
    // Crossings come first: h=5 with v=3 not caught here would reach the later v >= 3 branch and
    // be reported as THREE.
    if ((v == 3 && h >= 5) || (v >= 5 && h == 3)) {
        return MatchType::T_7;
    }
    if ((v == 3 && h == 4) || (h == 3 && v == 4)) {
        return MatchType::T_6;
    }
    if (v == 3 && h == 3) {
        return MatchType::T_5;
    }
    if (h < 3) {
        if (v == 4) {
            return MatchType::VERTICAL_4;
        }
        // Only a column can be a line here; a column of six or more gets THREE, as v=3 does.
        return v == 5 ? MatchType::VERTICAL_5 : MatchType::THREE;
    }
    if (v >= 3) {
        // Crossings of longer lines (4 by 4 and up) are not one of the named shapes.
        return MatchType::THREE;
    }
    if (h == 4) {
        return MatchType::HORIZONTAL_4;
    }
    // Likewise, h=3 and h=6 both end as THREE.
    return h == 5 ? MatchType::HORIZONTAL_5 : MatchType::THREE;
}
