#include "platform/files/FileBytes.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

using platform::FileBytes;
namespace fs = std::filesystem;

TEST(FileBytes, MapsARegularFileAndOutlivesItsName)
{
    testsupport::TempFolder temp;
    const fs::path file = temp / "archive.zip";
    std::ofstream(file, std::ios::binary) << std::string("PK\0\x03", 4) << std::string(100'000, 'x');
    fs::create_directory(temp / "folder");
    fs::create_symlink(file, temp / "link");
    std::ofstream(temp / "empty");
    ASSERT_EQ(::mkfifo((temp / "pipe").c_str(), 0600), 0);

    auto mapped = FileBytes::map(file.string());
    ASSERT_TRUE(mapped);
    ASSERT_EQ(mapped->size(), 100'004u);
    EXPECT_EQ(mapped->span()[1], 'K');
    EXPECT_EQ(mapped->span()[2], 0);
    EXPECT_EQ(mapped->span().back(), 'x');
    // The copy keeps the content when the first one and the file's name are gone.
    const FileBytes copy = *mapped;
    mapped.reset();
    fs::remove(file);
    EXPECT_EQ(copy.span()[100'003], 'x');

    const auto empty = FileBytes::map((temp / "empty").string());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 0u);
    EXPECT_EQ(*empty, FileBytes(platform::Bytes{}));
    // A folder, a link, a pipe (never waited for) and a missing file are not an archive's content.
    for (const char* name : {"folder", "link", "pipe", "missing"})
        EXPECT_FALSE(FileBytes::map((temp / name).string())) << name;
}

TEST(FileBytes, HeldBytesCompareByContent)
{
    EXPECT_EQ(FileBytes(platform::bytesOf("ab")), FileBytes(platform::bytesOf("ab")));
    EXPECT_NE(FileBytes(platform::bytesOf("ab")), FileBytes(platform::bytesOf("abc")));
    EXPECT_EQ(FileBytes(platform::bytesOf("ab")).span()[1], 'b');
}
