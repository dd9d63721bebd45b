/*
 * Claims the save directory for one running copy: it creates the directory, tries for the lock,
 * and tells the user when another copy already holds it.
 */
#include "SaveDirectory.h"

#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <system_error>

bool TakeSaveDirectory(const std::string& dir, std::unique_ptr<engine::DataDirectoryLock>& lock,
                       bool windowed) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Only TAKEN gives false; the caller gets true for every other result.
    if (engine::DataDirectoryLock::Take(dir, lock) != engine::DataDirectoryLock::Result::TAKEN) {
        return true;
    }
    // Two copies writing one store would each roll the other's progress back.
    const std::string text = std::string(ALREADY_RUNNING) + " (" + dir + ").";
    std::cerr << "orbit-garden: " << text << "\n";
    if (windowed) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Orbit Garden", text.c_str(), nullptr);
    }
    return false;
}
