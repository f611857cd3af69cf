/*
 * Writes installer receipts, each a plist record with a list of files beside it, into a temporary
 * folder and reads them back through the real disk file system. The first test stops at the loaded
 * receipts. The second passes them on with an app bundle to Matcher and compares the tier each
 * listed folder gets, which depends on what the reading user can see in it.
 */
#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/receipts/FixtureReceipts.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "platform/system/ProcessInfo.h"

#include "testsupport/TempFolder.h"
#include "testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

using namespace uninstall;
namespace fs = std::filesystem;

TEST(ReceiptsOnDisk, ARecordCannotSteerTheFileListOutOfItsFolder)
{
    testsupport::TempFolder temp;
    // File name and identifier are passed separately, so a record can carry an identifier that
    // differs from its own name.
    const auto writeRecord = [&](std::string_view name, std::string id) {
        const auto xml = platform::plist::xml(platform::PlistDictionary{{"PackageIdentifier", std::move(id)}});
        temp.write(std::string("var/db/receipts/") + std::string(name), platform::textOf(*xml));
    };
    // Joined to var/db/receipts, the three steps up lead to the temporary folder itself, exactly
    // where outside.files is written next.
    writeRecord("escape.plist", "../../../outside");
    temp.write("outside.files", "etc/passwd\n");
    writeRecord("com.example.pkg.plist", "com.example.pkg");
    temp.write("var/db/receipts/com.example.pkg.files", "Library/Example\n");

    const FixtureReceipts reader{std::make_shared<DiskFileSystem>(),
                                 ItemPath(temp.string()).appending("var/db/receipts")};
    const auto receipts = reader.load();
    ASSERT_EQ(receipts.size(), 2u);
    EXPECT_EQ(receipts[0].id, "com.example.pkg");
    EXPECT_EQ(receipts[0].files, std::vector<std::string>{"Library/Example"});
    // The record itself is still loaded with its identifier unchanged; only its file list stays
    // empty. The order matches the record file names, as by identifier the leading dot would sort
    // first.
    EXPECT_EQ(receipts[1].id, "../../../outside");
    EXPECT_TRUE(receipts[1].files.empty());
    EXPECT_EQ(receipts[1].prefix, ItemPath(temp.string()));
}

TEST(ReceiptsOnDisk, AListedFolderIsOfferedWholeOnlyWhenItsWholeListingCanBeRead)
{
    testsupport::TempFolder temp;
    const Roots roots = Roots::under(ItemPath(temp.string()));
    temp.write(
        "Applications/Tool.app/Contents/Info.plist",
        platform::textOf(*platform::plist::xml(platform::PlistDictionary{{"CFBundleIdentifier", "com.example.tool"}})));
    const std::string support = "Library/Application Support/";
    temp.write(support + "Plain/a", "");
    // A name that is not UTF-8 is left out of every listing.
    temp.write(support + "Odd/fine", "");
    temp.write(support + "Odd/bad\xFF", "");
    // A folder that may be read but not searched lists no entry it holds.
    temp.write(support + "Sealed/a", "");
    const std::string receipts = "var/db/receipts/";
    temp.write(receipts + "com.example.tool.pkg.plist",
               platform::textOf(
                   *platform::plist::xml(platform::PlistDictionary{{"PackageIdentifier", "com.example.tool.pkg"}})));
    std::string files;
    // The receipt names Sealed/a, which the ordinary user cannot see, and leaves out the badly
    // named file in Odd. Only Plain has a listing that is both complete and fully covered.
    for (const char* name : {"Plain", "Plain/a", "Odd", "Odd/fine", "Sealed", "Sealed/a"})
        files += support + name + "\n";
    temp.write(receipts + "com.example.tool.pkg.files", files);
    // Mode 0711 lets other users pass through the temporary folder to the paths below it.
    fs::permissions(temp.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // Set after Sealed/a is written, because creating a file needs search permission on its
    // folder.
    fs::permissions(temp / (support + "Sealed"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    const ItemPath base(temp.string());
    const auto offersAsExpected = [&] {
        // Everything that reads the disk is built inside the lambda, so the scan, the receipts and
        // the user id all belong to the ordinary user.
        const auto disk = std::make_shared<DiskFileSystem>();
        const BundleReader reader{disk, std::make_shared<SidecarSignatures>(disk), roots};
        const Matcher matcher(disk, roots, InstalledApps::scan(roots, *disk, reader), platform::Date::now(),
                              platform::process::userID(), FixtureReceipts{disk, roots.receipts}.load(),
                              KnownApps::empty(), false);
        const auto app = reader.read(roots.applications.front().appending("Tool.app"));
        if (!app)
            return false;
        // Keys are paths relative to the temporary folder; the extra 1 drops the slash after it.
        std::map<std::string, std::string> found;
        for (const Match& match : matcher.search(*app).matches)
            if (match.kind == Kind::receiptFile)
                found[match.path.string().substr(base.string().size() + 1)] = std::string(rawValue(match.tier));
        const std::map<std::string, std::string> expected{
            {support + "Plain", "likely"}, {support + "Odd", "kept"}, {support + "Sealed", "kept"}};
        for (const auto& [path, tier] : found)
            std::fprintf(stderr, "%s: %s\n", path.c_str(), tier.c_str());
        // Equality also fails on an extra entry, so Plain/a must not be offered separately beside
        // Plain.
        return found == expected;
    };
    // Root ignores these permission bits and could look inside Sealed, so the check has to run
    // without its rights.
    EXPECT_TRUE(testsupport::asOrdinaryUser(offersAsExpected));
}
