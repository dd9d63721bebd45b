#pragma once

#include "AppOptions.h"
#include "platform/GameServices.h"

#include <memory>
#include <string>

/// Where the run's cloud saved games live: --cloud-dir, else the data directory's "cloud" folder,
/// else (no data directory) a cloud that lasts only for the run.
std::shared_ptr<platform::CloudStorage> OpenCloud(const AppOptions& options,
                                                  const std::string& dataDir);
/// The game services as --services asks.
platform::ServicesMode ServicesModeOf(const AppOptions& options);
