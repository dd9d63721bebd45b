/*
 * Turns an InputLog into a line-based text and back. The writer puts out a fixed header, then
 * saved values, services and cloud text, then the inputs and a closing `end` line. ReadInputLog
 * pulls lines through a Reader, which counts them so that an error can name its line, and splits
 * them with Fields. EscapeText and UnescapeText are a pair and have to change together, as do the
 * writer's line forms and the reader's tests. A failed check throws, so a caller gets a complete
 * log or none.
 */
#include "play/InputLog.h"

#include "platform/GameServices.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string_view>

namespace play {

namespace {

// The reader compares the whole first line with this, so changing it makes every log written
// before unreadable.
constexpr std::string_view MAGIC = "orbit-input 1";
// More than a real session holds (a swipe of eight inputs a second for over two days), and at
// most about 100 MB in memory.
constexpr size_t MAX_EVENTS = 4'000'000;
// A cloud line fits with room to spare: 1024 characters that all need escaping become 2048, and
// `cloud+ ` adds 7, which makes 2055.
constexpr size_t MAX_LINE = 4096;
constexpr size_t MAX_SAVED = 256;
// The cloud text goes in pieces of this many characters, one line each, so no line is too long.
constexpr size_t CLOUD_PIECE = 1024;
// A cloud saved game is never larger.
constexpr size_t MAX_CLOUD = 1 << 20;
// Bounds the screen's width and height, and also the pointer positions, which may be negative down
// to the same size.
constexpr int MAX_SCREEN = 16384;

const char* KindName(InputEvent::Kind kind) {
    switch (kind) {
    case InputEvent::Kind::DOWN:
        return "down";
    case InputEvent::Kind::MOVE:
        return "move";
    case InputEvent::Kind::UP:
        return "up";
    }
    // Reached only by a value outside the enum; the reader refuses this word as an unknown input.
    return "?";
}

/// Splits on single spaces; empty fields are kept so that stray spaces are refused.
std::vector<std::string_view> Fields(std::string_view line) {
    // The views point into the caller's line, which must outlive them. `seed  5` with two spaces
    // gives three fields, the middle one empty, and an empty line gives one empty field, so the
    // result is never empty.
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t space = line.find(' ', start);
        fields.push_back(line.substr(start, space - start));
        if (space == std::string_view::npos) {
            return fields;
        }
        start = space + 1;
    }
}

class Reader {
public:
    explicit Reader(std::istream& in) : mIn(in) {}

    /// The next line, or none at the end of the file.
    std::optional<std::string> Next() {
        // Read up to the cap and no further: a line of a gigabyte must not be held to be refused.
        std::string line;
        // Characters come straight from the stream's buffer, so the stream's own state flags are
        // neither tested nor set here. A missing buffer counts as the end of the file. End of file
        // before any character means no line, so the line feed that closes the last line doesn't
        // start another, empty one.
        std::streambuf* in = mIn.rdbuf();
        int c = in ? in->sbumpc() : std::char_traits<char>::eof();
        if (c == std::char_traits<char>::eof()) {
            return std::nullopt;
        }
        ++mLine;
        for (; c != std::char_traits<char>::eof() && c != '\n'; c = in->sbumpc()) {
            // Tested before the append: 4096 characters pass and the next one throws. A carriage
            // return before the line feed counts too.
            if (line.size() == MAX_LINE) {
                Fail("line too long (more than " + std::to_string(MAX_LINE) + " characters)");
            }
            line += static_cast<char>(c);
        }
        // Drops one carriage return, so files with CRLF line ends read the same; others stay in
        // the line for later checks to refuse.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return line;
    }

    std::string Expect(std::string_view what) {
        std::optional<std::string> line = Next();
        if (!line) {
            ++mLine;
            Fail("the file ends before " + std::string(what));
        }
        return *line;
    }

    // The whole text has to be used up, so `12a`, `+5` and an empty field are refused. For an
    // unsigned T a minus sign is refused as well, instead of wrapping round to a huge number.
    template <class T> T Integer(std::string_view text, T low, T high) {
        T value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value < low ||
            value > high) {
            Fail("'" + std::string(text) + "' is not a whole number from " + std::to_string(low) +
                 " to " + std::to_string(high));
        }
        return value;
    }

    float Number(std::string_view text, float low, float high) {
        float value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The finite test is needed beside the range: from_chars accepts `nan`, and a NaN is
        // neither below `low` nor above `high`.
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
            value < low || value > high) {
            Fail("'" + std::string(text) + "' is not a number from " + std::to_string(low) +
                 " to " + std::to_string(high));
        }
        return value;
    }

    // Callers go on without a return after this call and rely on it to throw, as Expect does
    // before it reads the line it has just found missing.
    [[noreturn]] void Fail(const std::string& why) const {
        throw InputLogError("line " + std::to_string(mLine) + ": " + why);
    }

