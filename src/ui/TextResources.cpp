/*
 * Keeps texts in an ordered map and hands out copies, by exact name or by folder. The order puts
 * names with a common prefix next to each other, which the folder lookup depends on. A lookup sees
 * what has been added so far, and nothing here locks the map.
 */
#include "ui/TextResources.h"

#include "engine/DebugLog.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace OrbitUI {

TextResources& TextResources::Main() {
    static TextResources resources;
    return resources;
}

void TextResources::Add(std::string name, std::string text) {
    // Adding a name again replaces its earlier text.
    mTexts[std::move(name)] = std::move(text);
}

void TextResources::Clear() {
    mTexts.clear();
}

std::optional<std::string> TextResources::Load(std::string_view name) const {
    auto it = mTexts.find(name);
    if (it == mTexts.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::vector<std::string> TextResources::LoadAll(std::string_view folder) const {
    std::vector<std::string> texts;
    for (auto it = mTexts.lower_bound(folder); it != mTexts.end(); ++it) {
        std::string_view name = it->first;
        // Names with the prefix are contiguous, so the first one without it ends the walk.
        if (name.substr(0, folder.size()) != folder) {
            break;
        }
        // For "ui_files/", "ui_files/9_16_6" is taken and "ui_files/old/9_16_6" is not. The folder
        // must end in "/", or that slash itself would look like a subfolder.
        if (name.size() > folder.size() &&
            name.find('/', folder.size()) == std::string_view::npos) {
            texts.push_back(it->second);
        }
    }
    return texts;
}

int TextResources::AddDirectory(const std::filesystem::path& directory, std::string_view folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(directory, error);
    if (error) {
        engine::DebugLog::LogWarning("Text resources: cannot read " + directory.string() + ": " +
                                     error.message());
        return 0;
    }
    int added = 0;
    for (const auto& entry : entries) {
        if (!entry.is_regular_file(error)) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            engine::DebugLog::LogWarning("Text resources: cannot read " + entry.path().string());
            continue;
        }
        std::string fileName = entry.path().filename().string();
        // Files that differ only after the first "." share a name, so the one read last stays.
        Add(std::string(folder) + fileName.substr(0, fileName.find('.')), std::move(text));
        ++added;
    }
    return added;
}

} // namespace OrbitUI
