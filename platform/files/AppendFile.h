#pragma once

#include "platform/base/Error.h"

#include <string>
#include <string_view>

namespace platform::files {

/// A file of lines that only grows, for a record that must outlive a crash of the program: each line
/// is one write(2) to a descriptor opened with O_APPEND, so what reached the kernel survives the
/// process, and a line is torn only when the program dies inside that one call. Not synced to the
/// disk: it guards against the program's end, not the machine's. Move-only; closed when it goes.
class AppendFile {
public:
    /// Creates the file (mode 0600), or opens it to go on writing; the folder must exist. A file whose
    /// last line was torn (by a crash, say) has its next line begin on a line of its own.
    static Result<AppendFile> open(const std::string& path);

    AppendFile(AppendFile&& other) noexcept;
    AppendFile& operator=(AppendFile&& other) noexcept;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    ~AppendFile();

    const std::string& path() const { return path_; }
    /// Adds the text and a line feed at the end of the file in one write; the system's error when it
    /// could not, or could write only part of it (disk full). After a part, the next line starts on a
    /// line of its own, so only the torn one is lost. The text holds no line feed but between the
    /// lines of several given in one write, of which a part keeps the whole lines before the torn one.
    Result<void> appendLine(std::string_view text);
    /// Waits until what was written is on the disk, for a record that must outlive the machine's end
    /// as well; the system's error when it could not.
    Result<void> sync();

private:
    AppendFile(std::string path, int descriptor) : path_(std::move(path)), descriptor_(descriptor) {}

    std::string path_;
    int descriptor_ = -1;
    bool torn_ = false;
};

} // namespace platform::files
