#pragma once

#include <memory>
#include <string>

namespace engine {

/// The directory the platform gives an application for its own data (on Linux
/// ~/.local/share/<appName>/, on a phone the app's private storage), created if missing.
/// Empty, with a line in the log, when the platform has none to give.
std::string PlatformDataDirectory(const std::string& appName);

/// One running copy of the game per data directory: held while the game runs, it keeps a second
/// copy from playing the same saves. The operating system lets go of it when the process ends,
/// however it ends, so a copy that crashed leaves nothing in the way.
class DataDirectoryLock {
public:
    enum class Result {
        /// This process holds the directory.
        HELD = 0,
        /// Another process holds it.
        TAKEN = 1,
        /// No lock can be taken there (a read-only directory, say): nothing to guard.
        UNAVAILABLE = 2,
        MAX_RESULT = 3
    };

    /// Tries to take the directory `dir` (which exists) without waiting.
    static Result Take(const std::string& dir, std::unique_ptr<DataDirectoryLock>& lock);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    /// The lock's file name inside the directory.
    static constexpr const char* FILE_NAME = "orbit-garden.lock";

private:
    explicit DataDirectoryLock(int fd) : mFd(fd) {}
    int mFd = -1;
};

} // namespace engine
