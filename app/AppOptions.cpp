/*
 * Describes the command line to CLI11, parses it and leaves the result in an AppOptions. Plain
 * options are bound to their fields, so parsing writes them directly; seed, speed, size and the
 * service settings land in locals first and are copied over after a successful parse. The checks
 * run inside the parse, which is why the conversions after it do not test for errors again.
 * Options that depend on or rule out one another keep their CLI::Option pointer until those
 * relations are declared, just before the parse.
 */
#include "AppOptions.h"

#include "ShowScreen.h"
#include "content/ServiceConfig.h"
#include "core/DefaultSeed.h"
#include "engine/DebugLog.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace {

// The whole text must be the number: no sign, no spaces, nothing after it.
template <class T> bool ParseWhole(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    // from_chars skips no leading blanks and stops at the first character that does not fit, so
    // "12x" leaves `at` on the x and fails the end test. A number too large for T sets an error
    // and leaves `value` as it was.
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && at == end;
}

/// A seed is a whole number from 0 to 2^64 - 1, written out in full.
const CLI::Validator SEED_CHECK(
    [](std::string& text) -> std::string {
        uint64_t value = 0;
        if (text.empty() || text[0] == '-' || text[0] == '+' || !ParseWhole(text, value)) {
            return "'" + text + "' is not a whole number from 0 to " +
                   std::to_string(std::numeric_limits<uint64_t>::max());
        }
        // To CLI11 an empty string means the text is accepted; other text is the error message.
        return {};
    },
    "0 to 18446744073709551615");

/// A number that is one: "nan" and "inf" are not speeds.
const CLI::Validator FINITE_CHECK(
    [](std::string& text) -> std::string {
        float value = 0;
        // from_chars reads "nan" and "inf" as valid floats, so isfinite has to turn them away.
        if (!ParseWhole(text, value) || !std::isfinite(value)) {
            return "'" + text + "' is not a finite number";
        }
        return {};
    },
    "");

} // namespace