private:
    std::istream& mIn;
    long mLine = 0;
};

/// A saved text is kept on one line: backslash, carriage return and line feed are escaped, so
/// every value the store can hold reads back exactly.
std::string EscapeText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string UnescapeText(Reader& reader, const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            reader.Fail("a saved text holds an unescaped line break");
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash at the very end sees '\0' here and so falls into the failing branch below.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (next == '\\') {
            out += '\\';
        } else if (next == 'r') {
            out += '\r';
        } else if (next == 'n') {
            out += '\n';
        } else {
            reader.Fail("a saved text holds a backslash that escapes nothing");
        }
        // Steps over the escaped character, so that in `\\n` the second backslash isn't taken as
        // the start of a line feed.
        ++i;
    }
    return out;
}

} // namespace

// The order of the parts is a rule of the format: the reader takes seed, speed and screen in just
// this order, and refuses saved values, services or cloud lines once an input has been seen.
void WriteInputLog(std::ostream& out, const InputLog& log) {
    out << MAGIC << "\n";
    out << "seed " << log.seed << "\n";
    if (log.speed) {
        // Every digit: the replay must run at exactly the recorded speed.
        std::ostringstream speed;
        speed.precision(std::numeric_limits<float>::max_digits10);
        speed << *log.speed;
        out << "speed " << speed.str() << "\n";
    } else {
        out << "speed -\n";
    }
    out << "screen " << log.width << " " << log.height << "\n";
    for (const SavedValue& value : log.saved) {
        if (value.number) {
            out << "int " << value.key << " " << *value.number << "\n";
        } else if (value.text) {
            out << "text " << value.key << " " << EscapeText(*value.text) << "\n";
        } else {
            out << "none " << value.key << "\n";
        }
    }
    out << "services " << log.services << "\n";
    // An empty cloud text still writes its `cloud` line, which keeps it apart from a cloud that
    // held no saved game.
    if (log.cloud) {
        out << "cloud\n";
        // A text of 2500 characters goes out as 1024, 1024 and 452. Each piece is cut before it is
        // escaped, so an escape pair is never split across two lines.
        for (size_t at = 0; at < log.cloud->size(); at += CLOUD_PIECE) {
            out << "cloud+ " << EscapeText(log.cloud->substr(at, CLOUD_PIECE)) << "\n";
        }
    }
    // Every digit of a position, so that the finger lands where it did.
    std::ostringstream events;
    // Set on a stream of its own, which leaves the precision of the caller's stream alone.
    events.precision(std::numeric_limits<float>::max_digits10);
    for (const InputEvent& event : log.events) {
        events << event.frame << " " << KindName(event.kind) << " " << event.x << " " << event.y
               << "\n";
    }
    out << events.str();
    out << "end " << log.endFrame << "\n";
}

