/*
 * Runs the jobs that play without a person: the balance table, the replay of a recorded run and
 * automatic play. WantsAutoPlay tells whether one is asked for, and RunAutoPlay picks it in that
 * order. Replay and automatic play share the log stream, the result and the closing report. Files
 * that cannot be opened, read or written end the run with a std::runtime_error, while a save
 * directory that cannot be taken returns a failure code.
 */
#include "AutoPlayProgram.h"

#include "SaveDirectory.h"
#include "ServicesSetup.h"

#include "core/DefaultSeed.h"
#include "engine/DebugLog.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "play/AutoPlayer.h"
#include "play/InputLog.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>

namespace {

/// The auto-player's saves: the given directory (held against a second copy of the game), else a
/// store that lasts only for the run, so that it never plays over a player's own progress.
std::shared_ptr<engine::PreferenceStore>
AutoPlayStore(const std::string& dataDir, std::unique_ptr<engine::DataDirectoryLock>& lock) {
    if (dataDir.empty()) {
        return std::make_shared<engine::MemoryPreferenceStore>();
    }
    // The lock is taken before the store is opened, and it goes to the caller so that it lasts
    // beyond this function. A null store tells the caller to give up.
    if (!TakeSaveDirectory(dataDir, lock, false)) {
        return nullptr;
    }
    std::shared_ptr<engine::PreferenceStore> store = engine::OpenPreferenceStore(dataDir);
    // A store in a bad state is reported but still used.
    if (store->Status() != engine::PreferenceStatus::OK) {
        std::cerr << "orbit-garden: preferences in " << dataDir << ": " << store->StatusText()
                  << "\n";
    }
    return store;
}

std::string FileError(const std::string& path) {
    // errno holds the reason only until another call changes it, so this must run straight after
    // the failure.
    return path + ": " + std::strerror(errno);
}

} // namespace

bool WantsAutoPlay(const AppOptions& options) {
    return options.autoplay > 0 || !options.replay.empty() || options.balance > 0;
}

int RunAutoPlay(const AppOptions& options) {
    // Returns before the log is opened, so --log creates no file for a balance table.
    if (options.balance > 0) {
        play::Balance(options.balance, options.balanceRuns, options.speed, std::cout, &std::cerr);
        return EXIT_SUCCESS;
    }
    std::ofstream logFile;
    // `log` points to one of two streams; logFile is declared outside the `if` so that it outlives
    // the pointer's use.
    std::ostream* log = &std::cout;
    if (!options.log.empty()) {
        logFile.open(options.log);
        if (!logFile) {
            throw std::runtime_error("cannot write the log " + FileError(options.log));
        }
        log = &logFile;
    }
    play::AutoPlayResult result;
    // Declared outside the branches, so the directory stays locked until after `play` has let go
    // of its store.
    std::unique_ptr<engine::DataDirectoryLock> lock;
    if (!options.replay.empty()) {
        std::ifstream in(options.replay);
        if (!in) {
            throw std::runtime_error("cannot read the replay " + FileError(options.replay));
        }
        play::InputLog recorded;
        try {
            // A malformed record is thrown again with the file's path in front of the parser's
            // message.
            recorded = play::ReadInputLog(in);
        } catch (const play::InputLogError& error) {
            throw std::runtime_error("replay " + options.replay + ": " + error.what());
        }
        // Whatever --data-dir says: a replay plays on saves of its own.
        result = play::Replay(recorded, log, &std::cerr, options.checkInvariants);
    } else {
        play::InputLog recorded;
        play::AutoPlayOptions play;
        play.levels = options.autoplay;
        play.policy = options.policy == "greedy" ? play::Policy::GREEDY : play::Policy::RANDOM;
        play.input = options.input == "keys" ? play::InputKind::KEYS : play::InputKind::POINTER;
        play.speed = options.speed;
        // Without --seed the same default is used on every run, so such runs start from the same
        // random sequence.
        play.seed = options.seed.value_or(DEFAULT_SEED);
        play.store = AutoPlayStore(options.dataDir, lock);
        if (!play.store) {
            return EXIT_FAILURE;
        }
        play.cloud = OpenCloud(options, options.dataDir);
        play.services = ServicesModeOf(options);
        play.log = log;
        play.progress = &std::cerr;
        play.checkInvariants = options.checkInvariants;
        // A null pointer means that nothing is recorded. `recorded` is filled in memory and
        // written out once the run has ended.
        play.record = options.record.empty() ? nullptr : &recorded;
        result = play::AutoPlay(play);
        if (!options.record.empty()) {
            std::ofstream out(options.record);
            play::WriteInputLog(out, recorded);
            // The flush pushes buffered bytes out so that a late write error shows; a failed open
            // is caught here as well, because the stream stays failed.
            if (!out.flush()) {
                throw std::runtime_error("cannot write the record " + FileError(options.record));
            }
        }
    }
    if (options.checkInvariants) {
        std::cerr << "orbit-garden: board and views sound after each of " << result.checkedMoves
                  << " moves\n";
    }
    // A recorded run and its replay both print this line, so their hashes can be compared. It goes
    // to standard output even when --log sends the JSON lines elsewhere.
    if (!options.record.empty() || !options.replay.empty()) {
        log->flush();
        std::cout << "state-hash: " << result.stateHash << "\n";
    }
    return EXIT_SUCCESS;
}
