#pragma once

#include "platform/CloudStorage.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

/// One saved game as the client hands it out: its name and whether it is open. Deleting the
/// saved game closes it.
class SavedGame {
public:
    explicit SavedGame(std::string name) : mName(std::move(name)) {}
    const std::string& Name() const { return mName; }
    bool IsOpen() const { return mOpen; }
    void Close() { mOpen = false; }
    /// For the log: the name and the open state.
    std::string Describe() const { return mName + (mOpen ? " (open)" : " (closed)"); }

private:
    std::string mName;
    bool mOpen = true;
};

using SavedGameHandle = std::shared_ptr<SavedGame>;

/// A request the client cannot take at all (nobody is signed in).
class SavedGamesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Failures a client makes on purpose, so that every failure of the game can be played.
struct SavedGamesFaults {
    bool openFails = false;
    bool readFails = false;
    bool writeFails = false;
};

/// The saved-games client of the game services. Every request is answered exactly once through
/// its callback, on the main thread between frames, with an error text that is empty on success.
/// The file work runs on a worker thread in the order asked; requests are answered in that order.
/// Opening resolves conflicts by itself: a write replaces the saved game whole, so the most
/// recently written version is the one kept and read.
class SavedGamesClient {
public:
    using OpenCallback = std::function<void(SavedGameHandle, const std::string& error)>;
    using ReadCallback =
        std::function<void(SavedGameHandle, const Bytes& data, const std::string& error)>;
    using WriteCallback = std::function<void(SavedGameHandle, const std::string& error)>;

    /// When an answer comes. NEXT_FRAME: always at the start of the next frame, the main thread
    /// waiting there for the file work if it is not done (the same frame on every run, as the
    /// auto-player and replays need). WHEN_READY: at the start of the first frame that finds the
    /// work done (a player's window never waits on a disk).
    enum class Answers { NEXT_FRAME, WHEN_READY };

    explicit SavedGamesClient(std::shared_ptr<CloudStorage> storage);
    /// Finishes the file work already asked for (a write is never dropped); answers not yet
    /// delivered are not.
    ~SavedGamesClient();
    SavedGamesClient(const SavedGamesClient&) = delete;
    SavedGamesClient& operator=(const SavedGamesClient&) = delete;

    /// Opens the saved game `name` (made empty when it does not exist yet). Throws
    /// SavedGamesError when nobody is signed in.
    void Open(const std::string& name, OpenCallback callback);
    /// The saved game's bytes. A saved game that is too large or not valid text is an error.
    void Read(const SavedGameHandle& game, ReadCallback callback);
    /// Replaces the saved game's bytes.
    void Write(const SavedGameHandle& game, Bytes data, WriteCallback callback);
    /// Deletes the saved game and closes the handle. Without a handle there is nothing to delete:
    /// the answer is an error.
    void Delete(const SavedGameHandle& game, WriteCallback callback);

    void SetSignedIn(bool signedIn) { mSignedIn = signedIn; }
    bool IsSignedIn() const { return mSignedIn; }
    /// Waits until the worker has done every request made so far.
    void Flush();
    CloudStorage& Storage() { return *mStorage; }

    SavedGamesFaults faults;
    Answers answers = Answers::NEXT_FRAME;

private:
    class Worker;
    struct Job;
    /// Runs `work` on the worker, then `answer` on the main thread as `answers` says.
    void Submit(std::function<void()> work, std::function<void()> answer);

    std::shared_ptr<CloudStorage> mStorage;
    std::unique_ptr<Worker> mWorker;
    bool mSignedIn = false;
};

} // namespace platform
