#pragma once

#include "platform/base/Bytes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace platform {

/// A file's whole content, read as one span: mapped read-only from the file, so that an archive of
/// gigabytes is checked where it lies instead of being copied, or held as the bytes given. A copy
/// shares the content; the mapping ends with the last copy.
class FileBytes {
public:
    /// The file mapped read-only; nothing when it cannot be opened or mapped or is no regular file.
    /// The mapping sees later writes to the file: map only a file that nobody else writes.
    static std::optional<FileBytes> map(const std::string& path);

    explicit FileBytes(Bytes held);

    std::span<const std::uint8_t> span() const { return span_; }
    std::size_t size() const { return span_.size(); }

    friend bool operator==(const FileBytes& a, const FileBytes& b);

private:
    FileBytes(std::shared_ptr<const void> keeper, std::span<const std::uint8_t> span)
        : keeper_(std::move(keeper)), span_(span)
    {
    }

    std::shared_ptr<const void> keeper_;
    std::span<const std::uint8_t> span_;
};

} // namespace platform
