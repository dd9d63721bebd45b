#include "engine/prefs/DataDirectory.h"

#include "engine/DebugLog.h"

#include <SDL.h>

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

} // namespace engine
