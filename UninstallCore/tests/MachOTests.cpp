/*
 * Checks how MachO names the architectures found in the first bytes of an executable, and how a
 * list of such names decides whether it can run on this Mac. The helpers build headers word by
 * word, so a test can choose byte order, slice count and record size, including counts that do not
 * agree with the bytes that follow.
 */
#include "UninstallCore/catalog/MachO.h"
#include "platform/json/JSON.h"
#include "testsupport/ByteOrder.h"
#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

using namespace uninstall;
using platform::Bytes;
using Names = std::vector<std::string>;

namespace {

Bytes bigEndianThin(std::uint32_t magic, std::uint32_t cpu)
{
    Bytes bytes;
    testsupport::putBig(bytes, magic);
    testsupport::putBig(bytes, cpu);
    return bytes;
}

// `declared` is the count the header claims and may differ from the number of CPU types given.
// Each record is a CPU type filled up with zeros to `record` bytes: 20 for 0xCAFEBABE, 32 for
// 0xCAFEBABF.
Bytes fatHeader(std::uint32_t magic, std::uint32_t declared, const std::vector<std::uint32_t>& cpus, std::size_t record)
{
    Bytes bytes = bigEndianThin(magic, declared);
    for (std::uint32_t cpu : cpus) {
        const Bytes slice = bigEndianThin(cpu, 0);
        bytes.insert(bytes.end(), slice.begin(), slice.begin() + 4);
        bytes.resize(bytes.size() + record - 4, 0);
    }
    return bytes;
}

} // namespace

TEST(MachO, ReadsThinHeadersInBothByteOrders)
{
    EXPECT_EQ(MachO::architectures(testsupport::machOHeader({"x86_64"})), Names{"x86_64"});
    EXPECT_EQ(MachO::architectures(testsupport::machOHeader({"arm64"})), Names{"arm64"});
    EXPECT_EQ(MachO::architectures(bigEndianThin(0xFEEDFACE, 18)), Names{"ppc"});
    // 0x01000012 is 18, the type of ppc, with the 64-bit flag 0x01000000 added.
    EXPECT_EQ(MachO::architectures(bigEndianThin(0xFEEDFACF, 0x01000012)), Names{"ppc64"});
    EXPECT_EQ(MachO::architectures(bigEndianThin(0xFEEDFACE, 99)), Names{"other"});
    // A little-endian 32-bit header: magic bytes CE FA ED FE, then the CPU type 7.
    EXPECT_EQ(MachO::architectures(Bytes{0xCE, 0xFA, 0xED, 0xFE, 7, 0, 0, 0}), Names{"i386"});
}

TEST(MachO, ReadsFatHeadersSliceBySlice)
{
    EXPECT_EQ(MachO::architectures(testsupport::machOHeader({"x86_64", "arm64"})), (Names{"x86_64", "arm64"}));
    // The second record starts at 8 + 32 = 40. Stepping by 20 would land at 28, among the zeros of
    // the first. Equal slices are both listed.
    EXPECT_EQ(MachO::architectures(fatHeader(0xCAFEBABF, 2, {0x0100000C, 0x0100000C}, 32)), (Names{"arm64", "arm64"}));
    EXPECT_EQ(MachO::architectures(fatHeader(0xCAFEBABE, 2, {12, 0x01000007}, 20)), (Names{"arm", "x86_64"}));
    EXPECT_TRUE(MachO::architectures(fatHeader(0xCAFEBABE, 0, {}, 20)).empty());

    // Declared slices beyond the bytes read are "other"; more than 16 are read as 16.
    EXPECT_EQ(MachO::architectures(fatHeader(0xCAFEBABE, 3, {0x0100000C}, 20)), (Names{"arm64", "other", "other"}));
    const Bytes forty = fatHeader(0xCAFEBABE, 40, std::vector<std::uint32_t>(40, 0x01000007), 20);
    EXPECT_EQ(MachO::architectures(forty), Names(16, "x86_64"));
}

TEST(MachO, GivesNothingForShortOrForeignBytes)
{
    // The magic is right, but the slice count would end at byte eight and there are seven.
    EXPECT_TRUE(MachO::architectures(Bytes{0xCA, 0xFE, 0xBA, 0xBE, 0, 0, 1}).empty());
    EXPECT_TRUE(MachO::architectures(Bytes{}).empty());
    EXPECT_TRUE(MachO::architectures(platform::bytesOf("#!/bin/sh\necho hi\n")).empty());
    // A thin magic with nothing after it still names one architecture.
    EXPECT_EQ(MachO::architectures(Bytes{0xFE, 0xED, 0xFA, 0xCF, 0, 0, 0, 0}), Names{"other"});
}

TEST(MachO, FitsThisMac)
{
    // The best architecture decides, wherever it stands in the list: arm64 before x86_64, and
    // x86_64 before those that cannot run. An empty list is unknown, not unfit.
    const std::pair<Names, MachO::Fit> cases[] = {
        {{}, MachO::Fit::unknown},
        {{"x86_64", "arm64"}, MachO::Fit::native},
        {{"x86_64"}, MachO::Fit::rosetta},
        {{"i386", "x86_64"}, MachO::Fit::rosetta},
        {{"i386", "ppc"}, MachO::Fit::cannotRun},
        {{"other"}, MachO::Fit::cannotRun},
    };
    for (const auto& [names, fit] : cases)
        EXPECT_EQ(MachO::fit(names), fit) << names.size();
    EXPECT_EQ(MachO::fitNamed("cannotRun"), MachO::Fit::cannotRun);
    EXPECT_FALSE(MachO::fitNamed("Native"));
    EXPECT_EQ(platform::encodeJSON(MachO::Fit::rosetta), "\"rosetta\"");
}
