// orbit-garden: the game's program. Everything it does lives in the libraries; this only reads
// the command line and reports what escapes.

#include "AppOptions.h"
#include "AutoPlayProgram.h"
#include "DesktopFiles.h"
#include "GardenProgram.h"

#include <cstdlib>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    AppOptions options;
    if (const int code = ParseAppOptions(argc, argv, options); code >= 0) {
        return code;
    }
    try {
        if (!options.writeIcons.empty()) {
            return WriteIcons(options.writeIcons);
        }
        if (!options.writeSounds.empty()) {
            return WriteSounds(options.writeSounds);
        }
        if (!options.spriteSheet.empty()) {
            return WriteSpriteSheet(options.spriteSheet);
        }
        return WantsAutoPlay(options) ? RunAutoPlay(options) : RunGarden(options);
    } catch (const std::exception& error) {
        std::cerr << "orbit-garden: " << error.what() << "\n";
    } catch (...) {
        std::cerr << "orbit-garden: unknown error\n";
    }
    return EXIT_FAILURE;
}
