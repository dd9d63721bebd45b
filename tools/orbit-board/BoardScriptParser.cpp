/*
 * Turns one line of script text into a command record or an error message. The line is cut into
 * words, the first word is looked up in a table, and the kind found there selects the argument
 * count check and the number parsing. The helpers report a problem by writing the error text into
 * the shared result, and that text alone makes the result not Ok. Parsing stops at the first
 * problem, so a failed result can hold a partly filled command.
 */
#include "BoardScriptParser.h"

#include "engine/TextSplit.h"

#include <charconv>
#include <optional>

namespace {

using Kind = BoardScriptCommand::Kind;

// The words are views into the caller's text, so they must not outlive it. Spaces and tabs
// separate words, and a run of them counts as one separator.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        // With trailing blanks the first inner loop runs to the end of the line, start equals i,
        // and no empty word is added.
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// Accepts the text only if the whole of it is one number in T's range. "12x" fails because reading
// stops at the x, and 2147483648 fails for int32_t. Leading blanks and a plus sign are refused
// too, as is a minus sign when T is unsigned.
template <class T> std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

struct CommandName {
    std::string_view word;
    Kind kind;
};

// Words are matched exactly, including case. A new command needs an entry here and a case in the
// switch of ParseBoardScriptLine.
constexpr CommandName COMMANDS[] = {
    {"seed", Kind::SEED},       {"new", Kind::NEW},         {"board", Kind::BOARD},
    {"set", Kind::SET},         {"swap", Kind::SWAP},       {"remove", Kind::REMOVE},
    {"shuffle", Kind::SHUFFLE}, {"options", Kind::OPTIONS}, {"preblobs", Kind::PREBLOBS},
    {"cage", Kind::CAGE},       {"boss", Kind::BOSS},
};

/// Reads "X Y" pairs from words[first..] into cells; false with an error when one is not a number.
bool ReadCoordinates(const std::vector<std::string_view>& words, std::size_t first,
                     BoardScriptParse& out) {
    // An odd word left at the end would be skipped without an error, so callers check the argument
    // count first. For "boss 5 3 4" first is 2, which gives the single cell {3, 4}.
    for (std::size_t i = first; i + 1 < words.size(); i += 2) {
        auto x = ParseNumber<int32_t>(words[i]);
        auto y = ParseNumber<int32_t>(words[i + 1]);
        if (!x || !y) {
            out.error = "expected whole numbers for a cell, got " + Quoted(words[i]) + " " +
                        Quoted(words[i + 1]);
            return false;
        }
        out.command.cells.push_back({*x, *y});
    }
    return true;
}

void ParseSet(std::string_view board, BoardScriptParse& out) {
    const auto rows = engine::SplitText(board, '/');
    // The row and field counts are checked before anything is stored, because r and c index the
    // fixed 7 by 7 array directly.
    if (rows.size() != BoardScriptCommand::SIZE) {
        out.error = "set expects 7 rows separated by '/', got " + std::to_string(rows.size());
        return;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto fields = engine::SplitText(rows[r], ',');
        if (fields.size() != BoardScriptCommand::SIZE) {
            out.error = "row " + std::to_string(r) + " has " + std::to_string(fields.size()) +
                        " types, expected 7";
            return;
        }
        for (std::size_t c = 0; c < fields.size(); ++c) {
            // Any int32_t passes here, negative ones included; whether a type exists is not
            // checked.
            auto type = ParseNumber<int32_t>(fields[c]);
            if (!type) {
                out.error = "row " + std::to_string(r) + " column " + std::to_string(c) + ": " +
                            Quoted(fields[c]) + " is not a type number";
                return;
            }
            out.command.types[r][c] = *type;
        }
    }
}

} // namespace

BoardScriptParse ParseBoardScriptLine(std::string_view line) {
    BoardScriptParse out;
    // Must happen before the split, which does not treat a carriage return as a blank: "new\r"
    // would otherwise be an unknown command.
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    const auto words = SplitWords(line);
    if (words.empty()) {
        out.error = "empty line";
        return out;
    }
    out.command.word = std::string(words[0]);
    // Points into the static table, so it stays valid for the lambda and the switch below.
    const CommandName* known = nullptr;
    for (const CommandName& candidate : COMMANDS) {
        if (candidate.word == words[0]) {
            known = &candidate;
        }
    }
    if (known == nullptr) {
        out.error = "unknown command " + Quoted(words[0]);
        return out;
    }
    out.command.kind = known->kind;
    const std::size_t args = words.size() - 1;
    // Compares the number of words after the command with count and, on a mismatch, builds the
    // message from the command's own word. "swap 1 2 3" has 3 arguments instead of 4 and gives
    // "swap expects four numbers: swap X1 Y1 X2 Y2".
    auto expect = [&](std::size_t count, std::string_view usage) {
        if (args != count) {
            out.error = std::string(known->word) + " expects " + std::string(usage);
            return false;
        }
        return true;
    };

    switch (known->kind) {
    case Kind::NEW:
    case Kind::BOARD:
    case Kind::SHUFFLE:
    case Kind::PREBLOBS:
        // The return value can be dropped because a mismatch has already been recorded in out and
        // there is nothing left to parse.
        expect(0, "no arguments");
        break;
    case Kind::SEED:
        if (expect(1, "one number: seed N")) {
            // Parsed as unsigned 64-bit, so "-1" is refused by the number parser itself and needs
            // no separate test.
            auto seed = ParseNumber<uint64_t>(words[1]);
            if (!seed) {
                out.error = "seed " + Quoted(words[1]) + " is not a non-negative whole number";
            } else {
                out.command.seed = *seed;
            }
        }
        break;
    case Kind::SET:
        if (expect(1, "one board: set R0/R1/.../R6, rows of 7 comma-separated types")) {
            ParseSet(words[1], out);
        }
        break;
    case Kind::SWAP:
        if (expect(4, "four numbers: swap X1 Y1 X2 Y2")) {
            ReadCoordinates(words, 1, out);
        }
        break;
    case Kind::OPTIONS:
    case Kind::CAGE:
        if (expect(2, "two numbers: " + std::string(known->word) + " X Y")) {
            ReadCoordinates(words, 1, out);
        }
        break;
    case Kind::BOSS:
        if (expect(3, "three numbers: boss GOAL X Y")) {
            auto goal = ParseNumber<int32_t>(words[1]);
            // The empty case is tested first, since reading an empty optional is undefined. A goal
            // of 0 is accepted.
            if (!goal || *goal < 0) {
                out.error = "goal " + Quoted(words[1]) + " is not a non-negative whole number";
            } else {
                out.command.goal = *goal;
                ReadCoordinates(words, 2, out);
            }
        }
        break;
    case Kind::REMOVE:
        // Takes any number of cells, including none, which gives a valid command with an empty
        // list. Each cell has to be one word: "3,4" works, while "3, 4" is split at the blank and
        // fails.
        for (std::size_t i = 1; i < words.size(); ++i) {
            const auto xy = engine::SplitText(words[i], ',');
            // The size is checked before the parts are indexed, so "3" or "1,2,3" ends in the
            // error below.
            auto x = xy.size() == 2 ? ParseNumber<int32_t>(xy[0]) : std::nullopt;
            auto y = xy.size() == 2 ? ParseNumber<int32_t>(xy[1]) : std::nullopt;
            if (!x || !y) {
                out.error = "remove expects cells as X,Y, got " + Quoted(words[i]);
                // Leaves the loop at the first bad cell; the cells read before it stay in the
                // command.
                break;
            }
            out.command.cells.push_back({*x, *y});
        }
        break;
    }
    return out;
}
