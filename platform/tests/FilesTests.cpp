#include "platform/files/Files.h"

#include "testsupport/TempFolder.h"
#include "testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace files = platform::files;
namespace fs = std::filesystem;
using platform::FileError;

namespace {

std::string contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(Files, ReadsTellMissingFromUnreadable)
{
    testsupport::TempFolder base;
    const auto file = base.write("a.json", "content");
    EXPECT_EQ(platform::textOf(files::read(file.string()).value()), "content");
    EXPECT_EQ(files::read((base / "missing").string()).error().code, FileError::fileReadNoSuchFile);
    fs::create_symlink(base / "nowhere", base / "dangling");
    EXPECT_EQ(files::read((base / "dangling").string()).error().code, FileError::fileReadNoSuchFile);
    EXPECT_EQ(files::read(base.string()).error().code, FileError::fileReadUnknown);
    fs::permissions(file, fs::perms::none);
    EXPECT_TRUE(testsupport::asOrdinaryUser(
        [&] { return files::read(file.string()).error().code == FileError::fileReadNoPermission; }));
}

TEST(Files, CreatesFolderChains)
{
    testsupport::TempFolder base;
    EXPECT_TRUE(files::createFolders((base / "a/b/c").string()));
    EXPECT_TRUE(fs::is_directory(base / "a/b/c"));
    EXPECT_TRUE(files::createFolders((base / "a/b/c/").string()));
    base.write("file", "x");
    EXPECT_FALSE(files::createFolders((base / "file").string()));
    EXPECT_FALSE(files::createFolders((base / "file/below").string()));
}

TEST(Files, WritesAtomicallyAndLeavesNothingBeside)
{
    testsupport::TempFolder base;
    const auto file = base / "store.json";
    ASSERT_TRUE(files::writeAtomically(file.string(), platform::bytesOf("first")));
    ASSERT_TRUE(files::writeAtomically(file.string(), platform::bytesOf("second")));
    EXPECT_EQ(contentOf(file), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(base.path()), fs::directory_iterator()), 1);
    EXPECT_EQ(files::writeAtomically((base / "missing/x").string(), platform::bytesOf("x")).error().code,
              FileError::fileNoSuchFile);
    // A folder in the place of the target stays, and the new file does not linger beside it.
    base.folder("taken");
    EXPECT_FALSE(files::writeAtomically((base / "taken").string(), platform::bytesOf("x")));
    EXPECT_EQ(std::distance(fs::directory_iterator(base.path()), fs::directory_iterator()), 2);
}

TEST(Files, MovesOnlyToAFreeName)
{
    testsupport::TempFolder base;
    const auto from = base.write("a", "a");
    const auto taken = base.write("b", "b");
    EXPECT_EQ(files::moveWithoutReplacing(from.string(), taken.string()).error().code, FileError::fileWriteFileExists);
    EXPECT_EQ(contentOf(taken), "b");
    EXPECT_TRUE(files::moveWithoutReplacing(from.string(), (base / "c").string()));
    EXPECT_EQ(contentOf(base / "c"), "a");
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(files::moveWithoutReplacing(from.string(), (base / "d").string()).error().code, FileError::fileNoSuchFile);
}
