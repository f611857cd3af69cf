#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

/// A fresh folder on the real disk, removed with everything in it when the value goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }
    /// The path of a name below the folder.
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    /// Writes a file, making the folders above it.
    std::filesystem::path write(std::string_view name, std::string_view content) const;
    std::filesystem::path folder(std::string_view name) const;
    /// Makes a named pipe, which blocks whoever opens it plainly until the other end is opened too.
    std::filesystem::path fifo(std::string_view name) const;

private:
    std::filesystem::path path_;
};

/// The whole content of a file on the disk, empty when it cannot be read.
std::string contentOf(const std::filesystem::path& file);
/// The names of the entries of a folder on the disk, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder);

} // namespace testsupport
