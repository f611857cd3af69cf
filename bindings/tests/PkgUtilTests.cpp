/*
 * Checks how PkgUtil turns the output of the package tool into receipts, using a fake tool that
 * answers from files in a temporary folder. A test writes the listing, the descriptions and the
 * file lists, and only then asks PkgUtil, which runs the tool once for the listing and twice for
 * each package it keeps. The fake also records its command lines, so the number and order of runs
 * can be checked. Bad output must cost at most the package concerned, not the whole reading.
 */
#include "bindings/receipts/PkgUtil.h"

#include "platform/plist/Plist.h"

#include "testsupport/FakeTools.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

using namespace uninstall;
using platform::PlistDictionary;

namespace {

/// A Mac's package database behind the fake package tool.
class Packages {
public:
    // The tool is installed in the same folder that holds its answers, and its path is kept so
    // that PkgUtil can be pointed at it.
    Packages() : tool_(testsupport::installFakeTool("pkgutil", folder_.path())) {}

    // Builds a new reader on every call, so answers written between two calls are seen by the
    // second.
    PkgUtil pkgutil() const { return PkgUtil(tool_); }
    void list(std::string_view lines) const { folder_.write("pkgs", lines); }
    // Stores the description as an XML property list under the identifier, the name by which the
    // fake looks it up. A package without this file cannot be described.
    void info(const std::string& id, const PlistDictionary& info) const
    {
        folder_.write(id + ".plist", platform::textOf(*platform::plist::xml(info)));
    }
    // Takes raw bytes for descriptions that info cannot produce, such as broken text, a top-level
    // array or the binary format.
    void infoBytes(const std::string& id, std::string_view bytes) const { folder_.write(id + ".plist", bytes); }
    void files(const std::string& id, std::string_view lines) const { folder_.write(id + ".files", lines); }
    std::vector<std::string> calls() const { return testsupport::fakeToolCalls(folder_.path()); }

private:
    // Must stay above the tool's path, because the constructor installs the tool into this folder.
    testsupport::TempFolder folder_;
    std::string tool_;
};

} // namespace

TEST(PkgUtil, ReadsEachPackageInListOrderLeavingOutApplesOwn)
{
    Packages mac;
    // The filter is the exact prefix "com.apple." with its final dot and lower case, so
    // com.applebee.x and com.Apple.pkg.Case stay. The empty line is no package.
    mac.list("com.example.b\ncom.apple.pkg.Safari\n\ncom.applebee.x\ncom.example.a\ncom.Apple.pkg.Case\n");
    for (const std::string id :
         {"com.example.b", "com.apple.pkg.Safari", "com.applebee.x", "com.example.a", "com.Apple.pkg.Case"})
        mac.info(id, {{"pkg-version", "1.0"}, {"volume", "/"}, {"install-location", "Applications"}});
    mac.files("com.example.b", "Example.app\nExample.app/Contents\n");

    const auto receipts = mac.pkgutil().packages();
    std::vector<std::string> ids;
    for (const auto& receipt : receipts)
        ids.push_back(receipt.id);
    // The order is that of the listing, not the alphabet: com.example.b stays ahead of
    // com.example.a.
    EXPECT_EQ(ids,
              (std::vector<std::string>{"com.example.b", "com.applebee.x", "com.example.a", "com.Apple.pkg.Case"}));
    EXPECT_EQ(receipts[0], (Receipt{.id = "com.example.b",
                                    .version = "1.0",
                                    .prefix = ItemPath("/Applications"),
                                    .files = {"Example.app", "Example.app/Contents"},
                                    .path = ItemPath("/var/db/receipts/com.example.b.plist")}));
    // One listing, then a description and a file list per package, one after the other.
    const auto calls = mac.calls();
    // One listing plus two runs for each of the four packages kept makes nine. Apple's package is
    // dropped before it is described, so it costs no run.
    ASSERT_EQ(calls.size(), 1u + 2 * 4);
    EXPECT_EQ(calls[0], "pkgutil --pkgs");
    EXPECT_EQ(calls[1], "pkgutil --pkg-info-plist com.example.b");
    EXPECT_EQ(calls[2], "pkgutil --files com.example.b");
}

// The prefix is the volume joined with the install location, with "/" for a missing volume.
// Doubled and trailing slashes vanish, so "/" and "a//b/" give "/a/b".
TEST(PkgUtil, BuildsThePrefixFromVolumeAndInstallLocation)
{
    struct Case {
        PlistDictionary info;
        const char* prefix;
    };
    // The last row gives values of the wrong type. They count as missing rather than spoiling the
    // receipt, so its prefix is "/" and its version is empty.
    const Case cases[] = {
        {{}, "/"},
        {{{"install-location", ""}}, "/"},
        {{{"volume", "/"}, {"install-location", "a/b"}}, "/a/b"},
        {{{"volume", "/"}, {"install-location", "/a/b/"}}, "/a/b"},
        {{{"volume", "/"}, {"install-location", "a//b/"}}, "/a/b"},
        {{{"volume", "/Volumes/Data/"}, {"install-location", "Library/Tools"}}, "/Volumes/Data/Library/Tools"},
        {{{"volume", 5}, {"install-location", PlistDictionary{}}, {"pkg-version", 2}}, "/"},
    };
    for (const auto& [info, prefix] : cases) {
        // A new folder for each row, so no answer of the row before is left.
        Packages mac;
        mac.info("com.example.pkg", info);
        const auto receipt = mac.pkgutil().info("com.example.pkg");
        ASSERT_TRUE(receipt) << prefix;
        EXPECT_EQ(receipt->prefix, ItemPath(prefix));
        // Compares the text as well, to show that the cleaned form itself is stored.
        EXPECT_EQ(receipt->prefix.string(), prefix);
        if (!platform::plist::string(info, "pkg-version")) {
            EXPECT_EQ(receipt->version, "");
        }
    }
}

