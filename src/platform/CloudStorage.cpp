/*
 * Keeps saved games under their names, in a map behind a mutex or as one file each in a folder,
 * and checks names and text. Failures come back as error text, and a failed Load leaves the data
 * empty. CloudFolder joins the name to its folder unchecked, so a name has to pass
 * IsValidSavedGameName first. Store writes a temporary file and renames it over the old one;
 * temporary names start with a dot, which valid names cannot, so the two never collide.
 */
#include "platform/CloudStorage.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Leaves room for what TemporaryPrefix, the process id and the counter add, within the usual
// 255-byte limit on file names.
constexpr std::size_t MAX_NAME = 100;
// A temporary file this old is no write still on its way.
constexpr auto STALE_TEMPORARY = std::chrono::minutes(10);

// Call it directly after the failed call, because a later system call may overwrite errno.
std::string ErrnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

std::string TemporaryPrefix(const std::string& name) {
    return "." + name + ".tmp-";
}

/// Writes all of `data` to `fd`, retrying short writes and interruptions.
bool WriteAll(int fd, const Bytes& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        // Interrupted before anything was written, so the same range is tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A rename changes the folder, not the file, so syncing the file alone does not make the new name
// survive a power cut.
bool SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

bool IsValidSavedGameName(std::string_view name) {
    if (name.empty() || name.size() > MAX_NAME || name.front() == '.') {
        return false;
    }
    // No slash can pass, and ".." already fails on its leading dot, so a valid name cannot point
    // outside the folder.
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool IsValidUtf8(const Bytes& data) {
    std::size_t i = 0;
    while (i < data.size()) {
        const uint8_t c = data[i];
        int extra = 0;
        uint32_t point = 0;
        // The smallest code point that needs this many bytes. It catches overlong forms: C0 AF
        // decodes to 0x2F, which is below 0x80 and is refused.
        uint32_t least = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            point = c & 0x1F;
            least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            point = c & 0x0F;
            least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            point = c & 0x07;
            least = 0x10000;
        } else {
            // A continuation byte with no lead byte before it (0x80 to 0xBF), or a byte from 0xF8
            // up, which starts no sequence.
            return false;
        }
        // The last byte of the sequence is at i + extra and must exist. With 3 bytes of data, a
        // three-byte lead at index 1 would need index 3, so it is refused.
        if (i + static_cast<std::size_t>(extra) >= data.size()) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const uint8_t next = data[i + k];
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
            point = (point << 6) | (next & 0x3F);
        }
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::string MemoryCloud::Load(const std::string& name, Bytes& data) {
    std::lock_guard<std::mutex> guard(mLock);
    const auto found = mGames.find(name);
    data = found != mGames.end() ? found->second : Bytes{};
    return {};
}

std::string MemoryCloud::Store(const std::string& name, const Bytes& data) {
    std::lock_guard<std::mutex> guard(mLock);
    mGames[name] = data;
    return {};
}

std::string MemoryCloud::Remove(const std::string& name) {
    std::lock_guard<std::mutex> guard(mLock);
    mGames.erase(name);
    return {};
}

std::string CloudFolder::Load(const std::string& name, Bytes& data) {
    data.clear();
    const fs::path file = FileOf(name);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A saved game nobody has written yet is empty.
        return errno == ENOENT ? std::string() : ErrnoText("cannot open the saved game");
    }
    std::string error;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = ErrnoText("cannot read the saved game");
    } else if (!S_ISREG(info.st_mode)) {
        error = "the saved game is not a file";
    } else if (static_cast<uint64_t>(info.st_size) > MAX_BYTES) {
        error = "the saved game is larger than 1 MB";
    } else {
        // Read to the end, but never past the limit, even if the file grows meanwhile.
        data.resize(MAX_BYTES + 1);
        std::size_t got = 0;
        while (got < data.size()) {
            const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                error = ErrnoText("cannot read the saved game");
                break;
            }
            if (n == 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        data.resize(got);
        if (error.empty() && got > MAX_BYTES) {
            error = "the saved game is larger than 1 MB";
        }
    }
    ::close(fd);
    // A read that failed halfway must not hand the caller part of a saved game.
    if (!error.empty()) {
        data.clear();
    }
    return error;
}

std::string CloudFolder::Store(const std::string& name, const Bytes& data) {
    if (data.size() > MAX_BYTES) {
        return "the saved game is larger than 1 MB";
    }
    std::error_code code;
    fs::create_directories(mFolder, code);
    if (code) {
        return "cannot make the cloud folder: " + code.message();
    }
    RemoveStaleTemporaries(name);
    static std::atomic<unsigned> sCounter{0};
    // The process id separates programs and the counter separates writes within one, as in
    // ".slot.tmp-412-0". The file sits in the same folder because rename replaces atomically only
    // within one file system.
    const fs::path temporary = mFolder / (TemporaryPrefix(name) + std::to_string(::getpid()) + "-" +
                                          std::to_string(sCounter.fetch_add(1)));
    // O_EXCL makes a name already in use fail instead of writing into another writer's file.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return ErrnoText("cannot write the saved game");
    }
    std::string error;
    if (!WriteAll(fd, data)) {
        error = ErrnoText("cannot write the saved game");
    } else if (::fsync(fd) != 0) {
        error = ErrnoText("cannot sync the saved game");
    }
    // Closes even after an error so the descriptor does not leak, and keeps the first error. close
    // itself can report a delayed write failure.
    if (::close(fd) != 0 && error.empty()) {
        error = ErrnoText("cannot write the saved game");
    }
    if (error.empty() && ::rename(temporary.c_str(), FileOf(name).c_str()) != 0) {
        error = ErrnoText("cannot replace the saved game");
    }
    // The rename is the last step that can set an error here, so the old saved game is still
    // untouched.
    if (!error.empty()) {
        ::unlink(temporary.c_str());
        return error;
    }
    // The rename has already happened: an error from here means the new bytes are in place but may
    // not survive a power cut.
    if (!SyncFolder(mFolder)) {
        return ErrnoText("cannot sync the cloud folder");
    }
    return {};
}

std::string CloudFolder::Remove(const std::string& name) {
    if (::unlink(FileOf(name).c_str()) != 0 && errno != ENOENT) {
        return ErrnoText("cannot delete the saved game");
    }
    SyncFolder(mFolder);
    return {};
}

// Clears up as far as it can: errors are dropped, so they never stop the Store that called it.
void CloudFolder::RemoveStaleTemporaries(const std::string& name) const {
    std::error_code code;
    const std::string prefix = TemporaryPrefix(name);
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(mFolder, code), end; !code && it != end; it.increment(code)) {
        const std::string file = it->path().filename().string();
        // Matches only at the start of the name, so ".a.tmp-" does not pick up ".ab.tmp-1-0".
        if (file.rfind(prefix, 0) != 0) {
            continue;
        }
        std::error_code timeCode;
        const auto written = it->last_write_time(timeCode);
        // A file dated in the future gives a negative age and is kept.
        if (!timeCode && now - written > STALE_TEMPORARY) {
            fs::remove(it->path(), timeCode);
        }
    }
}

} // namespace platform
