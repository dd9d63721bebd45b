/*
 * Keeps one 64-bit board per piece type plus one for vacated cells, and answers questions about
 * lines and possible moves with shifts, masks and the compile-time pattern tables. InsertBit and
 * RemoveBit feed the boards as the mesh changes, and the queries read them without modifying them.
 * For a refill, GetRandomPreBlobForcingAssignment reads the vacated and type boards, tries to
 * force one near-line, and gives the remaining empty cells random types. The Construct functions
 * derive the same patterns by walking a live mesh, so their visiting order has to match the table
 * builders.
 */
#include "matching/MatchingPatternRecognition.h"

#include <bit>
#include <fstream>
#include <stdexcept>

#include "engine/DebugLog.h"
#include "engine/Random.h"
#include "matching/MatchingMesh.h"

namespace {

// Anchor masks for lines of three on the 7-column layout: a horizontal line starts in columns
// 0-4, a vertical one in rows 0-4. Together they are exactly the blob table.
constexpr uint64_t BuildHorizontalAnchors() {
    uint64_t mask = 0;
    for (int32_t row = 0; row < BOARD_ROWS; ++row) {
        // Stopping at column 4 keeps a line inside its row: without the mask, cells 5, 6 and 7
        // would pass the shift test although 7 begins the next row.
        for (int32_t column = 0; column + 2 < BOARD_COLUMNS; ++column) {
            mask |= uint64_t{1} << (column + row * BOARD_COLUMNS);
        }
    }
    return mask;
}
constexpr uint64_t BuildVerticalAnchors() {
    uint64_t mask = 0;
    for (int32_t row = 0; row + 2 < BOARD_ROWS; ++row) {
        for (int32_t column = 0; column < BOARD_COLUMNS; ++column) {
            mask |= uint64_t{1} << (column + row * BOARD_COLUMNS);
        }
    }
    return mask;
}
constexpr uint64_t HORIZONTAL_ANCHORS = BuildHorizontalAnchors();
constexpr uint64_t VERTICAL_ANCHORS = BuildVerticalAnchors();

// Ors two sets of pattern indexes word by word; the 472 patterns take eight 64-bit words.
void Unite(PatternTables::PreBlobSet& into, const PatternTables::PreBlobSet& set) {
    for (int32_t w = 0; w < PatternTables::PRE_BLOB_WORDS; ++w) {
        into[w] |= set[w];
    }
}

/// A bag index drawn as the game always has: uniform in [0, count - 1).
int32_t RandomBagIndex(size_t count) {
    return engine::Random::Range(0, static_cast<int32_t>(count) - 1);
}

} // namespace

MatchingPatternRecognition::MatchingPatternRecognition(const MatchingMesh& mesh) : mMesh(&mesh) {
    ClearAll();
    // Computed from the mesh's size at creation, which is still 0 when the mesh builds its
    // recogniser: no vacated cells then reads as "nothing removed yet".
    mSaturated = mesh.vertexCount >= 64 ? ~uint64_t{0} : (uint64_t{1} << mesh.vertexCount) - 1;
}

void MatchingPatternRecognition::ClearAll() {
    mBitType.fill(0);
    mBitNone = 0;
}

// Returns a reference so that SetBit and ClearBit change the board in place. NONE is -1, so it
// must be handled before the range test, which would otherwise throw for it.
uint64_t& MatchingPatternRecognition::BoardFor(int32_t type) {
    if (type == NONE) {
        return mBitNone;
    }
    if (type < 0 || type >= TYPE_COUNT) {
        throw std::out_of_range("This is why we can't have nice things: " + std::to_string(type));
    }
    return mBitType[static_cast<size_t>(type)];
}

// Changes only the board of the given type. The vacated and placed boards stay in step only
// through InsertBit and RemoveBit.
void MatchingPatternRecognition::SetBit(int32_t vertexID, int32_t type) {
    BoardFor(type) |= Bit(vertexID);
}

void MatchingPatternRecognition::ClearBit(int32_t vertexID, int32_t type) {
    BoardFor(type) &= ~Bit(vertexID);
}

