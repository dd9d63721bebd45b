/*
 * Builds the managers through a table of factories, one per slot, then updates them slot by slot
 * and routes what they send. SetUp has to run before StartUp, because manager constructors draw
 * from the generator it seeds. Each manager's messages are delivered and handled before the next
 * manager updates, so slot order decides who can react within the same frame.
 */
#include "core/GameManager.h"

#include "core/AnimationQueue.h"
#include "core/DefaultSeed.h"
#include "engine/DebugLog.h"
#include "engine/Random.h"
#include "engine/Screen.h"

#include <algorithm>
#include <string>

GameManager* GameManager::Instance = nullptr;
bool GameManager::mIsInitialized = false;

namespace {

// The game's creation order: the board manager builds the first board in its constructor, so
// every draw the earlier constructors make changes that board.
constexpr std::array<ManagerTypes, NUM_MANAGER_SLOTS> CREATION_ORDER = {
    ManagerTypes::INPUT, ManagerTypes::USER_EXPERIENCE, ManagerTypes::BOARD, ManagerTypes::REFEREE,
    ManagerTypes::NPC};

// Guards the casts to an unsigned index: a negative slot would wrap to a huge one, and
// MAX_NUMBER_OF_MANAGERS (5) lies one past the last element.
bool IsSlot(ManagerTypes slot) {
    return ToIndex(slot) >= 0 && ToIndex(slot) < NUM_MANAGER_SLOTS;
}

bool IsRoutable(MessageTypes kind) {
    return ToIndex(kind) >= 0 && ToIndex(kind) < NUM_MESSAGE_TYPES;
}

} // namespace

GameManager::GameManager() : mManagerFactories(DefaultManagerFactories()) {}

GameManager::~GameManager() {
    // A second game manager never claimed the pointer, so destroying it must leave the first one
    // reachable.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void GameManager::SetUp() {
    if (Instance == nullptr) {
        Instance = this;
    }
    engine::Screen::SetSleepTimeout(engine::Screen::NEVER_SLEEP);
    engine::Random::InitState(DEFAULT_SEED);
    mAnimationQueue = std::make_unique<AnimationQueue>();
}

void GameManager::SetManagerFactory(ManagerTypes slot, ManagerFactory factory) {
    if (!IsSlot(slot)) {
        engine::DebugLog::LogWarning("GameManager: no manager slot " +
                                     std::to_string(ToIndex(slot)));
        return;
    }
    mManagerFactories[static_cast<std::size_t>(ToIndex(slot))] = std::move(factory);
}

engine::Routine GameManager::StartUp() {
    // Factories installed during this wait still count, since the table is read only afterwards.
    co_await engine::NextFrame{};
    CreateAndRegisterManagers();
}

engine::Routine GameManager::RunFrame() {
    UpdateManagers();
    co_await engine::EndOfFrame{};
}

void GameManager::CreateAndRegisterManagers() {
    for (ManagerTypes slot : CREATION_ORDER) {
        const auto index = static_cast<std::size_t>(ToIndex(slot));
        if (mManagerFactories[index]) {
            mManagers[index] = mManagerFactories[index]();
        }
    }
    // Registration needs its own pass: it fixes the order of receivers for each kind. The NPC
    // manager is created last but sits in slot 1, so it gets a shared kind before the referee in
    // slot 4.
    for (const auto& manager : mManagers) {
        if (manager) {
            manager->RegisterMessages(*this);
        }
    }
    mIsInitialized = true;
}

void GameManager::UpdateManagers() {
    for (const auto& manager : mManagers) {
        if (manager) {
            UpdateManager(manager.get());
        }
    }
}

void GameManager::InitializeMessageRouter() {
    mRegisteredManagersForMessages = std::make_unique<RouterTable>();
}

void GameManager::RegisterMessages(Manager* manager,
                                   const std::vector<MessageTypes>& message_types) {
    // The table is made on first use. Calling InitializeMessageRouter again later would replace it
    // and drop every registration.
    if (!mRegisteredManagersForMessages) {
        InitializeMessageRouter();
    }
    if (manager == nullptr) {
        return;
    }
    // Nothing filters duplicates: a manager listed twice for a kind receives each such message
    // twice, though it still handles its batch once.
    for (MessageTypes kind : message_types) {
        if (!IsRoutable(kind)) {
            engine::DebugLog::LogWarning("GameManager: cannot register for message kind " +
                                         std::to_string(ToIndex(kind)));
            continue;
        }
        (*mRegisteredManagersForMessages)[static_cast<std::size_t>(ToIndex(kind))].push_back(
            manager);
    }
}

void GameManager::UpdateManager(Manager* manager) {
    if (manager == nullptr) {
        return;
    }
    MessageList sent = manager->Update();
    mMessageList.insert(mMessageList.end(), sent.begin(), sent.end());

    // Receivers in the order they first got a message; each handles its batch once.
    std::vector<Manager*> receivers;
    // Take the list first: a receiver may run a nested update that fills it again.
    MessageList messages;
    messages.swap(mMessageList);
    for (const MessagePtr& message : messages) {
        if (!message || !mRegisteredManagersForMessages) {
            continue;
        }
        const MessageTypes kind = message->GetMessageType();
        if (!IsRoutable(kind)) {
            continue;
        }
        for (Manager* receiver :
             (*mRegisteredManagersForMessages)[static_cast<std::size_t>(ToIndex(kind))]) {
            receiver->ReceiveMessage(message);
            if (std::find(receivers.begin(), receivers.end(), receiver) == receivers.end()) {
                receivers.push_back(receiver);
            }
        }
    }
    // Handling waits until every message is delivered, so a receiver sees the whole batch at once.
    // If the board (slot 2) sends, the referee (slot 4) handles it before its own update this
    // frame, while input (slot 0) has already updated and can act on it only in the next.
    for (Manager* receiver : receivers) {
        receiver->HandleMessages();
    }
}

// The pointer is borrowed; the slot keeps ownership.
Manager* GameManager::GetManager(ManagerTypes slot) const {
    if (!IsSlot(slot)) {
        return nullptr;
    }
    return mManagers[static_cast<std::size_t>(ToIndex(slot))].get();
}
