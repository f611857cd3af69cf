#pragma once

#include "platform/base/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace uninstall::views {

/// What the preview window shows of one item, read once when it is shown.
struct PreviewContent {
    enum class Shows {
        /// Missing, unreadable, a link, a pipe, a device: the name alone.
        nameOnly,
        /// The start of a text file.
        text,
        /// The bytes of a picture, for the window to decode.
        image,
        /// The names in a folder.
        folder,
        /// Any other file: a document symbol, its name and size.
        facts,
    };

    std::string name = {};
    Shows shows = Shows::nameOnly;
    /// The size of a file; empty for anything else.
    std::string size = {};
    std::string text = {};
    platform::Bytes image = {};
    /// Sorted; at most `listLimit` of them.
    std::vector<std::string> entries = {};
    /// How many items the folder holds, the unlisted too.
    std::size_t entryCount = 0;

    friend bool operator==(const PreviewContent&, const PreviewContent&) = default;
};

struct PreviewLimits {
    /// Of a text file, the start shown.
    std::size_t textBytes = 64 * 1024;
    /// Of a picture, the largest file read; a larger one shows its facts.
    std::uint64_t imageBytes = 64 * 1024 * 1024;
    std::size_t listLimit = 500;
};

/// Reads what the preview shows of the item at `path` on the real disk: only a regular file's bytes,
/// never through a link and never waiting on a pipe or a device. Any thread; writes nothing.
PreviewContent loadPreview(const std::string& path, const PreviewLimits& limits = {});

} // namespace uninstall::views