TEST(PkgUtil, AReceiptWithoutFilesOrRecordFileIsStillAReceipt)
{
    Packages mac;
    mac.info("com.example.empty", {{"pkg-version", "2"}});
    const auto receipt = mac.pkgutil().info("com.example.empty");
    ASSERT_TRUE(receipt);
    EXPECT_TRUE(receipt->files.empty());
    // The path is worked out from the identifier alone, so it is given whether or not such a file
    // exists.
    EXPECT_EQ(receipt->path, ItemPath("/var/db/receipts/com.example.empty.plist"));

    // The literal is split because a hex escape takes in every hex digit after it, and the "d" of
    // "doc" would become part of it.
    mac.files("com.example.empty", "\n\nbin/tool\n\nshare/\xff"
                                   "doc\n");
    EXPECT_EQ(mac.pkgutil().info("com.example.empty")->files, (std::vector<std::string>{"bin/tool", "share/\uFFFDdoc"}))
        << "empty lines dropped, bad bytes replaced";
}

TEST(PkgUtil, AnIdentifierThatIsNoPlainNameHasNoRecordFile)
{
    // The record file is named after the identifier: one holding "/" would name a file outside the
    // receipts folder, which a removal would then move. The tool answers from two folders down, so
    // that its own answer files stay inside the temporary folder.
    const testsupport::TempFolder root;
    const std::string tool = testsupport::installFakeTool("pkgutil", root / "a/b");
    const std::string description = "<plist><dict><key>pkg-version</key><string>1</string></dict></plist>";
    // One plain identifier, two holding a slash, and the two names that mean a folder even without
    // a slash.
    const std::vector<std::string> ids{"com.example.ok", "x/../../Thesis", "com.example/x", "..", "."};
    std::string listing;
    for (const auto& id : ids) {
        // For "x/../../Thesis" this resolves to a/Thesis.plist, one level above the tool's folder
        // but still inside the temporary one.
        root.write("a/b/" + id + ".plist", description);
        listing += id + "\n";
    }
    root.write("a/b/pkgs", listing);
    std::vector<std::string> read;
    std::vector<std::optional<ItemPath>> records;
    for (const auto& receipt : PkgUtil(tool).packages()) {
        read.push_back(receipt.id);
        records.push_back(receipt.path);
    }
    // All the packages are still reported; an unusable identifier costs only the record path.
    EXPECT_EQ(read, ids);
    EXPECT_EQ(records, (std::vector<std::optional<ItemPath>>{ItemPath("/var/db/receipts/com.example.ok.plist"),
                                                             std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
}

TEST(PkgUtil, APackageThatCannotBeDescribedIsSkipped)
{
    Packages mac;
    // Only the first and last of these can be read. The others have no description, one that is
    // not a property list, an array instead of a dictionary, text in the wrong encoding, and an
    // identifier that is not valid UTF-8.
    mac.list("com.example.good\ncom.example.missing\ncom.example.garbage\ncom.example.array\ncom.example.latin1\n"
             "com.example.\xff\ncom.example.binary\n");
    mac.info("com.example.good", {{"pkg-version", "1"}});
    mac.infoBytes("com.example.garbage", "No receipt for this one");
    mac.infoBytes("com.example.array", platform::textOf(*platform::plist::xml(platform::PlistArray{"volume"})));
    // The byte E9 is an accented letter in Latin-1 but not valid UTF-8, which the header declares.
    mac.infoBytes("com.example.latin1", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                                        "<key>pkg-version</key><string>caf\xe9</string></dict></plist>");
    // The description itself is sound here, so it is the identifier that rules the package out.
    mac.infoBytes("com.example.\xff", platform::textOf(*platform::plist::xml(PlistDictionary{})));
    // The binary format is accepted just like XML.
    mac.infoBytes("com.example.binary",
                  platform::textOf(*platform::plist::binary(PlistDictionary{{"pkg-version", "3"}})));

    std::vector<std::string> ids;
    for (const auto& receipt : mac.pkgutil().packages())
        ids.push_back(receipt.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"com.example.good", "com.example.binary"}));
}

TEST(PkgUtil, AToolThatCannotStartGivesNothing)
{
    testsupport::TempFolder folder;
    // No tool was installed in this folder, so the path names nothing that could be started.
    const PkgUtil missing((folder / "pkgutil").string());
    // A failed start shows as empty output, and the two calls below turn that into no packages and
    // no receipt instead of an exception.
    EXPECT_TRUE(missing.run({"--pkgs"}).empty());
    EXPECT_TRUE(missing.packages().empty());
    EXPECT_EQ(missing.info("com.example.pkg"), std::nullopt);
}
