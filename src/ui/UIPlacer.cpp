/*
 * Supplies the layout as a list of elements, either the built-in one or one parsed from a text
 * resource. For a file, the header of every candidate is compared with the screen's shape and
 * physical size, and the best one's name is used to load its text. Parsing is tolerant: an
 * unreadable number marks its element as unplaced and the remaining lines are still read.
 */
#include "ui/UIPlacer.h"

#include "engine/DebugLog.h"
#include "engine/Screen.h"
#include "engine/TextSplit.h"
#include "ui/NumberText.h"
#include "ui/TextResources.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace OrbitUI {

UIPlacer* UIPlacer::Instance = nullptr;

namespace {

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/// Numbers may carry white space around them (a carriage return left at the end of a line).
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

std::optional<int> ReadInt(std::string_view field) {
    // from_chars accepts no leading "+", so one is removed here; a lone "+" is left in place and
    // fails below.
    std::string_view s = Trim(field);
    if (s.size() > 1 && s.front() == '+') {
        s.remove_prefix(1);
    }
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole field must be consumed, so "12px" and "8.5" are not integers. An empty or
    // overflowing field gives nullopt as well.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> ReadDecimal(std::string_view field) {
    std::string_view s = Trim(field);
    if (s.size() > 1 && s.front() == '+') {
        s.remove_prefix(1);
    }
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars also reads "inf" and "nan", which would spoil the placement arithmetic, so they
    // are refused.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

UIPlacer::UIPlacer(std::string uiFilePath, std::vector<Element> builtIn)
    : dataFileFolder(std::move(uiFilePath)), builtInLayout(std::move(builtIn)) {
    // The newest placer becomes the instance. Destroying it leaves nullptr rather than bringing
    // back an earlier one.
    Instance = this;
}

UIPlacer::~UIPlacer() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

std::vector<Element> UIPlacer::SetupUI() {
    ElementList = load_from_file ? LoadFromFileDir(dataFileFolder) : builtInLayout;
    return ElementList;
}

std::vector<Element> UIPlacer::LoadFromFileDir(std::string_view dir) {
    std::string name = GetClosestUIFile(dir);
    if (name.empty()) {
        engine::DebugLog::LogWarning("No layout file in " + std::string(dir) + " fits this screen");
        return {};
    }
    // The folder and name are simply joined, so the folder must end in "/". The name comes from
    // the text's header, so the resource must be stored under that same name for the load to find
    // it.
    return LoadUIFile(std::string(dir) + name);
}

std::vector<Element> UIPlacer::LoadUIFile(std::string_view fileName) {
    // Resources are stored without an extension, so everything from the first "." on is dropped,
    // even if that dot is in the folder part.
    std::string_view name = fileName.substr(0, fileName.find('.'));
    std::optional<std::string> text = TextResources::Main().Load(name);
    if (!text) {
        engine::DebugLog::LogWarning("Layout file not found: " + std::string(name));
        return {};
    }
    return ConvertToElementList(*text);
}

std::vector<Element> UIPlacer::ConvertToElementList(std::string_view text) {
    std::vector<Element> list;
    std::vector<std::string_view> lines = engine::SplitText(text, '\n');
    for (std::size_t n = 1; n < lines.size(); ++n) {
        std::vector<std::string_view> fields = engine::SplitText(lines[n], ',');
        Element element;
        element.id = std::string(fields[0]);
        float* geometry[] = {&element.minX, &element.minY, &element.maxX, &element.maxY};
        // A short row leaves its remaining edges at their defaults.
        for (std::size_t i = 0; i < 4 && i + 1 < fields.size(); ++i) {
            std::optional<float> value = ReadDecimal(fields[i + 1]);
            if (!value) {
                engine::DebugLog::LogWarning("Layout line " + std::to_string(n + 1) +
                                             ": unreadable number \"" + std::string(fields[i + 1]) +
                                             "\"; " + element.id + " is not placed");
                // All four edges are reset, including those already read, so no half-read box
                // remains; the -1 in minX makes the build factory pass the element over.
                for (float* g : geometry) {
                    *g = -1;
                }
                break;
            }
            *geometry[i] = *value;
        }
        if (fields.size() > 5) {
            // The sixth field has two meanings: "board,5,20,95,70,8,8" gives 8 rows and 8 columns,
            // while a sixth field that is not an integer is kept as the asset path.
            if (std::optional<int> rows = ReadInt(fields[5])) {
                element.rows = *rows;
            } else {
                element.assetPath = std::string(fields[5]);
            }
        }
        if (fields.size() > 6) {
            // An unreadable column count becomes -1, which the grid setup refuses.
            element.cols = ReadInt(fields[6]).value_or(-1);
        }
        engine::DebugLog::Log(element.id + "," + NumberText(element.minX) + "," +
                              NumberText(element.minY) + "," + NumberText(element.maxX) + "," +
                              NumberText(element.maxY) + "," + element.assetPath + "," +
                              std::to_string(element.rows) + "," + std::to_string(element.cols));
        list.push_back(std::move(element));
    }
    return list;
}

std::string UIPlacer::GetClosestUIFile(std::string_view folderName) {
    struct Candidate {
        std::string name;
        float aspect;
        int diagonal;
    };
    std::vector<Candidate> files;
    for (const std::string& text : TextResources::Main().LoadAll(folderName)) {
        std::size_t colon = text.find(':');
        if (colon == std::string::npos) {
            engine::DebugLog::LogWarning("Layout file without a header in " +
                                         std::string(folderName) + " left out");
            continue;
        }
        std::string name = text.substr(0, colon);
        if (name.find(".meta") != std::string::npos) {
            continue;
        }
        std::vector<std::string_view> parts = engine::SplitText(name, '_');
        std::optional<int> w, h, d;
        if (parts.size() >= 3) {
            w = ReadInt(parts[0]);
            h = ReadInt(parts[1]);
            d = ReadInt(parts[2]);
        }
        // A height of 0 makes the ratio infinite or NaN, and a NaN would defeat the comparisons
        // below. Parts after the third are ignored, so "9_16_6_b" is accepted too.
        if (!w || !h || !d || !std::isfinite(GetAspectRatio(*w, *h))) {
            engine::DebugLog::LogWarning("Layout file \"" + name +
                                         "\" left out: its header is not <W>_<H>_<D>:");
            continue;
        }
        files.push_back({std::move(name), GetAspectRatio(*w, *h), *d});
    }
    if (files.empty()) {
        return "";
    }

    const double width = engine::Screen::Width();
    const double height = engine::Screen::Height();
    const double dpi = engine::Screen::Dpi();
    const float screenAspect = GetAspectRatio(width, height);
    // The diagonal is in inches. A screen of 1080 x 1920 at 400 dpi measures about 5.51, so
    // between "9_16_5" and "9_16_6" the second is closer.
    const double diagonal =
        std::sqrt((width / dpi) * (width / dpi) + (height / dpi) * (height / dpi));

    float bestAspect = files.front().aspect;
    for (const Candidate& file : files) {
        // Shape is decided before size. The strict comparison keeps the earlier file on a tie, and
        // files arrive in name order.
        if (std::fabs(file.aspect - screenAspect) < std::fabs(bestAspect - screenAspect)) {
            bestAspect = file.aspect;
        }
    }
    const Candidate* best = nullptr;
    for (const Candidate& file : files) {
        // Exact comparison works because bestAspect is a copy of one candidate's value and ratios
        // are rounded to two decimals, which groups nearly equal shapes.
        if (file.aspect != bestAspect) {
            continue;
        }
        if (!best || std::fabs(file.diagonal - diagonal) < std::fabs(best->diagonal - diagonal)) {
            best = &file;
        }
    }
    return best ? best->name : "";
}

float UIPlacer::GetAspectRatio(double width, double height) {
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<float>(std::nearbyint(width / height * 100.0) / 100.0);
}

} // namespace OrbitUI
