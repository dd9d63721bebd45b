#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// The command line of orbit-garden.
struct AppOptions {
    /// Where the preference store lives; empty means the platform's data directory.
    std::string dataDir;
    /// Where the cloud saved games live; empty means the data directory's "cloud" folder.
    std::string cloudDir;
    /// How the game services behave: "signed-in", "signed-out", "open-fails", "read-fails" or
    /// "write-fails".
    std::string services = "signed-in";
    bool headless = false;
    /// Frames to run before exiting; 0 runs until the window is closed.
    int frames = 0;
    /// Write frame `frames` (or the start-up frame) here as a PNG and exit.
    std::string screenshot;
    bool noMenu = false;
    /// A screen to open after the start-up (--show), for screenshots; empty for none.
    std::string show;
    /// No first-launch cut scene and no tutorials: the board as a player who has seen them.
    bool noGuides = false;
    std::optional<uint64_t> seed;
    /// Every animation speed of the tuning set to this one value.
    std::optional<float> speed;
    /// Window (or capture) size in pixels; 0 keeps the default (540 x 960, captures 1080 x 1920).
    int width = 0;
    int height = 0;
    /// The full debug log on stderr, not only warnings and errors.
    bool verbose = false;
    /// Phone-service settings given as NAME=VALUE (store page, support mail, ad game ids).
    std::vector<std::pair<std::string, std::string>> settings;

    // --- developer and packaging files ---
    /// Write the icon in every installed size under this folder, then exit.
    std::string writeIcons;
    /// Write a contact sheet of every sprite here, then exit.
    std::string spriteSheet;
    /// Write every sound clip as a WAV file into this folder, then exit.
    std::string writeSounds;

    // --- the auto-player ---
    /// Levels to play automatically; 0 plays none.
    int autoplay = 0;
    /// "random" or "greedy".
    std::string policy = "random";
    /// "pointer" or "keys".
    std::string input = "pointer";
    /// JSON lines go here instead of standard output.
    std::string log;
    /// The run's seed and every input are written here.
    std::string record;
    /// A recorded run to play back.
    std::string replay;
    /// Checks the board model and the views after every move of an auto-played or replayed run.
    bool checkInvariants = false;
    /// Levels of the balance table; 0 makes none.
    int balance = 0;
    /// Games per level and policy in the balance table.
    int balanceRuns = 4;
};

/// Parses the command line. Returns -1 when the program should run, otherwise the exit code
/// (0 after --help, non-zero after a usage error, with the message printed).
int ParseAppOptions(int argc, char** argv, AppOptions& options);
