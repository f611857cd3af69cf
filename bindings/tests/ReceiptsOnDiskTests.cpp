#include "UninstallCore/receipts/FixtureReceipts.h"
#include "bindings/filesystem/DiskFileSystem.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

using namespace uninstall;

TEST(ReceiptsOnDisk, ARecordCannotSteerTheFileListOutOfItsFolder)
{
    testsupport::TempFolder temp;
    const auto writeRecord = [&](std::string_view name, std::string id) {
        const auto xml = platform::plist::xml(platform::PlistDictionary{{"PackageIdentifier", std::move(id)}});
        temp.write(std::string("var/db/receipts/") + std::string(name), platform::textOf(*xml));
    };
    writeRecord("escape.plist", "../../../outside");
    temp.write("outside.files", "etc/passwd\n");
    writeRecord("com.example.pkg.plist", "com.example.pkg");
    temp.write("var/db/receipts/com.example.pkg.files", "Library/Example\n");

    const FixtureReceipts reader{std::make_shared<DiskFileSystem>(), ItemPath(temp.string()).appending("var/db/receipts")};
    const auto receipts = reader.load();
    ASSERT_EQ(receipts.size(), 2u);
    EXPECT_EQ(receipts[0].id, "com.example.pkg");
    EXPECT_EQ(receipts[0].files, std::vector<std::string>{"Library/Example"});
    EXPECT_EQ(receipts[1].id, "../../../outside");
    EXPECT_TRUE(receipts[1].files.empty());
    EXPECT_EQ(receipts[1].prefix, ItemPath(temp.string()));
}
