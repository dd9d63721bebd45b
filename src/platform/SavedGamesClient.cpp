/*
 * Turns saved-game requests into pairs of closures: the work runs on a single background thread,
 * and the answer is posted to run between frames. Checks that need no disk happen inside the call,
 * and a request that fails them still passes through Submit with empty work, so its error comes by
 * callback like the rest. The two halves share a heap-allocated result, which the worker fills and
 * the answer reads once the job is marked done. Open is the one request that throws, and it does
 * so before anything is queued.
 */
#include "platform/SavedGamesClient.h"

#include "engine/app/BetweenFrames.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {

namespace {

const char* const NOT_SIGNED_IN = "no player is signed in to the game services";
const char* const OPEN_REFUSED = "the cloud is unreachable";
const char* const READ_REFUSED = "the cloud refused the read";
const char* const WRITE_REFUSED = "the cloud refused the write";

} // namespace

struct SavedGamesClient::Job {
    // Needs no lock of its own: it is set before the job is pushed, and after that only the worker
    // touches it.
    std::function<void()> work;
    std::mutex lock;
    std::condition_variable doneSignal;
    bool done = false;

    void Run() {
        work();
        // Drops what the work captured, such as the bytes of a write, before done is set, so
        // whoever sees the job done knows the worker has let go of them.
        work = nullptr;
        std::lock_guard<std::mutex> guard(lock);
        done = true;
        doneSignal.notify_all();
    }
    bool Done() {
        std::lock_guard<std::mutex> guard(lock);
        return done;
    }
    void Wait() {
        std::unique_lock<std::mutex> guard(lock);
        // The predicate covers both a job that finished before the wait began and a spurious
        // wakeup.
        doneSignal.wait(guard, [this] { return done; });
    }
};

/// One thread that does the file work of every request, in the order asked.
class SavedGamesClient::Worker {
public:
    Worker() : mThread([this] { Loop(); }) {}
    ~Worker() {
        {
            std::lock_guard<std::mutex> guard(mLock);
            mStopping = true;
        }
        mWake.notify_all();
        mThread.join();
    }
    void Push(std::shared_ptr<Job> job) {
        {
            std::lock_guard<std::mutex> guard(mLock);
            mJobs.push_back(std::move(job));
            // Kept besides the queue because Loop pops a job before running it: with an empty
            // queue the last job may still be in progress, and Flush must be able to wait for it.
            mLast = mJobs.back();
        }
        mWake.notify_all();
    }
    void Flush() {
        std::shared_ptr<Job> last;
        {
            std::lock_guard<std::mutex> guard(mLock);
            last = mLast;
        }
        // Waits on the job's own lock after mLock is released, since Loop needs mLock to reach
        // that job. Jobs run first in, first out, so the last one being done means the earlier
        // ones are too. Jobs pushed meanwhile are not waited for.
        if (last) {
            last->Wait();
        }
    }

private:
    void Loop() {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock<std::mutex> guard(mLock);
                mWake.wait(guard, [this] { return mStopping || !mJobs.empty(); });
                // Stopping still finishes what was asked: a write is never dropped.
                if (mJobs.empty()) {
                    return;
                }
                job = std::move(mJobs.front());
                mJobs.pop_front();
            }
            // Runs outside mLock, so a slow disk does not hold up a Push from the main thread.
            job->Run();
        }
    }

    std::mutex mLock;
    std::condition_variable mWake;
    std::deque<std::shared_ptr<Job>> mJobs;
    std::shared_ptr<Job> mLast;
    bool mStopping = false;
    // Declared last because the thread starts in Loop as soon as it is constructed, when the lock,
    // queue and flag it uses must already exist.
    std::thread mThread;
};

namespace {

// A template because Job is private to the client: this free function cannot name the type but can
// deduce it.
template <class JobPtr>
void Deliver(JobPtr job, std::function<void()> answer, SavedGamesClient::Answers answers) {
    // The mode is captured per request, so changing the client's answers field affects later
    // requests only. While a WHEN_READY job is unfinished the closure posts itself again, moving
    // its captures along, which is why it is mutable.
    engine::BetweenFrames::Post([job, answer = std::move(answer), answers]() mutable {
        if (answers == SavedGamesClient::Answers::WHEN_READY && !job->Done()) {
            Deliver(std::move(job), std::move(answer), answers);
            return;
        }
        job->Wait();
        answer();
    });
}

} // namespace

