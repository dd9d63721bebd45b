#pragma once

#include "board/BoardSize.h"
#include "core/CoreEnums.h"
#include "core/Manager.h"
#include "core/Message.h"
#include "engine/routine/Routine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AnimationQueue;
class BoardMessageSwapResponsePacket;

/// Owns the five managers of the game core, runs them once per frame in slot order and routes
/// the messages their states return to the managers registered for each kind.
class GameManager {
public:
    /// Makes the manager of one slot. Empty factories leave their slot empty, and an empty slot
    /// is skipped everywhere, so a layer that brings a manager only has to install its factory.
    using ManagerFactory = std::function<std::unique_ptr<Manager>()>;
    using RouterTable = std::array<std::vector<Manager*>, NUM_MESSAGE_TYPES>;

    /// The board's width and height in cells, the board model's own size.
    static constexpr int32_t columns = BOARD_COLUMNS;
    static constexpr int32_t rows = BOARD_ROWS;

    /// The first game manager that ran SetUp; null until then and after it is destroyed.
    static GameManager* Instance;
    /// Set once StartUp has created and registered the managers.
    static bool mIsInitialized;

    GameManager();
    ~GameManager();
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    /// Claims the instance if there is none, keeps the screen awake, seeds the global
    /// generator with 10 and creates the animation queue.
    void SetUp();

    /// Factory for one slot; StartUp uses the table as it stands when it runs.
    void SetManagerFactory(ManagerTypes slot, ManagerFactory factory);
    /// What a fresh game manager builds: the NPC, board and referee managers (defined in
    /// control/, which sits on the board and knows every manager of the model).
    static std::array<ManagerFactory, NUM_MANAGER_SLOTS> DefaultManagerFactories();

    /// Waits one frame, then creates and registers the managers. The caller waits for it to
    /// finish before the first RunFrame.
    engine::Routine StartUp();
    /// One pass over the managers, then a wait until the end of the frame.
    engine::Routine RunFrame();

    /// StartUp without its first wait: creates the managers in the game's order (input, user
    /// experience, board, referee, NPC), registers them in slot order, marks the core ready.
    void CreateAndRegisterManagers();
    /// RunFrame without its end-of-frame wait: every manager in slot order, with routing.
    void UpdateManagers();

    void InitializeMessageRouter();
    /// Appends the manager to the list of every kind given, in order. A kind outside the
    /// table is skipped.
    void RegisterMessages(Manager* manager, const std::vector<MessageTypes>& message_types);
    /// One manager's update, then delivery of what it sent and handling by each receiver once.
    void UpdateManager(Manager* manager);

    void StartAnimationPacketQueue();
    void EndAnimationPacketQueue();
    void AddAnimationPacket(const BoardMessageSwapResponsePacket& packet);
    /// True when the queue was empty (and packet is reset); false when a packet was taken.
    bool DequeueAnimationPacket(std::optional<BoardMessageSwapResponsePacket>& packet);

    /// The manager in a slot, or null; Get<BoardManager>(ManagerTypes::BOARD) for the type.
    Manager* GetManager(ManagerTypes slot) const;
    template <class T> T* Get(ManagerTypes slot) const {
        return dynamic_cast<T*>(GetManager(slot));
    }
    /// The running game core's manager in a slot; null without a game core or a manager of T.
    template <class T> static T* Current(ManagerTypes slot) {
        return Instance ? Instance->Get<T>(slot) : nullptr;
    }

    std::array<std::unique_ptr<Manager>, NUM_MANAGER_SLOTS> mManagers;
    std::unique_ptr<RouterTable> mRegisteredManagersForMessages;
    MessageList mMessageList;
    std::unique_ptr<AnimationQueue> mAnimationQueue;

private:
    std::array<ManagerFactory, NUM_MANAGER_SLOTS> mManagerFactories;
};
