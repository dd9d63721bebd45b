// orbit-board: inspect the matching engine without the game. Reads a script from standard input
// and answers every line with one JSON line on standard output.
#include "BoardScript.h"

#include "engine/DebugLog.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << "usage: orbit-board < script\n"
                         "commands: seed N | new | board | set R0/../R6 | swap X1 Y1 X2 Y2 |\n"
                         "          remove X,Y ... | shuffle | options X Y | preblobs |\n"
                         "          cage X Y | boss GOAL X Y\n";
            return 0;
        }
        std::cerr << "orbit-board: unknown argument " << arg << " (try --help)\n";
        return 2;
    }
    // The answers are the output; the engine's log would only interleave with them.
    engine::DebugLog::SetEchoToStderr(false);
    try {
        BoardScript script;
        std::string line;
        while (std::getline(std::cin, line)) {
            std::cout << script.RunToText(line) << '\n' << std::flush;
        }
    } catch (const std::exception& e) {
        std::cerr << "orbit-board: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
