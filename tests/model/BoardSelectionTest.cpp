#include "BoardFixture.h"
#include "core/GameManager.h"
#include "core/UserExperienceMessages.h"

using namespace boardfixture;

namespace {

class BoardSelection : public BoardTest {};

TEST_F(BoardSelection, PossibleMovesListThePiecesEachSwapWouldClear) {
    SetBoard(ONE_LINE);
    PossibleDirections moves;
    mManager->GetPotentialSwapOptions({5, 3}, moves);
    EXPECT_EQ(moves[MatchingMesh::LEFT], (std::vector<int32_t>{ObjectAt(3, 3), ObjectAt(2, 3)}));
    EXPECT_TRUE(moves[MatchingMesh::RIGHT].empty());
    EXPECT_TRUE(moves[MatchingMesh::UP].empty());
    EXPECT_TRUE(moves[MatchingMesh::DOWN].empty());

    // From the other side the neighbour completes the line on the selected cell: it is listed
    // first, then the line's pieces. Moving down, the R lands between R R and R: a line of four.
    mManager->GetPotentialSwapOptions({4.6f, 3.2f}, moves);
    EXPECT_TRUE(moves[MatchingMesh::LEFT].empty());
    EXPECT_EQ(moves[MatchingMesh::RIGHT],
              (std::vector<int32_t>{ObjectAt(5, 3), ObjectAt(3, 3), ObjectAt(2, 3)}));
    EXPECT_TRUE(moves[MatchingMesh::UP].empty());
    EXPECT_EQ(moves[MatchingMesh::DOWN], (std::vector<int32_t>{ObjectAt(4, 2), ObjectAt(3, 3),
                                                               ObjectAt(2, 3), ObjectAt(5, 3)}));

    // A corner: the two directions off the board stay empty, the swap up clears three.
    std::vector<std::string> corner = BASE;
    corner[6] = "YRRGECY";
    SetBoard(corner);
    mManager->GetPotentialSwapOptions({0, 0}, moves);
    EXPECT_TRUE(moves[MatchingMesh::LEFT].empty());
    EXPECT_TRUE(moves[MatchingMesh::DOWN].empty());
    EXPECT_TRUE(moves[MatchingMesh::RIGHT].empty());
    EXPECT_EQ(moves[MatchingMesh::UP],
              (std::vector<int32_t>{ObjectAt(0, 1), ObjectAt(1, 0), ObjectAt(2, 0)}));

    for (const BoardPoint& off : std::vector<BoardPoint>{{-1, 0}, {7, 7}, {NAN, 1}, {3, -1e20f}}) {
        mManager->GetPotentialSwapOptions(off, moves);
        for (const auto& list : moves) {
            EXPECT_TRUE(list.empty());
        }
    }
}

TEST_F(BoardSelection, SwapDirectionFollowsTheSecondaryCell) {
    struct Case {
        BoardPoint secondary;
        int32_t direction;
    };
    const Case cases[] = {
        {{4, 4}, MatchingMesh::UP},         {{3, 3}, MatchingMesh::LEFT},
        {{2, 3}, MatchingMesh::LEFT},       {{4, 3}, MatchingMesh::RIGHT},
        {{3, 2}, MatchingMesh::DOWN},       {{2, 2}, MatchingMesh::DOWN},
        {{3.9f, 3.5f}, MatchingMesh::LEFT}, {{6, 3}, MatchingMesh::RIGHT},
    };
    for (const Case& c : cases) {
        State().SetSwap({3, 3}, c.secondary);
        EXPECT_EQ(State().GetDirectionFromSwapLocations(), c.direction)
            << c.secondary[0] << "," << c.secondary[1];
    }
    EXPECT_EQ(BoardManagerStateBasic::GetVectorForDirection(7), (CellIndex{0, 0}));
}

/// The search cell by cell: does any cell list a piece that one of its swaps would clear.
bool AnyCellHasOptions(const BoardManager& manager) {
    PossibleDirections options;
    for (int32_t y = 0; y < 7; ++y) {
        for (int32_t x = 0; x < 7; ++x) {
            manager.GetPotentialSwapOptions({static_cast<float>(x), static_cast<float>(y)},
                                            options);
            for (const auto& list : options) {
                if (!list.empty()) {
                    return true;
                }
            }
        }
    }
    return false;
}

TEST_F(BoardSelection, WholeBoardCheckAgreesWithEveryCellsOptions) {
    // ONE_LINE's line R R _ at (2,3) (3,3) (4,3) is completed by the R at (5,3) moving left or
    // the R at (4,2) moving up: caging both movers, or the piece they trade with, leaves none.
    struct Case {
        const char* name;
        const std::vector<std::string>& board;
        std::vector<CellIndex> cages;
        bool possible;
    };
    const Case cases[] = {
        {"no line anywhere", BASE, {}, false},
        {"one move", ONE_LINE, {}, true},
        {"one mover caged", ONE_LINE, {{5, 3}}, true},
        {"both movers caged", ONE_LINE, {{5, 3}, {4, 2}}, false},
        {"partner caged", ONE_LINE, {{4, 3}}, false},
        {"cage elsewhere", ONE_LINE, {{0, 0}, {6, 6}}, true},
    };
    for (const Case& c : cases) {
        mManager = std::make_unique<BoardManager>(); // no cages left from the case before
        SetBoard(c.board);
        for (const CellIndex& cell : c.cages) {
            ASSERT_TRUE(mManager->SetCage(cell)) << c.name;
        }
        EXPECT_EQ(mManager->AnySwapPossible(), c.possible) << c.name;
        EXPECT_EQ(AnyCellHasOptions(*mManager), c.possible) << c.name;
    }

    // Boards met in play, with and without a move: random swaps, many of them refused, and
    // a random colouring now and then that may leave nothing to play.
    engine::RandomGenerator rng(5);
    int32_t stuck = 0;
    for (int32_t n = 0; n < 400; ++n) {
        if (n % 4 == 0) {
            std::vector<std::string> drawn = BASE;
            for (int32_t k = 0; k < 3; ++k) {
                drawn[static_cast<size_t>(rng.Range(0, 7))][static_cast<size_t>(rng.Range(0, 7))] =
                    "YBRGEC"[rng.Range(0, 6)];
            }
            mManager->ChangeFullBoard(ToBoardData(drawn));
        } else {
            const BoardPoint start = {static_cast<float>(rng.Range(0, 7)),
                                      static_cast<float>(rng.Range(0, 6))};
            BoardPacketList packets;
            mManager->DoSwap(start, {start[0], start[1] + 1}, packets);
        }
        const bool possible = AnyCellHasOptions(*mManager);
        ASSERT_EQ(mManager->AnySwapPossible(), possible) << "board " << n;
        stuck += possible ? 0 : 1;
    }
    EXPECT_GT(stuck, 10); // both answers were met
    EXPECT_LT(stuck, 390);
}

/// Stands in for the user-experience manager: sends what the test queues, records what arrives.
class RecordingState : public StateObject {
public:
    RecordingState() {
        mMessagesToListenFor = {MessageTypes::CREATE_NEW_BOARD, MessageTypes::POSSIBLE_MOVES,
                                MessageTypes::SWAP_RESPONSE};
    }
    MessageList OnUpdate() override {
        MessageList out;
        out.swap(mToSend);
        return out;
    }
    void HandleMessages(const MessageList& messages) override {
        for (const auto& message : messages) {
            mReceived.push_back({mFrame, message});
        }
    }
    MessageList mToSend;
    std::vector<std::pair<int, MessagePtr>> mReceived;
    int mFrame = 0;
};

class RecordingManager : public Manager {
public:
    RecordingManager() : Manager(ManagerTypes::USER_EXPERIENCE, 1, 0) {
        mStates[0] = std::make_unique<RecordingState>();
        InitializeStates();
    }
    RecordingState& State() { return static_cast<RecordingState&>(*mStates[0]); }
};

class BoardThroughRouter : public ::testing::Test {
protected:
    void SetUp() override {
        mGame.SetUp();
        mGame.SetManagerFactory(ManagerTypes::USER_EXPERIENCE,
                                [] { return std::make_unique<RecordingManager>(); });
        mGame.CreateAndRegisterManagers();
        mBoard = mGame.Get<BoardManager>(ManagerTypes::BOARD);
        mUx = mGame.Get<RecordingManager>(ManagerTypes::USER_EXPERIENCE);
        ASSERT_NE(mBoard, nullptr);
        ASSERT_NE(mUx, nullptr);
    }
    void Frame() {
        ++mFrame;
        mUx->State().mFrame = mFrame;
        mGame.UpdateManagers();
    }
    /// Messages of one kind that arrived, with the frame they were handled in.
    std::vector<std::pair<int, MessagePtr>> Received(MessageTypes kind) {
        std::vector<std::pair<int, MessagePtr>> found;
        for (const auto& entry : mUx->State().mReceived) {
            if (entry.second->GetMessageType() == kind) {
                found.push_back(entry);
            }
        }
        return found;
    }