// The lenient counterpart of BoardFor: a type the boards cannot hold yields an empty board instead
// of an exception, so pattern searches simply find nothing for it.
uint64_t MatchingPatternRecognition::BitsOfType(int32_t type) const {
    if (type == NONE) {
        return mBitNone;
    }
    return type >= 0 && type < TYPE_COUNT ? mBitType[static_cast<size_t>(type)] : 0;
}

uint64_t MatchingPatternRecognition::OccupiedBits() const {
    uint64_t bits = 0;
    for (uint64_t board : mBitType) {
        bits |= board;
    }
    return bits;
}

// True when the pattern is unfinished, each cell it lacks is vacated, and at least one of its
// cells is not vacated. With the type on cells 0 and 1 and cell 3 vacated, pattern {0, 1, 3} lacks
// only 3 and qualifies; were all three vacated, there would be no piece to build on and it would
// not.
bool MatchingPatternRecognition::ContainsPartialPattern(uint64_t bitBoard,
                                                        uint64_t bitPattern) const {
    if (ContainsPattern(bitBoard, bitPattern)) {
        return false;
    }
    uint64_t missing = bitPattern & ~bitBoard;
    return (bitPattern & ~mBitNone) != 0 && (missing & ~mBitNone) == 0;
}

bool MatchingPatternRecognition::ContainsBlob(uint64_t bitBoard) {
    // Bit n survives only if n, n + 1 and n + 2 are all set, so each surviving bit marks the left
    // end of a line; the next statement does the same upwards with steps of a row.
    uint64_t horizontal = bitBoard & (bitBoard >> 1) & (bitBoard >> 2) & HORIZONTAL_ANCHORS;
    uint64_t vertical = bitBoard & (bitBoard >> BOARD_COLUMNS) & (bitBoard >> (2 * BOARD_COLUMNS)) &
                        VERTICAL_ANCHORS;
    return (horizontal | vertical) != 0;
}

// Finds the lowest cell of each line as ContainsBlob does, then shifts these anchors back to cover
// the whole line. Four in a row on cells 0-3 give anchors 0 and 1, which spread to 0-2 and 1-3 and
// together cover all four.
uint64_t MatchingPatternRecognition::BlobCells(uint64_t bitBoard) {
    constexpr int32_t UP = BOARD_COLUMNS;
    uint64_t horizontal = bitBoard & (bitBoard >> 1) & (bitBoard >> 2) & HORIZONTAL_ANCHORS;
    uint64_t vertical = bitBoard & (bitBoard >> UP) & (bitBoard >> (2 * UP)) & VERTICAL_ANCHORS;
    return horizontal | (horizontal << 1) | (horizontal << 2) | vertical | (vertical << UP) |
           (vertical << (2 * UP));
}

uint64_t MatchingPatternRecognition::BlobVertices() const {
    uint64_t cells = 0;
    for (uint64_t board : mBitType) {
        // The boss types are mostly absent.
        if (board != 0) {
            cells |= BlobCells(board);
        }
    }
    return cells;
}

// Counts triples of equal type by testing each shape at all its positions at once. It ignores what
// lies on the completing cell and whether pieces may be swapped; AnySwapPossible checks those.
int32_t MatchingPatternRecognition::GetPreBlobCount() const {
    const PatternTables::ShapeList& shapes = PatternTables::COUNT_SHAPES;
    int32_t count = 0;
    for (uint64_t board : mBitType) {
        if (std::popcount(board) < 3) {
            continue;
        }
        for (int32_t s = 0; s < shapes.count; ++s) {
            const PatternTables::Shape& shape = shapes.shapes[s];
            // The cells of a count shape are sorted, so its first offset is 0 and the board needs
            // no shift for it.
            uint64_t hits =
                shape.anchors & board & (board >> shape.offset[1]) & (board >> shape.offset[2]);
            count += std::popcount(hits);
        }
    }
    return count;
}