int ParseAppOptions(int argc, char** argv, AppOptions& options) {
    CLI::App app{"Orbit Garden"};
    app.set_version_flag("--version", std::string("orbit-garden ") + ORBIT_GARDEN_VERSION);
    app.add_flag("--verbose", options.verbose,
                 "Print the full debug log, not only warnings and errors (also ORBIT_VERBOSE=1)");
    app.add_option("--data-dir", options.dataDir,
                   "Directory of the saved preferences (default: the platform's data directory)");
    app.add_option("--cloud-dir", options.cloudDir,
                   "Directory of the cloud saved games (default: DATA_DIR/cloud); two data "
                   "directories sharing one are two devices of one player");
    app.add_option("--services", options.services,
                   "How the game services behave (default signed-in); the others make sign-in or "
                   "a cloud request fail")
        ->check(
            CLI::IsMember({"signed-in", "signed-out", "open-fails", "read-fails", "write-fails"}));
    app.add_flag("--headless", options.headless,
                 "No window: run with the headless backend (180 frames without --frames)");
    // The range starts at 1, so a 0 in options.frames can only mean that the option was not given.
    app.add_option("--frames", options.frames, "Run this many frames, then exit")
        ->check(CLI::Range(1, 10000000));
    app.add_option(
        "--screenshot", options.screenshot,
        "Render offscreen and write the last frame as a PNG file (frame 180 without --frames)");
    CLI::Option* noMenu = app.add_flag(
        "--no-menu", options.noMenu,
        "Start without the splash and the main menu, straight in the level (the menu is on by "
        "default)");
    app.add_option("--show", options.show,
                   "Open this screen after the start-up, for a capture with --frames and "
                   "--screenshot")
        ->check(CLI::IsMember(ShowScreenNames()))
        ->excludes(noMenu);
    app.add_flag("--no-guides", options.noGuides,
                 "Start without the first launch's cut scene and without tutorials");
    // The locals bound from here on are held by reference inside `app`, so they must stay alive
    // until the parse is over.
    std::string size;
    CLI::Option* sizeOption =
        app.add_option("--size", size, "Window or capture size, WIDTHxHEIGHT (e.g. 540x960)")
            ->check([](const std::string& text) -> std::string {
                int w = 0, h = 0;
                char x = 0;
                std::istringstream in(text);
                // "540x960" reads as 540, 'x', 960 and ends at the end of the text. The eof test
                // refuses anything after the height, even a space, and "32x960" fails the lower
                // bound.
                if (!(in >> w >> x >> h) || x != 'x' || !in.eof() || w < 64 || h < 64 || w > 8192 ||
                    h > 8192) {
                    return "expected WIDTHxHEIGHT between 64 and 8192, got " + text;
                }
                return {};
            });
    app.add_option("--write-icons", options.writeIcons,
                   "Write the icon as DIR/hicolor/NxN/apps/" ORBIT_APP_ID ".png and exit");
    app.add_option("--write-sounds", options.writeSounds,
                   "Write every sound clip as DIR/NAME.wav and exit");
    app.add_option("--sprite-sheet", options.spriteSheet,
                   "Write a contact sheet of every sprite the game draws as a PNG and exit");
    // Kept as text so that the check and the later conversion both go through ParseWhole and agree
    // on what a seed is.
    std::string seed;
    CLI::Option* seedOption = app.add_option("--seed", seed,
                                             "Seed of the game's random sequence (default " +
                                                 std::to_string(DEFAULT_SEED) + ")")
                                  ->check(SEED_CHECK);
    // The 1.0 is not a default for the game: without --speed it is dropped and options.speed stays
    // empty.
    float speed = 1.0f;
    CLI::Option* speedOption =
        app.add_option("--speed", speed, "Every animation speed set to this value")
            ->check(FINITE_CHECK & CLI::Range(0.0f, 100.0f));
    std::vector<std::string> settings;
    std::string names;
    for (const content::ServiceConfigEntry& entry : content::ServiceConfigTable()) {
        names += names.empty() ? "" : ", ";
        names += entry.name;
    }
    app.add_option("--setting", settings, "A phone-service setting as NAME=VALUE (" + names + ")")
        ->check([](const std::string& text) -> std::string {
            const size_t equals = text.find('=');
            // The name is tested by setting it to an empty value on a throwaway object; the value
            // that was typed is not judged here.
            platform::ServiceSettings probe;
            // The '=' must be tested by itself: without one, substr would take the whole text as
            // the name, and a bare known name would pass.
            if (equals == std::string::npos ||
                !content::SetServiceSetting(probe, text.substr(0, equals), "")) {
                return "not NAME=VALUE with a known NAME: " + text;
            }
            return {};
        });
    CLI::Option* autoplay =
        app.add_option("--autoplay", options.autoplay,
                       "Play this many levels automatically on the headless engine")
            ->check(CLI::Range(1, 100000000));
    // RunAutoPlay compares with "greedy" and takes any other text as random, so a policy added to
    // this list needs a case there too.
    app.add_option("--policy", options.policy, "How the auto-player picks its swaps")
        ->check(CLI::IsMember({"random", "greedy"}));
    // As with the policy, RunAutoPlay looks for "keys" and treats the rest as pointer.
    CLI::Option* input =
        app.add_option("--input", options.input,
                       "What the auto-player plays with: pointer (presses and drags) or keys "
                       "(cursor keys, Enter, the booster keys)")
            ->check(CLI::IsMember({"pointer", "keys"}));
    app.add_option("--log", options.log, "Write the auto-player's JSON lines here, not to stdout");
    CLI::Option* record =
        app.add_option("--record", options.record, "Write the seed and every input to this file");
    CLI::Option* replay =
        app.add_option("--replay", options.replay, "Play back a file written by --record");
    CLI::Option* balance =
        app.add_option("--balance", options.balance,
                       "Win rate and mean moves left of both policies over the first levels")
            ->check(CLI::Range(1, 100000));
    // Read only for the balance table, so it changes nothing without --balance.
    app.add_option("--balance-runs", options.balanceRuns, "Games per level and policy")
        ->check(CLI::Range(1, 1000));
    app.add_flag("--check-invariants", options.checkInvariants,
                 "Check the board model and the views after every move (auto-player, replay)");
    record->needs(autoplay);
    // A record keeps pointer input only.
    input->needs(autoplay)->excludes(record);
    // A replay takes its run from the file, so it cannot be combined with the options that start
    // another one.
    replay->excludes(autoplay)->excludes(record)->excludes(balance);
    balance->excludes(autoplay);
    try {
        // --help and --version also leave the parse as exceptions; app.exit prints their text and
        // returns 0 for them.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }
    if (seedOption->count() > 0) {
        uint64_t value = 0;
        ParseWhole(seed, value); // checked above
        options.seed = value;
    }
    for (const std::string& setting : settings) {
        // Splits at the first '=', so "NAME=a=b" gives the value "a=b". The check has made sure
        // that there is one. Pairs keep the order of the command line.
        const size_t equals = setting.find('=');
        options.settings.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
    }
    if (speedOption->count() > 0) {
        options.speed = speed;
    }
    // Without --size both fields stay 0, which stands for the default size.
    if (sizeOption->count() > 0) {
        char x = 0;
        // `x` only takes up the separator between the two numbers.
        std::istringstream(size) >> options.width >> x >> options.height;
    }
    if (options.verbose) {
        engine::DebugLog::SetEchoLevel(engine::LogLevel::INFO);
    }
    return -1;
}
