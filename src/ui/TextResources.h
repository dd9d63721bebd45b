#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OrbitUI {

/// Text resources by name, "folder/name" without an extension ("ui_files/9_16_6"). The content
/// adds them at start-up; a folder on disk can be read in as well. Lookups never touch the disk,
/// so a name read from some text can only ever find a resource that was added.
class TextResources {
public:
    /// The store the running game uses.
    static TextResources& Main();

    void Add(std::string name, std::string text);
    void Clear();
    /// nullopt when nothing has that name.
    std::optional<std::string> Load(std::string_view name) const;
    /// The texts of every resource directly in the folder ("ui_files/"), in name order.
    std::vector<std::string> LoadAll(std::string_view folder) const;

    /// Adds every regular file of `directory` as folder + its file name up to the first ".".
    /// Unreadable entries are logged and skipped; returns how many were added.
    int AddDirectory(const std::filesystem::path& directory, std::string_view folder);

private:
    std::map<std::string, std::string, std::less<>> mTexts;
};

} // namespace OrbitUI