bool MatchingPatternRecognition::AnySwapPossible(uint64_t swappable) const {
    const PatternTables::ShapeList& shapes = PatternTables::SWAP_SHAPES;
    uint64_t occupied = OccupiedBits();
    // Vacated cells and unswappable pieces can be neither mover nor target, but the two resting
    // cells below need only the right type.
    uint64_t movable = occupied & swappable;
    for (uint64_t board : mBitType) {
        if (std::popcount(board) < 3) {
            continue;
        }
        // The target must hold a piece of another type: equal types trade nothing.
        uint64_t targets = movable & ~board;
        uint64_t movers = board & movable;
        for (int32_t s = 0; s < shapes.count; ++s) {
            const PatternTables::Shape& shape = shapes.shapes[s];
            // The offsets are ordered resting, resting, mover, target, counted from the lowest of
            // the four cells, which may be the target itself. Pieces on 0 and 1 with a mover on 3
            // and target 2 use offsets 0, 1, 3, 2 and hit at bit 0.
            uint64_t hits = shape.anchors & (board >> shape.offset[0]) &
                            (board >> shape.offset[1]) & (movers >> shape.offset[2]) &
                            (targets >> shape.offset[3]);
            if (hits != 0) {
                return true;
            }
        }
    }
    return false;
}

std::vector<int32_t> MatchingPatternRecognition::patternToVertexIDs(uint64_t pattern) const {
    std::vector<int32_t> ids;
    // Shifting a 64-bit value by 64 or more is undefined, so larger meshes are cut off at 64.
    int32_t limit = mMesh->vertexCount < 64 ? mMesh->vertexCount : 64;
    for (int32_t v = 0; v < limit; ++v) {
        if ((pattern >> v) & 1u) {
            ids.push_back(v);
        }
    }
    return ids;
}

// Returns one list per bag entry at the same index, so a type without a match keeps an empty list
// and a repeated type repeats its list.
std::vector<std::vector<uint64_t>> MatchingPatternRecognition::GetPartialPreBlobPatternsByType(
    std::span<const GridType> bigOleBagOfAcceptableTypes) const {
    std::vector<std::vector<uint64_t>> lists;
    lists.reserve(bigOleBagOfAcceptableTypes.size());
    for (GridType type : bigOleBagOfAcceptableTypes) {
        uint64_t board = BitsOfType(static_cast<int32_t>(type));
        std::vector<uint64_t>& list = lists.emplace_back();
        for (uint64_t pattern : PRE_BLOBS) {
            if (ContainsPartialPattern(board, pattern)) {
                list.push_back(pattern);
            }
        }
    }
    return lists;
}