SavedGamesClient::SavedGamesClient(std::shared_ptr<CloudStorage> storage)
    : mStorage(std::move(storage)) {}

// Defined here, where Worker is a complete type, as unique_ptr needs. Destroying the worker joins
// its thread, so this blocks until the queue is empty.
SavedGamesClient::~SavedGamesClient() = default;

void SavedGamesClient::Submit(std::function<void()> work, std::function<void()> answer) {
    // The thread starts with the first request; a client that is never asked anything has none.
    if (!mWorker) {
        mWorker = std::make_unique<Worker>();
    }
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    mWorker->Push(job);
    Deliver(std::move(job), std::move(answer), answers);
}

void SavedGamesClient::Flush() {
    if (mWorker) {
        mWorker->Flush();
    }
}

void SavedGamesClient::Open(const std::string& name, OpenCallback callback) {
    if (!mSignedIn) {
        throw SavedGamesError(NOT_SIGNED_IN);
    }
    std::string error;
    if (!IsValidSavedGameName(name)) {
        error = "not a saved game name: " + name;
    } else if (faults.openFails) {
        error = OPEN_REFUSED;
    }
    // Nothing to do on disk; the answer still waits its turn behind the requests before it.
    Submit([] {},
           [name, error, callback = std::move(callback)] {
               if (callback) {
                   callback(error.empty() ? std::make_shared<SavedGame>(name) : nullptr, error);
               }
           });
}

namespace {

std::string HandleError(const SavedGameHandle& game) {
    if (!game) {
        return "no saved game was given";
    }
    return game->IsOpen() ? std::string() : "the saved game " + game->Name() + " is not open";
}

} // namespace

void SavedGamesClient::Read(const SavedGameHandle& game, ReadCallback callback) {
    struct Result {
        Bytes data;
        std::string error;
    };
    // Written by the worker and read by the answer without a lock: the answer runs only after it
    // has seen done under the job's mutex, which orders the two.
    auto result = std::make_shared<Result>();
    result->error = HandleError(game);
    if (result->error.empty() && faults.readFails) {
        result->error = READ_REFUSED;
    }
    std::function<void()> work = [] {};
    if (result->error.empty()) {
        // Copies the storage pointer and the name, so the worker touches neither the client nor
        // the handle.
        work = [storage = mStorage, name = game->Name(), result] {
            result->error = storage->Load(name, result->data);
            if (result->error.empty() && !IsValidUtf8(result->data)) {
                result->error = "the saved game is not valid text";
            }
            if (!result->error.empty()) {
                // A failed read hands the callback empty data, not a partial or invalid load.
                result->data.clear();
            }
        };
    }
    Submit(std::move(work), [game, result, callback = std::move(callback)] {
        if (callback) {
            callback(game, result->data, result->error);
        }
    });
}

void SavedGamesClient::Write(const SavedGameHandle& game, Bytes data, WriteCallback callback) {
    auto error = std::make_shared<std::string>(HandleError(game));
    if (error->empty() && faults.writeFails) {
        *error = WRITE_REFUSED;
    }
    std::function<void()> work = [] {};
    if (error->empty()) {
        work = [storage = mStorage, name = game->Name(), data = std::move(data), error] {
            *error = storage->Store(name, data);
        };
    }
    Submit(std::move(work), [game, error, callback = std::move(callback)] {
        if (callback) {
            callback(game, *error);
        }
    });
}

// Unlike Read and Write this does not ask for an open handle; only a null one is refused.
void SavedGamesClient::Delete(const SavedGameHandle& game, WriteCallback callback) {
    auto error = std::make_shared<std::string>(game ? "" : "no saved game to delete");
    std::function<void()> work = [] {};
    if (error->empty()) {
        work = [storage = mStorage, name = game->Name(), error] { *error = storage->Remove(name); };
    }
    Submit(std::move(work), [game, error, callback = std::move(callback)] {
        // The handle closes on the main thread, after a successful removal and before the
        // callback, which therefore sees it closed. A failed removal leaves it open, so it can be
        // used again.
        if (game && error->empty()) {
            game->Close();
        }
        if (callback) {
            callback(game, *error);
        }
    });
}

} // namespace platform
