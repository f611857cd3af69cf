/*
 * Checks the bookmark reader against bytes made by a test writer, first whole, then cut, altered
 * or damaged at random. Most tests overwrite little-endian words at known places and expect no
 * path back. Offsets stored in the bytes count from the data area behind the header, so `tableAt`
 * and the tests add `headerSize` to reach the real position.
 */
#include "platform/files/BookmarkData.h"

#include "platform/tests/Inputs.h"
#include "testsupport/BookmarkWriter.h"
#include "testsupport/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

using platform::Bytes;
namespace bookmark = platform::bookmark;
using testsupport::readLittle;
using testsupport::setLittle;

namespace {

/// Where the table of contents starts, counted from the start of the bytes.
std::size_t tableAt(const Bytes& data) { return bookmark::headerSize + readLittle(data, bookmark::headerSize); }

} // namespace

TEST(BookmarkData, ReadsTheRecordedPath)
{
    const char* paths[] = {"/Applications/Notes.app", "/Users/fixture/Applications/Caf\u00E9 \u2014 App.app",
                           "/Volumes/Second Disk/Applications/A.app"};
    for (const char* path : paths)
        EXPECT_EQ(bookmark::path(testsupport::bookmarkData(path)), path);
    EXPECT_EQ(bookmark::path(testsupport::bookmarkData("/")), "/");
}

TEST(BookmarkData, RefusesEveryTruncation)
{
    const Bytes whole = testsupport::bookmarkData("/Applications/Notes.app");
    // Starts at length 0, so empty input is refused as well, and stops one byte short of the
    // whole.
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(bookmark::path(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length))))
            << "cut at " << length;
}

TEST(BookmarkData, RefusesHostileLayouts)
{
    const Bytes good = testsupport::bookmarkData("/Applications/Notes.app");
    const std::size_t table = tableAt(good);
    const std::size_t pathEntry = table + 20; // the first entry holds the path key
    const std::size_t area = bookmark::headerSize;
    // An entry is a key followed by the offset of its record. The record holds its length at 0,
    // its type at 4 and its content from 8 on; for the path array, that content is the offsets of
    // the components.
    const std::uint32_t pathArray = readLittle(good, pathEntry + 4);
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"not a bookmark", 0, 0x6b6f6f63},
        {"a total length past the end", 4, 0x7fffffff},
        {"a data area past the end", 12, 0x7ffffff0},
        {"a table past the end", area, 0x7ffffff0},
        {"a table without its mark", table + 4, 0x12345678},
        {"a huge entry count", table + 16, 0xffffffff},
        {"a path record past the end", pathEntry + 4, 0x7ffffff0},
        {"a path record of another type", area + pathArray + 4, bookmark::dataType},
        {"a path record longer than the bytes", area + pathArray, 0xfffffff0},
        {"a component that is the path array itself", area + pathArray + 8, pathArray},
        {"a component past the end", area + pathArray + 8, 0xfffffff0},
    };
    // Each case changes one word in a fresh copy, so a refusal can be laid to that word alone.
    for (const auto& [what, at, value] : cases) {
        Bytes data = good;
        setLittle(data, at, value);
        EXPECT_FALSE(bookmark::path(data)) << what;
    }

    // Tables that lead to each other without ever naming the path.
    Bytes looping = good;
    // The changed key hides the path, and the link at 12 now leads back to the same table. A
    // reader that followed links without limit would never return.
    setLittle(looping, pathEntry, 0x9999);
    setLittle(looping, table + 12, static_cast<std::uint32_t>(table - area));
    EXPECT_FALSE(bookmark::path(looping));
}

TEST(BookmarkData, SurvivesRandomDamage)
{
    const Bytes good = testsupport::bookmarkData("/Users/fixture/Applications/Some Long Name.app");
    // The fixed seed repeats the same damage in every run, so a failing round can be found again.
    std::mt19937 random(7);
    for (int round = 0; round < 5000; ++round) {
        Bytes data = good;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i)
            data[random() % data.size()] = static_cast<std::uint8_t>(random());
        // Damage may miss all that the reader uses, so a path is allowed here, but it must still
        // be absolute.
        if (const auto path = bookmark::path(data)) {
            EXPECT_EQ(path->front(), '/');
        }
    }
}

TEST(BookmarkData, APathOfSharedComponentsIsBoundedByTheBytes)
{
    // 128 KiB whose path array names one long record 30,000 times: read naively, a path of 4 GB.
    EXPECT_FALSE(bookmark::path(inputs::bytes("bookmark-shared-components-128KiB")));

    // Sharing that stays within a few times the bytes still reads.
    Bytes data = testsupport::bookmarkData("/Applications/Notes.app");
    const std::size_t area = bookmark::headerSize;
    const std::uint32_t pathArray = readLittle(data, tableAt(data) + 20 + 4);
    // The second component's offset, at 12, becomes a copy of the first's, at 8, so "Applications"
    // is read twice and "Notes.app" not at all.
    setLittle(data, area + pathArray + 12, readLittle(data, area + pathArray + 8));
    EXPECT_EQ(bookmark::path(data), "/Applications/Applications");
}
