#include "platform/files/BookmarkData.h"

#include "platform/text/Unicode.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::bookmark {

namespace {

// Tables chain through their "next" offsets; a loop or a long chain ends here.
constexpr int maximumTables = 64;
// How many times longer than its bookmark a recorded path may be.
constexpr int maximumPathGrowth = 4;

class Reader {
public:
    Reader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    /// The integer at an offset, when all four bytes are inside.
    std::optional<std::uint32_t> u32(std::uint64_t offset) const
    {
        if (offset > size_ || size_ - offset < 4)
            return std::nullopt;
        const std::uint8_t* at = bytes_ + offset;
        return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
               std::uint32_t(at[3]) << 24;
    }

    struct Record {
        std::uint32_t type;
        std::uint64_t start;
        std::uint32_t length;
    };

    /// The record at an offset, when its length and type are inside and its bytes fit.
    std::optional<Record> record(std::uint64_t offset) const
    {
        const auto length = u32(offset);
        const auto type = u32(offset + 4);
        if (!length || !type || size_ - (offset + 8) < *length)
            return std::nullopt;
        return Record{*type, offset + 8, *length};
    }

    std::string text(const Record& record) const
    {
        return std::string(reinterpret_cast<const char*>(bytes_ + record.start), record.length);
    }

    std::size_t size() const { return size_; }

private:
    const std::uint8_t* bytes_;
    std::size_t size_;
};

/// The offset of the path record, from the first table of contents that lists the path key.
std::optional<std::uint32_t> pathRecord(const Reader& area)
{
    auto table = area.u32(0);
    std::vector<std::uint32_t> seen;
    while (table && *table != 0 && static_cast<int>(seen.size()) < maximumTables) {
        for (std::uint32_t each : seen)
            if (each == *table)
                return std::nullopt;
        seen.push_back(*table);
        const std::uint64_t at = *table;
        const auto magic = area.u32(at + 4), next = area.u32(at + 12), count = area.u32(at + 16);
        if (!magic || *magic != tableMagic || !next || !count)
            return std::nullopt;
        // The count is checked against the bytes left before any entry is read.
        const std::uint64_t entries = at + 20;
        if (entries > area.size() || (area.size() - entries) / 12 < *count)
            return std::nullopt;
        for (std::uint32_t i = 0; i < *count; ++i) {
            const std::uint64_t entry = entries + std::uint64_t(i) * 12;
            if (area.u32(entry) == pathKey)
                return area.u32(entry + 4);
        }
        table = *next;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> path(const Bytes& data)
{
    const Reader whole(data.data(), data.size());
    if (data.size() < headerSize || std::memcmp(data.data(), "book", 4) != 0)
        return std::nullopt;
    const auto length = whole.u32(4), start = whole.u32(12);
    if (!length || !start || *length > data.size() || *start < 16 || *start >= *length)
        return std::nullopt;
    const Reader area(data.data() + *start, *length - *start);
    const auto offset = pathRecord(area);
    if (!offset)
        return std::nullopt;
    const auto components = area.record(*offset);
    if (!components || components->type != arrayType || components->length % 4 != 0)
        return std::nullopt;
    // Components may share one record, so a few bytes could name a path of gigabytes; a path longer
    // than the bookmark itself by more than sharing explains is refused before it is built.
    const std::uint64_t longest = std::uint64_t(maximumPathGrowth) * data.size();
    std::string path;
    for (std::uint32_t i = 0; i < components->length / 4; ++i) {
        const auto at = area.u32(components->start + std::uint64_t(i) * 4);
        const auto component = at ? area.record(*at) : std::nullopt;
        if (!component || component->type != stringType || path.size() + 1 + component->length > longest)
            return std::nullopt;
        path += '/';
        path += area.text(*component);
    }
    if (path.empty())
        return std::string(1, '/');
    return unicode::repaired(path);
}

} // namespace platform::bookmark