// Chooses types without touching the boards; the caller gets them by vertex. An emptied board
// receives a complete pre-blob of one type, otherwise a pre-blob that existing pieces have begun
// is completed in vacated cells. If no type offers one, the fill is purely random. allowBlobs is
// consulted only when completing a begun pattern.
MatchingPatternRecognition::TypeAssignment
MatchingPatternRecognition::GetRandomPreBlobForcingAssignment(
    std::span<const GridType> bigOleBagOfAcceptableTypes, bool allowBlobs) const {
    TypeAssignment assignment;
    assignment.fill(NONE);
    const size_t count = bigOleBagOfAcceptableTypes.size();
    if (count == 0) {
        Logger::Log("No acceptable types for a fill; nothing assigned.",
                    "MatchingPatternRecognition");
        return assignment;
    }
    auto bagType = [&](size_t index) {
        return static_cast<int32_t>(bigOleBagOfAcceptableTypes[index]);
    };

    // With the whole board vacated no pattern holds a piece, so the partial search could never
    // succeed and a pattern is placed outright, drawn from the front half of the table.
    if (mBitNone == mSaturated) {
        int32_t pattern = engine::Random::Range(0, PatternTables::PRE_BLOB_COUNT / 2);
        int32_t type = bagType(static_cast<size_t>(RandomBagIndex(count)));
        // Clearing the lowest set bit each round visits every cell of the pattern once.
        for (uint64_t bits = PRE_BLOBS[pattern]; bits != 0; bits &= bits - 1) {
            assignment[std::countr_zero(bits)] = type;
        }
    } else {
        // Only patterns through a vacated cell can qualify (their missing cells must be vacated),
        // so the candidates are the union of the per-vertex indexes, visited in table order.
        PatternTables::PreBlobSet candidates{};
        // Gathers all cells that share a pattern with a vacated cell; pieces elsewhere cannot
        // help.
        uint64_t reach = 0;
        for (uint64_t bits = mBitNone; bits != 0; bits &= bits - 1) {
            const int32_t v = std::countr_zero(bits);
            Unite(candidates, PatternTables::PRE_BLOBS_BY_VERTEX[v]);
            reach |= PatternTables::PRE_BLOB_REACH[v];
        }
        // The random start rotates the bag, yet every entry gets a turn: with five types and start
        // 3 the order is 3, 4, 0, 1, 2.
        const size_t start = static_cast<size_t>(RandomBagIndex(count));
        bool forced = false;
        for (size_t i = 0; i < count && !forced; ++i) {
            int32_t type = bagType((i + start) % count);
            uint64_t board = BitsOfType(type);
            // A partial pattern holds a piece of the type in a pattern with a vacated cell: only
            // the candidates through such pieces can qualify.
            uint64_t pieces = board & reach;
            if (pieces == 0) {
                continue;
            }
            PatternTables::PreBlobSet throughPieces{};
            for (; pieces != 0; pieces &= pieces - 1) {
                Unite(throughPieces, PatternTables::PRE_BLOBS_BY_VERTEX[std::countr_zero(pieces)]);
            }
            uint64_t allowed = board | mBitNone;
            for (int32_t w = 0; w < PatternTables::PRE_BLOB_WORDS && !forced; ++w) {
                for (uint64_t bits = candidates[w] & throughPieces[w]; bits != 0;
                     bits &= bits - 1) {
                    // Word and bit give back the table index, so bit 2 of word 2 is pattern 130.
                    uint64_t pattern = PRE_BLOBS[w * 64 + std::countr_zero(bits)];
                    // The same test as ContainsPartialPattern, with the permitted cells computed
                    // once per type.
                    bool partial = (pattern & ~board) != 0 && (pattern & ~mBitNone) != 0 &&
                                   (pattern & ~allowed) == 0;
                    // Filling the gap may itself finish a line: with the type on 0, 1, 4 and 5,
                    // completing {0, 1, 3} at 3 would join 3, 4 and 5.
                    if (!partial || (!allowBlobs && ContainsBlob(board | pattern))) {
                        continue;
                    }
                    for (uint64_t cells = pattern & ~board; cells != 0; cells &= cells - 1) {
                        assignment[std::countr_zero(cells)] = type;
                    }
                    // The break leaves only the innermost loop; the flag ends the word and type
                    // loops.
                    forced = true;
                    break;
                }
            }
        }
    }

    const int32_t vertices = mMesh->vertexCount;
    // Uses the current vertex count, since mSaturated dates from construction and may be 0.
    const uint64_t all = vertices >= 64 ? ~uint64_t{0} : (uint64_t{1} << vertices) - 1;
    // Works from the placed board rather than mBitNone, so cells that never held a piece are
    // filled too. Cells the forced pattern has claimed keep their type.
    for (uint64_t vacant = all & ~mBitPlaced; vacant != 0; vacant &= vacant - 1) {
        int32_t v = std::countr_zero(vacant);
        if (assignment[v] == NONE) {
            assignment[v] = bagType(static_cast<size_t>(RandomBagIndex(count)));
        }
    }
    return assignment;
}

// Walks only the primary direction from each vertex, so a line is found from one end and listed
// once.
std::vector<uint64_t> MatchingPatternRecognition::ConstructBlobPatterns(const MatchingMesh& mesh) {
    std::vector<uint64_t> patterns;
    for (int32_t i = 0; i < mesh.vertexCount; ++i) {
        for (int32_t o = 0; o < MatchingMesh::ORIENTATIONS; ++o) {
            int32_t p = MatchingMesh::ORIENTATION_PRIMARY_DIRECTION[o];
            int32_t a = mesh.getVertexInDirection(i, p);
            int32_t b = mesh.getVertexInDirection(a, p);
            if (a != NONE && b != NONE) {
                patterns.push_back(CreatePattern(i, a, b));
            }
        }
    }
    return patterns;
}