    GameManager mGame;
    BoardManager* mBoard = nullptr;
    RecordingManager* mUx = nullptr;
    int mFrame = 0;
};

TEST_F(BoardThroughRouter, NewBoardThenSelectionThenSwapFrameByFrame) {
    Frame();
    EXPECT_TRUE(Received(MessageTypes::CREATE_NEW_BOARD).empty());
    Frame();
    const auto created = Received(MessageTypes::CREATE_NEW_BOARD);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].first, 2);
    const auto* board = dynamic_cast<const BoardMessageCreateNewBoard*>(created[0].second.get());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->mBoardWidth, 7u);
    EXPECT_EQ(board->mBoardHeight, 7u);
    int32_t w = 0;
    int32_t h = 0;
    BoardDataArray live;
    mBoard->State().Mesh().GetBoard(w, h, live);
    EXPECT_EQ(board->mTypeLayoutArray, live);

    ASSERT_EQ(mBoard->ChangeFullBoard(ToBoardData(ONE_LINE)).size(), 1u);
    mUx->State().mToSend.push_back(
        std::make_shared<UserExperienceMessageGridLocationSelected>(std::array<int32_t, 2>{4, 3}));
    Frame(); // the board records the selection after the sender's update
    EXPECT_TRUE(Received(MessageTypes::POSSIBLE_MOVES).empty());
    Frame();
    const auto possible = Received(MessageTypes::POSSIBLE_MOVES);
    ASSERT_EQ(possible.size(), 1u);
    EXPECT_EQ(possible[0].first, 4);
    PossibleDirections direct;
    mBoard->GetPotentialSwapOptions({4, 3}, direct);
    EXPECT_EQ(
        dynamic_cast<const BoardMessagePossibleMoves&>(*possible[0].second).mPossibleDirections,
        direct);

    // Both requests at once: the selection is answered first, the swap one frame later.
    mUx->State().mToSend.push_back(std::make_shared<UserExperienceMessageSwapTiles>(5, 3, 4, 3));
    mUx->State().mToSend.push_back(
        std::make_shared<UserExperienceMessageGridLocationSelected>(std::array<int32_t, 2>{0, 0}));
    Frame();
    Frame();
    EXPECT_EQ(Received(MessageTypes::POSSIBLE_MOVES).size(), 2u);
    EXPECT_TRUE(Received(MessageTypes::SWAP_RESPONSE).empty());
    Frame();
    const auto responses = Received(MessageTypes::SWAP_RESPONSE);
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0].first, 7);
    const auto& packets =
        dynamic_cast<const BoardMessageSwapResponse&>(*responses[0].second).mBoardUpdatePackets;
    ASSERT_FALSE(packets.empty());
    EXPECT_EQ(Steps(packets[0]), "SWAP REMOVE FALL FILL");
    EXPECT_EQ(mBoard->State().counter, 1);

    // A refused swap answers with an empty list; a message of the right kind but the wrong
    // payload is ignored.
    mUx->State().mToSend.push_back(std::make_shared<UserExperienceMessageSwapTiles>(0, 0, -1, 0));
    mUx->State().mToSend.push_back(std::make_shared<Message>(MessageTypes::SWAP_TILES));
    mUx->State().mToSend.push_back(std::make_shared<Message>(MessageTypes::GRID_LOCATION_SELECTED));
    Frame();
    Frame();
    Frame();
    const auto all = Received(MessageTypes::SWAP_RESPONSE);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(
        dynamic_cast<const BoardMessageSwapResponse&>(*all[1].second).mBoardUpdatePackets.empty());
    EXPECT_EQ(Received(MessageTypes::POSSIBLE_MOVES).size(), 2u);

    // A selection far off the board, with the state's log on so its lines are written too.
    mBoard->State().mLog.mIsEnabled = true;
    mUx->State().mToSend.push_back(std::make_shared<UserExperienceMessageGridLocationSelected>(
        std::array<int32_t, 2>{INT32_MAX, INT32_MIN}));
    Frame();
    Frame();
    mBoard->State().mLog.mIsEnabled = false;
    const auto far = Received(MessageTypes::POSSIBLE_MOVES);
    ASSERT_EQ(far.size(), 3u);
    for (const auto& list :
         dynamic_cast<const BoardMessagePossibleMoves&>(*far[2].second).mPossibleDirections) {
        EXPECT_TRUE(list.empty());
    }
}

} // namespace
