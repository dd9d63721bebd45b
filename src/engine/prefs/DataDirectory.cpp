/*
 * Asks SDL for the application's own data directory, and guards a directory with an exclusive
 * flock on a file inside it: Take hands the locked descriptor to a DataDirectoryLock, whose
 * destructor closes it and thereby gives the lock up.
 */
#include "engine/prefs/DataDirectory.h"

#include "engine/DebugLog.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace engine {

std::string PlatformDataDirectory(const std::string& appName) {
    char* path = SDL_GetPrefPath("", appName.c_str());
    if (!path) {
        DebugLog::LogWarning(std::string("preferences: no data directory from the platform (") +
                             SDL_GetError() + ")");
        return {};
    }
    std::string result(path);
    SDL_free(path);
    return result;
}

DataDirectoryLock::Result DataDirectoryLock::Take(const std::string& dir,
                                                  std::unique_ptr<DataDirectoryLock>& lock) {
    lock.reset();
    const std::string path = (std::filesystem::path(dir) / FILE_NAME).string();
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC); // a lock needs no write right
    if (fd < 0)
        return Result::UNAVAILABLE;
    // A lock on the open file, not the file's presence: it ends with the process.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close, which may overwrite it. EWOULDBLOCK means that somebody else
        // holds the lock; any other error means that locking does not work here, which callers see
        // as UNAVAILABLE.
        const bool taken = errno == EWOULDBLOCK;
        close(fd);
        return taken ? Result::TAKEN : Result::UNAVAILABLE;
    }
    lock.reset(new DataDirectoryLock(fd));
    return Result::HELD;
}

DataDirectoryLock::~DataDirectoryLock() {
    if (mFd >= 0)
        close(mFd);
}

} // namespace engine
