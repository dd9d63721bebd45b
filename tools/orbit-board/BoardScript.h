#pragma once

#include "BoardScriptParser.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class BoardManager;

/// Runs orbit-board scripts: each line drives the one board manager and yields one answer.
class BoardScript {
public:
    /// Seeds the global generator with the default seed as the game's set-up does, so that "new" as
    /// the first command builds the game's first board.
    BoardScript();
    ~BoardScript();
    BoardScript(const BoardScript&) = delete;
    BoardScript& operator=(const BoardScript&) = delete;

    /// The answer to the next line: an object with "cmd" and "line", and either the command's
    /// result or "error".
    nlohmann::json Run(std::string_view line);
    /// The same answer as one line of JSON text, without a line feed.
    std::string RunToText(std::string_view line);

    int64_t LineNumber() const { return mLineNumber; }

private:
    nlohmann::json Execute(const BoardScriptCommand& command);
    /// Empty when the board manager can take the command; otherwise why not.
    std::string CheckCells(const BoardScriptCommand& command) const;

    int64_t mLineNumber = 0;
    std::unique_ptr<BoardManager> mBoardManager;
};