InputLog ReadInputLog(std::istream& in) {
    Reader reader(in);
    InputLog log;
    if (reader.Expect("the first line") != MAGIC) {
        reader.Fail("not an input log (the first line is not '" + std::string(MAGIC) + "')");
    }
    {
        const std::string line = reader.Expect("the seed");
        const std::vector<std::string_view> f = Fields(line);
        if (f.size() != 2 || f[0] != "seed") {
            reader.Fail("expected 'seed N'");
        }
        log.seed = reader.Integer<uint64_t>(f[1], 0, std::numeric_limits<uint64_t>::max());
    }
    {
        const std::string line = reader.Expect("the speed");
        const std::vector<std::string_view> f = Fields(line);
        if (f.size() != 2 || f[0] != "speed") {
            reader.Fail("expected 'speed X' or 'speed -'");
        }
        // A dash leaves the speed unset, which differs from a recorded speed of 0.
        if (f[1] != "-") {
            log.speed = reader.Number(f[1], 0.0f, 100.0f);
        }
    }
    {
        const std::string line = reader.Expect("the screen size");
        const std::vector<std::string_view> f = Fields(line);
        if (f.size() != 3 || f[0] != "screen") {
            reader.Fail("expected 'screen WIDTH HEIGHT'");
        }
        log.width = reader.Integer<int>(f[1], 1, MAX_SCREEN);
        log.height = reader.Integer<int>(f[2], 1, MAX_SCREEN);
    }
    while (true) {
        const std::string line = reader.Expect("the 'end' line");
        const std::vector<std::string_view> f = Fields(line);
        // Tested ahead of the other line kinds, as it is the one way out of the loop without an
        // error.
        if (f.size() == 2 && f[0] == "end") {
            // Capped at the int range because long is 32 bits wide on some platforms; a log is
            // then accepted or refused alike on each.
            log.endFrame = reader.Integer<long>(f[1], 0, std::numeric_limits<int>::max());
            // The run may end on the same frame as its last input, but not before it.
            if (!log.events.empty() && log.endFrame < log.events.back().frame) {
                reader.Fail("the run ends before its last input");
            }
            break;
        }
        if (!f.empty() && (f[0] == "services" || f[0] == "cloud" || f[0] == "cloud+")) {
            if (!log.events.empty()) {
                reader.Fail("the services and the cloud come before the inputs");
            }
            // This line may be absent, which keeps the default mode, and a later one replaces an
            // earlier one.
            if (f[0] == "services") {
                if (f.size() != 2 || !platform::ParseServicesMode(f[1])) {
                    reader.Fail("expected 'services signed-in|signed-out|open-fails|read-fails|"
                                "write-fails'");
                }
                log.services = std::string(f[1]);
            } else if (f[0] == "cloud") {
                if (f.size() != 1 || log.cloud) {
                    reader.Fail("expected one 'cloud' line");
                }
                // Makes an empty text for the `cloud+` lines to add to. From here on a second
                // `cloud` line is refused.
                log.cloud.emplace();
            } else {
                if (!log.cloud) {
                    reader.Fail("a 'cloud+' line before the 'cloud' line");
                }
                // Taken from the raw line, not from the fields, so that spaces within the piece
                // survive.
                const size_t at = line.find(' ');
                *log.cloud += UnescapeText(reader, at == std::string::npos ? std::string()
                                                                           : line.substr(at + 1));
                // Checked after each piece, so the text can pass the limit by less than one line
                // before it is refused.
                if (log.cloud->size() > MAX_CLOUD) {
                    reader.Fail("the cloud text is larger than 1 MB");
                }
            }
            continue;
        }
        if (!f.empty() && (f[0] == "int" || f[0] == "text" || f[0] == "none")) {
            if (!log.events.empty()) {
                reader.Fail("saved values come before the inputs");
            }
            if (log.saved.size() >= MAX_SAVED) {
                reader.Fail("too many saved values");
            }
            if (f.size() < 2 || f[1].empty()) {
                reader.Fail("a saved value needs a key");
            }
            // Reader strips only a carriage return that ends the line, so one inside a key gets
            // this far.
            if (f[1].find_first_of("\r\n") != std::string_view::npos) {
                reader.Fail("a saved key holds a line break");
            }
            // With both values left empty the entry means that the key was absent, which is what a
            // `none` line leaves.
            SavedValue value{std::string(f[1]), std::nullopt, std::nullopt};
            if (f[0] == "int") {
                if (f.size() != 3) {
                    reader.Fail("expected 'int KEY N'");
                }
                value.number = reader.Integer<int>(f[2], std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max());
            } else if (f[0] == "text") {
                // The text is the rest of the line, spaces and all.
                const size_t at = line.find(' ', 5);
                // The key starts at index 5, after `text `. In `text name a b` the next space is
                // at 9, so the value is `a b`. With no space after the key the value is an empty
                // text, not an absent one.
                value.text = UnescapeText(reader, at == std::string::npos ? std::string()
                                                                          : line.substr(at + 1));
            } else if (f.size() != 2) {
                reader.Fail("expected 'none KEY'");
            }
            log.saved.push_back(std::move(value));
            continue;
        }
        // Whatever matched no kind above must be an input, so an unknown word at the start of a
        // line usually ends in this message or in a bad frame number.
        if (f.size() != 4) {
            reader.Fail("expected 'FRAME down|move|up X Y' or 'end FRAME'");
        }
        InputEvent event;
        event.frame = reader.Integer<long>(f[0], 0, std::numeric_limits<int>::max());
        if (f[1] == "down") {
            event.kind = InputEvent::Kind::DOWN;
        } else if (f[1] == "move") {
            event.kind = InputEvent::Kind::MOVE;
        } else if (f[1] == "up") {
            event.kind = InputEvent::Kind::UP;
        } else {
            reader.Fail("unknown input '" + std::string(f[1]) + "'");
        }
        event.x = reader.Number(f[2], -MAX_SCREEN, MAX_SCREEN);
        event.y = reader.Number(f[3], -MAX_SCREEN, MAX_SCREEN);
        // Equal frames are allowed: several inputs may share a frame and keep their order in the
        // file.
        if (!log.events.empty() && event.frame < log.events.back().frame) {
            reader.Fail("frames go backwards");
        }
        if (log.events.size() >= MAX_EVENTS) {
            reader.Fail("too many inputs (more than " + std::to_string(MAX_EVENTS) + ")");
        }
        log.events.push_back(event);
    }
    // Even a blank extra line is refused; only the line feed that closes the `end` line may follow
    // it.
    if (reader.Next()) {
        reader.Fail("nothing may follow the 'end' line");
    }
    return log;
}

} // namespace play
