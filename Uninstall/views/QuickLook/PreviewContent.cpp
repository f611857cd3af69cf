/*
 * Finds out what can be shown of an item in steps: its kind on disk, then whether its first bytes
 * are a picture's, then whether they are text. The content starts as the name alone and is raised
 * as each step succeeds, so an early return hands back the best reached so far. Failures are not
 * reported apart from that.
 */
#include "Uninstall/views/QuickLook/PreviewContent.h"

#include "TessaryKit/text/Formatting.h"
#include "platform/files/Files.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace uninstall::views {

namespace {

namespace fs = std::filesystem;

bool startsWith(const platform::Bytes& bytes, std::string_view magic, std::size_t at = 0)
{
    // The length is tested first, so the comparison never runs past the end. The cast matters
    // where `char` is signed: there the byte 0x89 would be -119 and never equal 137.
    return bytes.size() >= at + magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin() + at,
                                                           [](char a, std::uint8_t b) { return std::uint8_t(a) == b; });
}

// The picture formats Qt reads without plug-ins beyond its own, by their first bytes.
bool looksLikeImage(const platform::Bytes& head)
{
    // RIFF holds other formats too, such as WAV, so the name at byte 8 must match as well.
    return startsWith(head, "\x89PNG\r\n\x1a\n") || startsWith(head, "\xff\xd8\xff") || startsWith(head, "GIF8") ||
           startsWith(head, "BM") || (startsWith(head, "RIFF") && startsWith(head, "WEBP", 8));
}

/// Text is valid UTF-8 without NUL; a character cut by the limit at the end is dropped.
std::optional<std::string> asText(const platform::Bytes& head, bool cut)
{
    std::string text(head.begin(), head.end());
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    // A cut character leaves at most three bytes: of a three-byte one cut after two, two passes
    // drop them and the third finds the text valid. A file read whole gets no such allowance.
    for (int drop = 0; drop < 4 && !text.empty(); ++drop) {
        if (platform::unicode::isValidUTF8(text))
            return text;
        if (!cut)
            return std::nullopt;
        text.pop_back();
    }
    return platform::unicode::isValidUTF8(text) ? std::optional(text) : std::nullopt;
}

} // namespace

PreviewContent loadPreview(const std::string& path, const PreviewLimits& limits)
{
    PreviewContent content;
    content.name = fs::path(path).filename().string();
    if (content.name.empty())
        content.name = path;
    std::error_code error;
    // Does not follow a link, so a link is neither folder nor regular file below and keeps its
    // name alone.
    const fs::file_status status = fs::symlink_status(path, error);
    if (error)
        return content;
    if (fs::is_directory(status)) {
        content.shows = PreviewContent::Shows::folder;
        for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
            ++content.entryCount;
            content.entries.push_back(it->path().filename().string());
        }
        // Sorted before the cut, so that the names kept are the first in order, not the first the
        // disk gave. Of 800 items, 500 are listed by default and `entryCount` stays 800.
        std::ranges::sort(content.entries);
        if (content.entries.size() > limits.listLimit)
            content.entries.resize(limits.listLimit);
        return content;
    }
    if (!fs::is_regular_file(status))
        return content;
    auto head = platform::files::readHead(path, limits.textBytes);
    if (!head)
        return content;
    content.size = tessary::Formatting::bytes(static_cast<std::int64_t>(head->size));
    content.shows = PreviewContent::Shows::facts;
    if (looksLikeImage(head->bytes)) {
        if (head->size > limits.imageBytes)
            return content;
        // Only a picture longer than the first read is read again. If that fails, the facts set
        // above stand.
        if (head->size > head->bytes.size())
            head = platform::files::readHead(path, static_cast<std::size_t>(limits.imageBytes));
        if (head) {
            content.shows = PreviewContent::Shows::image;
            content.image = std::move(head->bytes);
        }
        return content;
    }
    if (auto text = asText(head->bytes, head->size > head->bytes.size())) {
        content.shows = PreviewContent::Shows::text;
        content.text = std::move(*text);
    }
    return content;
}

} // namespace uninstall::views
