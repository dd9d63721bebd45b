/*
 * Checks MatchingPatternRecognition, which finds lines and near-lines on boards held as 64-bit
 * words, against slower answers worked out here: scans of whole pattern tables, a step-by-step
 * fill and a trial of neighbouring swaps. A mesh keeps its recogniser in mPattern, with a word per
 * type in mBitType and the vacated cells in mBitNone, and updates it as pieces come and go. The
 * fill draws from the shared engine::Random, so the seed must be set again before each side runs,
 * and the number and order of draws are part of the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "board/GridTypeList.h"
#include "engine/Random.h"
#include "matching/MatchingMesh.h"
#include "matching/MatchingPatternRecognition.h"
#include "model/MeshBoards.h"

using Recogniser = MatchingPatternRecognition;
using meshboards::MeshOf;
constexpr int32_t NONE = MatchingMesh::NONE;

namespace {

// Bit column + 7 * row stands for a cell, so (1,1) gives 1 << 8 = 256. The 1 must be 64 bits wide
// because the board uses bits up to 48.
uint64_t Cells(std::initializer_list<std::pair<int32_t, int32_t>> cells) {
    uint64_t bits = 0;
    for (auto [column, row] : cells) {
        bits |= uint64_t{1} << (column + 7 * row);
    }
    return bits;
}

bool TableContainsBlob(uint64_t board) {
    return std::any_of(Recogniser::BLOBS.begin(), Recogniser::BLOBS.end(),
                       [&](uint64_t p) { return Recogniser::ContainsPattern(board, p); });
}

int32_t TablePreBlobCount(const Recogniser& pattern) {
    int32_t count = 0;
    for (uint64_t board : pattern.mBitType) {
        for (uint64_t p : Recogniser::PRE_BLOBS) {
            count += Recogniser::ContainsPattern(board, p) ? 1 : 0;
        }
    }
    return count;
}

/// The fill's type choice written step by step from its rules, with full table scans.
Recogniser::TypeAssignment ReferenceAssignment(const MatchingMesh& mesh,
                                               std::span<const GridType> bag, bool allowBlobs) {
    const Recogniser& pattern = mesh.mPattern;
    Recogniser::TypeAssignment result;
    result.fill(NONE);
    int32_t count = static_cast<int32_t>(bag.size());
    // mBitNone marks cells that a piece has left, not cells that were never filled. A fresh mesh
    // takes this branch and gets a whole pattern, as it has no pieces to build on.
    if (pattern.mBitNone == pattern.mSaturated) {
        // Range leaves out its upper bound, so the index runs from 0 to 235, the first half of the
        // table. It is drawn before the type; swapping the two draws would change the result for a
        // given seed.
        int32_t index = engine::Random::Range(0, 472 / 2);
        // With count - 1 as the excluded bound, the last bag entry is not drawn: a bag of three
        // gives index 0 or 1.
        int32_t type = static_cast<int32_t>(bag[engine::Random::Range(0, count - 1)]);
        for (int32_t v : pattern.patternToVertexIDs(Recogniser::PRE_BLOBS[index])) {
            result[v] = type;
        }
    } else {
        auto lists = pattern.GetPartialPreBlobPatternsByType(bag);
        int32_t k = engine::Random::Range(0, count - 1);
        for (int32_t i = 0; i < count; ++i) {
            // Starts at a random entry and wraps round, so the last entry gets its turn too: with
            // count 3 and k = 1 the order is 1, 2, 0.
            int32_t b = (i + k) % count;
            int32_t type = static_cast<int32_t>(bag[b]);
            uint64_t board = pattern.mBitType[type];
            const auto& list = lists[b];
            const uint64_t* chosen = nullptr;
            for (const uint64_t& p : list) {
                // The first usable pattern in table order wins. If blobs are not allowed, the
                // pattern is tested together with the pieces of its type already on the board.
                if (allowBlobs || !TableContainsBlob(board | p)) {
                    chosen = &p;
                    break;
                }
            }
            if (chosen == nullptr) {
                continue;
            }
            // The other cells of the pattern already hold this type, so only the vacated ones are
            // assigned.
            for (int32_t v : pattern.patternToVertexIDs(*chosen & pattern.mBitNone)) {
                result[v] = type;
            }
            break;
        }
    }
    // Visits cells in id order and spends one draw on each vacant cell still open, none on the
    // others. The line test above does not apply to these draws.
    for (int32_t v = 0; v < mesh.vertexCount; ++v) {
        if (mesh.isVacant(v) && result[v] == NONE) {
            result[v] = static_cast<int32_t>(bag[engine::Random::Range(0, count - 1)]);
        }
    }
    return result;
}

/// A board of random pieces with some cells emptied again (vacated) and some never filled.
std::unique_ptr<MatchingMesh> RandomBoard(engine::RandomGenerator& rng, int32_t types,
                                          int32_t removals) {
    auto mesh = meshboards::EmptyMesh();
    int32_t unfilled = rng.Range(0, 3) == 0 ? rng.Range(0, 10) : 0;
    for (int32_t v = 0; v < 49; ++v) {
        mesh->SetObjectType(v, rng.Range(0, types));
        if (v >= 49 - unfilled && rng.Range(0, 2) == 0) {
            continue;
        }
        mesh->InsertObjectAtVertex(v, v);
    }
    for (int32_t n = 0; n < removals; ++n) {
        // The same cell can come up twice, and the second hit removes nothing, so removals is an
        // upper limit.
        mesh->RemoveObjectAtVertex(rng.Range(0, 49));
    }
    return mesh;
}

} // namespace

// Fixes the order of the tables as well as their contents: the first fill draws an index into
// PRE_BLOBS, and later fills take the first pattern that fits.
TEST(MatchingPatternRecognitionTest, TablesHoldTheirEntriesInRuleOrder) {
    ASSERT_EQ(Recogniser::BLOBS.size(), 70u);
    ASSERT_EQ(Recogniser::PRE_BLOBS.size(), 472u);
    const uint64_t firstBlobs[] = {7, 14, 28, 56, 112, 896};
    EXPECT_TRUE(
        std::equal(std::begin(firstBlobs), std::end(firstBlobs), Recogniser::BLOBS.begin()));
    EXPECT_EQ(Recogniser::BLOBS[69], Cells({{6, 6}, {6, 5}, {6, 4}}));
    // A pre-blob is three cells one move short of a line. 11 = 1 + 2 + 8 is (0,0), (1,0), (3,0),
    // and 515 = 1 + 2 + 512 is (0,0), (1,0), (2,1); moving the last cell to (2,0) completes
    // either.
    const uint64_t firstPreBlobs[] = {11, 515, 134, 22, 1030, 261, 13};
    EXPECT_TRUE(std::equal(std::begin(firstPreBlobs), std::end(firstPreBlobs),
                           Recogniser::PRE_BLOBS.begin()));
    EXPECT_EQ(Recogniser::PRE_BLOBS[235], Cells({{5, 2}, {5, 3}, {4, 4}}));
    EXPECT_EQ(Recogniser::PRE_BLOBS[236], Cells({{5, 2}, {5, 3}, {6, 4}}));
    EXPECT_EQ(Recogniser::PRE_BLOBS[471], Cells({{6, 4}, {5, 5}, {6, 6}}));

    // The constants equal what the rules build on a live 7 x 7 mesh.
    auto mesh = meshboards::EmptyMesh();
    auto blobs = Recogniser::ConstructBlobPatterns(*mesh);
    auto preBlobs = Recogniser::ConstructPreBlobPatterns(*mesh);
    EXPECT_TRUE(
        std::equal(blobs.begin(), blobs.end(), Recogniser::BLOBS.begin(), Recogniser::BLOBS.end()));
    EXPECT_TRUE(std::equal(preBlobs.begin(), preBlobs.end(), Recogniser::PRE_BLOBS.begin(),
                           Recogniser::PRE_BLOBS.end()));
}

TEST(MatchingPatternRecognitionTest, BlobAndPreBlobTestsAgreeWithTheTables) {
    // Lines do not wrap from one row into the next.
    EXPECT_FALSE(Recogniser::ContainsBlob(Cells({{5, 0}, {6, 0}, {0, 1}})));
    EXPECT_FALSE(Recogniser::ContainsBlob(uint64_t{7} << 49)); // beyond the board
    engine::RandomGenerator rng(77);
    for (int32_t n = 0; n < 400; ++n) {
        auto mesh = RandomBoard(rng, 3 + n % 7, rng.Range(0, 12));
        for (uint64_t board : mesh->mPattern.mBitType) {
            ASSERT_EQ(Recogniser::ContainsBlob(board), TableContainsBlob(board));
        }
        ASSERT_EQ(mesh->mPattern.GetPreBlobCount(), TablePreBlobCount(mesh->mPattern));
    }
}

// Blues on bits 0, 1 and 3 make 11, the first pre-blob; moving object 3 to cell 2 makes 7, the
// first blob. mBitNone then holds cell 3 alone, because cells 4 to 6 are empty but never held a
// piece.
TEST(MatchingPatternRecognitionTest, ThreeBluesOneSwapFromALine) {
    auto mesh = MeshOf({"BB.B..."});
    EXPECT_GE(mesh->GetPreBlobCount(), 1);
    EXPECT_FALSE(Recogniser::ContainsPattern(mesh->mPattern.mBitType[1], Recogniser::BLOBS[0]));
    mesh->ApplyMoves({{3, 3, 2}});
    EXPECT_TRUE(Recogniser::ContainsPattern(mesh->mPattern.mBitType[1], Recogniser::BLOBS[0]));
    EXPECT_EQ(mesh->mPattern.mBitNone, Cells({{3, 0}}));
}

// NONE is accepted and goes to mBitNone, while 9 and -2 throw instead of indexing outside the
// words.
TEST(MatchingPatternRecognitionTest, BitOperationsRefuseTypesOutsideTheRange) {
    auto mesh = meshboards::EmptyMesh();
    Recogniser& pattern = mesh->mPattern;
    pattern.SetBit(3, NONE);
    EXPECT_EQ(pattern.mBitNone, 8u);
    try {
        pattern.SetBit(3, 9);
        FAIL() << "type 9 was accepted";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "This is why we can't have nice things: 9");
    }
    EXPECT_THROW(pattern.ClearBit(3, -2), std::out_of_range);
    pattern.ClearAll();
    EXPECT_EQ(pattern.mBitNone, 0u);
}

// Compares the generator's state as well as the result, because one draw more or less would shift
// every later random choice made from the same generator.
TEST(MatchingPatternRecognitionTest, FillAssignmentMatchesTheRulesExactly) {
    engine::RandomGenerator rng(5);
    const std::vector<GridType> normal(GridTypeList::NORMAL_TYPES.begin(),
                                       GridTypeList::NORMAL_TYPES.end());
    const std::vector<GridType> twoTypes = {GridType::GREEN, GridType::RED};
    for (int32_t n = 0; n < 600; ++n) {
        auto mesh = RandomBoard(rng, 2 + n % 5, n % 4 == 0 ? 49 : rng.Range(0, 10));
        if (n % 50 == 0) {
            mesh->AnnihilateAllObjects();
        }
        // With two entries the random draws can only give green, so red comes in only through a
        // forced pattern.
        const auto& bag = n % 3 == 0 ? twoTypes : normal;
        bool allowBlobs = n % 2 == 0;
        uint64_t seed = 1000 + static_cast<uint64_t>(n);
        engine::Random::InitState(seed);
        auto expected = ReferenceAssignment(*mesh, bag, allowBlobs);
        uint64_t stateAfterReference = engine::Random::Generator().State();
        engine::Random::InitState(seed);
        auto actual = mesh->mPattern.GetRandomPreBlobForcingAssignment(bag, allowBlobs);
        ASSERT_EQ(actual, expected) << "board " << n;
        ASSERT_EQ(engine::Random::Generator().State(), stateAfterReference) << "board " << n;
    }
}

TEST(MatchingPatternRecognitionTest, FirstFillOfAFreshMeshForcesAnEarlyPattern) {
    const std::vector<GridType> normal(GridTypeList::NORMAL_TYPES.begin(),
                                       GridTypeList::NORMAL_TYPES.end());
    for (uint64_t seed = 0; seed < 60; ++seed) {
        auto mesh = meshboards::EmptyMesh();
        engine::Random::InitState(seed);
        auto assignment = mesh->mPattern.GetRandomPreBlobForcingAssignment(normal, false);
        bool found = false;
        for (int32_t index = 0; index < 236 && !found; ++index) {
            auto cells = mesh->mPattern.patternToVertexIDs(Recogniser::PRE_BLOBS[index]);
            int32_t type = assignment[cells[0]];
            found = type < 5 && assignment[cells[1]] == type && assignment[cells[2]] == type;
        }
        EXPECT_TRUE(found) << "seed " << seed;
        for (int32_t v = 0; v < 49; ++v) {
            ASSERT_TRUE(assignment[v] >= 0 && assignment[v] < 5)
                << "the last bag entry is not drawn";
        }
    }
}

TEST(MatchingPatternRecognitionTest, WithoutBlobsAPartialThatWouldCompleteALineIsPassedOver) {
    // Reds at (0,0), (1,0), (0,1) with (2,0) vacated: the first partial pattern in table order
    // would put a red on (2,0) and finish the bottom row. Reds at (3,5), (4,5) with (6,5) vacated
    // give a later pattern that makes no line.
    auto mesh = MeshOf({
        ".......",
        "...RR.R",
        ".......",
        ".......",
        ".......",
        "R......",
        "RRR....",
    });
    const int32_t bottomGap = 2;
    const int32_t upperGap = 6 + 7 * 5;
    mesh->RemoveObjectAtVertex(bottomGap);
    mesh->RemoveObjectAtVertex(upperGap);
    // Only red has pieces here, so yellow and blue offer no pattern to complete, and the search
    // comes round to red whichever entry it starts from.
    const std::vector<GridType> bag = {GridType::RED, GridType::YELLOW, GridType::BLUE};
    bool bottomEverRandom = false;
    for (uint64_t seed = 0; seed < 30; ++seed) {
        engine::Random::InitState(seed);
        auto withBlobs = mesh->mPattern.GetRandomPreBlobForcingAssignment(bag, true);
        EXPECT_EQ(withBlobs[bottomGap], 2);
        engine::Random::InitState(seed);
        auto withoutBlobs = mesh->mPattern.GetRandomPreBlobForcingAssignment(bag, false);
        EXPECT_EQ(withoutBlobs[upperGap], 2);
        // Once its pattern is passed over, (2,0) gets an ordinary draw of red or yellow. Red may
        // still come by chance, so one other result in 30 seeds is enough to show that it is not
        // forced.
        bottomEverRandom = bottomEverRandom || withoutBlobs[bottomGap] != 2;
    }
    EXPECT_TRUE(bottomEverRandom);
}

TEST(MatchingPatternRecognitionTest, AfterEverythingIsRemovedNothingIsForced) {
    engine::RandomGenerator rng(9);
    auto mesh = RandomBoard(rng, 6, 0);
    mesh->AnnihilateAllObjects();
    const std::vector<GridType> normal(GridTypeList::NORMAL_TYPES.begin(),
                                       GridTypeList::NORMAL_TYPES.end());
    for (const auto& list : mesh->mPattern.GetPartialPreBlobPatternsByType(normal)) {
        EXPECT_TRUE(list.empty());
    }
    engine::Random::InitState(4);
    auto assignment = mesh->mPattern.GetRandomPreBlobForcingAssignment(normal, false);
    for (int32_t v = 0; v < 49; ++v) {
        EXPECT_TRUE(assignment[v] >= 0 && assignment[v] < 5);
    }
    // The assignment has more slots than the board has cells, and this first spare one keeps NONE.
    EXPECT_EQ(assignment[49], NONE);
    // An empty bag assigns nothing rather than drawing from nothing.
    auto none = mesh->mPattern.GetRandomPreBlobForcingAssignment({}, false);
    EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](int32_t t) { return t == NONE; }));
}

namespace {
/// Whether some swap makes a line, by trying every neighbouring pair with the mesh's previews.
bool BruteAnySwap(const MatchingMesh& mesh, uint64_t swappable) {
    for (int32_t v = 0; v < mesh.vertexCount; ++v) {
        // Right and up are enough: each neighbouring pair is met once, from its left or lower
        // cell.
        for (int32_t d : {MatchingMesh::RIGHT, MatchingMesh::UP}) {
            int32_t n = mesh.getVertexInDirection(v, d);
            int32_t a = mesh.matchingVertices[v].objectID;
            int32_t b = n == NONE ? NONE : mesh.matchingVertices[n].objectID;
            // An absent neighbour makes b NONE, and that test has to come before the shift by n,
            // which needs a real vertex.
            if (a == NONE || b == NONE || mesh.Match(a, b) || !((swappable >> v) & 1u) ||
                !((swappable >> n) & 1u)) {
                continue;
            }
            // The preview leaves both pieces in place, so a, placed at n, would count itself when
            // looking back to v. That direction is cleared, and likewise d for b. In RRBR with v =
            // 2, the red coming to cell 2 counts two on its left, which alone make the line.
            auto primary = mesh.PreviewMatchCountForObjectPlacement(n, a);
            primary[MatchingMesh::OPPOSITE[d]] = 0;
            auto secondary = mesh.PreviewMatchCountForObjectPlacement(v, b);
            secondary[d] = 0;
            if (mesh.GetBlobCount(primary) + mesh.GetBlobCount(secondary) > 0) {
                return true;
            }
        }
    }
    return false;
}
} // namespace

TEST(MatchingPatternRecognitionTest, AnySwapPossibleIsExact) {
    // Rows and columns repeat three colours in turn, so equal pieces in a row or column are at
    // least three cells apart.
    auto stuck = MeshOf({
        "RGBRGBR",
        "BRGBRGB",
        "GBRGBRG",
        "RGBRGBR",
        "BRGBRGB",
        "GBRGBRG",
        "RGBRGBR",
    });
    EXPECT_FALSE(stuck->AnySwapPossible());
    EXPECT_FALSE(BruteAnySwap(*stuck, ~uint64_t{0}));

    // Trading cells 2 and 3 gives RRRB, the only line within reach.
    auto one = MeshOf({"RRBR..."});
    EXPECT_TRUE(one->AnySwapPossible());
    EXPECT_FALSE(one->AnySwapPossible(~(uint64_t{1} << 3))); // the mover may not move
    EXPECT_FALSE(one->AnySwapPossible(~(uint64_t{1} << 2))); // nor may the piece it trades with

    engine::RandomGenerator rng(31);
    int32_t possible = 0;
    for (int32_t n = 0; n < 1500; ++n) {
        auto mesh = RandomBoard(rng, 4 + n % 6, n % 2 == 0 ? rng.Range(0, 6) : rng.Range(20, 40));
        uint64_t swappable = ~uint64_t{0};
        if (n % 3 == 0) {
            for (int32_t k = 0; k < 6; ++k) {
                swappable &= ~(uint64_t{1} << rng.Range(0, 49));
            }
        }
        bool brute = BruteAnySwap(*mesh, swappable);
        ASSERT_EQ(mesh->AnySwapPossible(swappable), brute) << "board " << n;
        possible += brute ? 1 : 0;
    }
    EXPECT_GT(possible, 100); // both answers were exercised
    EXPECT_LT(possible, 1400);
}

TEST(MatchingPatternRecognitionTest, PatternTexts) {
    auto mesh = meshboards::EmptyMesh();
    // All 64 digits are written, highest bit first, so 11 ends in 1011.
    EXPECT_EQ(Recogniser::PatternToString(11), std::string(60, '0') + "1011");
    std::string log = Recogniser::PatternToLog(Cells({{0, 0}, {1, 0}, {6, 6}}), *mesh);
    EXPECT_EQ(log, "0000001\n0000000\n0000000\n0000000\n0000000\n0000000\n1100000");
    // Bit 60 lies beyond the 49 cells and is dropped, so only ids on the mesh come back.
    EXPECT_EQ(mesh->mPattern.patternToVertexIDs(11 | (uint64_t{1} << 60)),
              (std::vector<int32_t>{0, 1, 3}));

    std::string path = ::testing::TempDir() + "blob_patterns.txt";
    ASSERT_TRUE(Recogniser::SavePatterns(*mesh, path));
    std::ifstream file(path);
    std::string first;
    std::getline(file, first);
    // Entries go eight to a line, and the last one also keeps its comma and space.
    EXPECT_EQ(first, "7UL, 14UL, 28UL, 56UL, 112UL, 896UL, 1792UL, 3584UL, ");
    std::remove(path.c_str());
    // A file that cannot be opened is reported by the return value, not by an exception.
    EXPECT_FALSE(Recogniser::SavePatterns(*mesh, "/nonexistent-dir/x/patterns.txt"));
}
