/*
 * Builds bookmark bytes from the inside out: records first, then the table of contents that points
 * at them, then the header in front. `Area` holds all that follows the header, and every offset
 * counts from the area's start, not from the start of the data. A record's offset is known only
 * once it is appended, so the strings and numbers must precede the arrays that list them, and
 * `finish` comes last.
 */
#include "testsupport/BookmarkWriter.h"

#include "platform/files/BookmarkData.h"
#include "testsupport/ByteOrder.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

using platform::Bytes;
namespace bookmark = platform::bookmark;

namespace {

class Area {
public:
    Area() { putLittle(bytes_, 0); } // the offset of the table of contents, set by `finish`

    /// Appends a record, padded to four bytes; gives its offset.
    std::uint32_t record(std::uint32_t type, const Bytes& content)
    {
        // The length leaves out the padding. "Users" as the first record starts at 4, after the
        // reserved word, and takes 4 + 4 + 5 bytes and 3 of padding, so the next record starts at
        // 20.
        const auto offset = static_cast<std::uint32_t>(bytes_.size());
        putLittle(bytes_, static_cast<std::uint32_t>(content.size()));
        putLittle(bytes_, type);
        bytes_.insert(bytes_.end(), content.begin(), content.end());
        while (bytes_.size() % 4 != 0)
            bytes_.push_back(0);
        return offset;
    }

    // Appends a record whose content is the offsets of earlier records, four bytes each; an empty
    // list gives a record of length 0.
    std::uint32_t array(const std::vector<std::uint32_t>& offsets)
    {
        Bytes content;
        for (std::uint32_t each : offsets)
            putLittle(content, each);
        return record(bookmark::arrayType, content);
    }

    // Appends the table to the area itself, so it is to be called once, after the last record.
    Bytes finish(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& entries)
    {
        const auto table = static_cast<std::uint32_t>(bytes_.size());
        setLittle(bytes_, 0, table);
        // The size covers the three words after the magic and 12 bytes an entry, but not itself or
        // the magic: three entries give 48.
        putLittle(bytes_, static_cast<std::uint32_t>(12 + 12 * entries.size()));
        putLittle(bytes_, bookmark::tableMagic);
        putLittle(bytes_, 1); // identifier
        putLittle(bytes_, 0); // no next table
        putLittle(bytes_, static_cast<std::uint32_t>(entries.size()));
        for (const auto& [key, offset] : entries) {
            putLittle(bytes_, key);
            putLittle(bytes_, offset);
            putLittle(bytes_, 0);
        }
        Bytes data = {'b', 'o', 'o', 'k'};
        putLittle(data, static_cast<std::uint32_t>(bookmark::headerSize + bytes_.size()));
        data.insert(data.end(), {0x00, 0x00, 0x04, 0x10});
        putLittle(data, bookmark::headerSize);
        // Zeros fill the header up to its full size, so that the area starts exactly where the
        // header says.
        data.resize(bookmark::headerSize, 0);
        data.insert(data.end(), bytes_.begin(), bytes_.end());
        return data;
    }

private:
    Bytes bytes_;
};

} // namespace

// Empty components are dropped: "/Users//me/" gives "Users" and "me", and "/" gives two empty
// arrays.
Bytes bookmarkData(std::string_view path)
{
    std::vector<std::string> components;
    std::string part;
    for (char c : path) {
        if (c != '/') {
            part += c;
        } else if (!part.empty()) {
            // A moved-from string has no specified content, so it is cleared before the next
            // component.
            components.push_back(std::move(part));
            part.clear();
        }
    }
    if (!part.empty())
        components.push_back(std::move(part));

    Area area;
    std::vector<std::uint32_t> names, identifiers;
    // Each component gets a different number, 2, 15, 106 and so on, stored as 64 bits with the low
    // word first.
    std::uint64_t fileID = 2;
    for (const auto& component : components) {
        names.push_back(area.record(bookmark::stringType, platform::bytesOf(component)));
        Bytes number;
        putLittle(number, static_cast<std::uint32_t>(fileID));
        putLittle(number, static_cast<std::uint32_t>(fileID >> 32));
        identifiers.push_back(area.record(bookmark::numberType, number));
        fileID = fileID * 7 + 1;
    }
    const std::uint32_t pathArray = area.array(names);
    const std::uint32_t idArray = area.array(identifiers);
    const std::uint32_t volume = area.record(bookmark::urlType, platform::bytesOf("file:///"));
    return area.finish(
        {{bookmark::pathKey, pathArray}, {bookmark::fileIDsKey, idArray}, {bookmark::volumeURLKey, volume}});
}

} // namespace testsupport
