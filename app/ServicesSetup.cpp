/*
 * Turns command-line options into the run's cloud storage and services mode; the cloud is a folder
 * when a path is known and memory otherwise.
 */
#include "ServicesSetup.h"

#include "engine/DebugLog.h"

#include <filesystem>

std::shared_ptr<platform::CloudStorage> OpenCloud(const AppOptions& options,
                                                  const std::string& dataDir) {
    std::filesystem::path folder = options.cloudDir;
    // An explicit cloudDir wins; without one, a dataDir of "saves" gives "saves/cloud".
    if (folder.empty() && !dataDir.empty()) {
        folder = std::filesystem::path(dataDir) / "cloud";
    }
    if (folder.empty()) {
        engine::DebugLog::LogWarning("no data directory: the cloud saves last only for this run");
        return std::make_shared<platform::MemoryCloud>();
    }
    // The data directory is already told; a cloud moved elsewhere is told too.
    if (!options.cloudDir.empty()) {
        engine::DebugLog::LogNotice("cloud saves: " + folder.string());
    }
    return std::make_shared<platform::CloudFolder>(folder);
}

// Text that ParseServicesMode gives no value for counts as SIGNED_IN.
platform::ServicesMode ServicesModeOf(const AppOptions& options) {
    return platform::ParseServicesMode(options.services)
        .value_or(platform::ServicesMode::SIGNED_IN);
}