// Lists a pair with a third piece around the cell beyond either end, then two pieces with a gap
// and a third beside it. On the bottom row, vertex 3 going left gives {3, 2, 0}, {3, 2, 8}, {3, 2,
// 5}, {3, 2, 11} and {3, 1, 9}.
std::vector<uint64_t>
MatchingPatternRecognition::ConstructPreBlobPatterns(const MatchingMesh& mesh) {
    std::vector<uint64_t> patterns;
    for (int32_t i = 0; i < mesh.vertexCount; ++i) {
        for (int32_t o = 0; o < MatchingMesh::ORIENTATIONS; ++o) {
            int32_t p = MatchingMesh::ORIENTATION_PRIMARY_DIRECTION[o];
            int32_t s = MatchingMesh::ORIENTATION_SECONDARY_DIRECTION[o];
            const auto& q = MatchingMesh::ORIENTATION_DIRECTION[1 - o];
            int32_t a = mesh.getVertexInDirection(i, p);
            if (a == NONE) {
                continue;
            }
            int32_t b = mesh.getVertexInDirection(a, p);
            if (b != NONE) {
                for (int32_t e : {p, q[0], q[1]}) {
                    if (int32_t c = mesh.getVertexInDirection(b, e); c != NONE) {
                        patterns.push_back(CreatePattern(i, a, c));
                    }
                }
            }
            int32_t beyond = mesh.getVertexInDirection(i, s);
            if (beyond != NONE) {
                for (int32_t e : {s, q[0], q[1]}) {
                    if (int32_t c = mesh.getVertexInDirection(beyond, e); c != NONE) {
                        patterns.push_back(CreatePattern(i, a, c));
                    }
                }
            }
            // Kept apart from the earlier test of b because merging them would reorder the
            // patterns against BuildPreBlobEntries.
            if (b != NONE) {
                for (int32_t e : {q[0], q[1]}) {
                    if (int32_t c = mesh.getVertexInDirection(a, e); c != NONE) {
                        patterns.push_back(CreatePattern(i, b, c));
                    }
                }
            }
        }
    }
    return patterns;
}

// Bit folds ids into 0-63, so NONE would silently set bit 63; the Construct functions rule it out
// first.
uint64_t MatchingPatternRecognition::CreatePattern(int32_t vertex1, int32_t vertex2,
                                                   int32_t vertex3) {
    return Bit(vertex1) | Bit(vertex2) | Bit(vertex3);
}

bool MatchingPatternRecognition::SavePatterns(const MatchingMesh& mesh,
                                              const std::string& filename) {
    std::ofstream file(filename);
    if (!file) {
        engine::DebugLog::LogWarning("Could not write patterns to " + filename);
        return false;
    }
    std::vector<uint64_t> patterns = ConstructBlobPatterns(mesh);
    for (size_t n = 0; n < patterns.size(); ++n) {
        file << patterns[n] << "UL, ";
        if (n % 8 == 7) {
            file << '\n';
        }
    }
    file << '\n';
    // Stream errors persist, so this one test covers the writes above.
    return static_cast<bool>(file);
}

// Puts bit 63 first, as in a binary literal, so cell 0 is the last character.
std::string MatchingPatternRecognition::PatternToString(uint64_t pattern) {
    std::string text(64, '0');
    for (int32_t bit = 63; bit >= 0; --bit) {
        if ((pattern >> bit) & 1u) {
            text[static_cast<size_t>(63 - bit)] = '1';
        }
    }
    return text;
}

std::string MatchingPatternRecognition::PatternToLog(uint64_t pattern, const MatchingMesh& mesh) {
    std::string text;
    // Prints the top row first so the text reads like the board; on the 7-column layout {0, 1, 9}
    // ends with the rows 0010000 and 1100000.
    for (int32_t row = mesh.rowCount - 1; row >= 0; --row) {
        for (int32_t column = 0; column < mesh.columnCount; ++column) {
            int32_t v = mesh.toVertexID(row, column);
            text += ((pattern >> (v & 63)) & 1u) ? '1' : '0';
        }
        if (row > 0) {
            text += '\n';
        }
    }
    return text;
}
