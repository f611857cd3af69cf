/*
 * Copies an in-memory Mac below a real folder. One pass over allPaths creates folders, links and
 * files, with onDisk mapping each path from the base to the new root; a second pass sets the
 * folders' modes and dates. Folder modes wait because a restrictive one could block writing
 * inside. Failed chmod and date calls are reported as GoogleTest expectations, so the copying goes
 * on.
 */
#include "testsupport/mac/DiskMac.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <vector>

namespace testsupport {

using uninstall::ItemPath;
using uninstall::Node;

namespace {

timespec timeOf(platform::Date date)
{
    // Rounding down keeps the nanoseconds from going negative before 1970: -1.25 becomes -2
    // seconds and 750000000 nanoseconds.
    const double whole = std::floor(date.secondsSince1970);
    return {.tv_sec = static_cast<time_t>(whole), .tv_nsec = static_cast<long>((date.secondsSince1970 - whole) * 1e9)};
}

void setDate(const ItemPath& path, platform::Date date)
{
    const timespec times[2] = {timeOf(date), timeOf(date)};
    // A link gets the date itself; following it would date its target, which may not exist yet.
    EXPECT_EQ(::utimensat(AT_FDCWD, path.string().c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path.string();
}

} // namespace

ItemPath DiskMac::onDisk(const ItemPath& path, const ItemPath& base, const std::filesystem::path& onto)
{
    const auto below = path.partsBelow(base);
    const ItemPath root(onto.string());
    // A path for which partsBelow gives nothing maps to the root itself.
    return below ? root.appending(*below) : root;
}

uninstall::Roots DiskMac::write(const uninstall::MemoryFileSystem& fs, const ItemPath& base,
                                const std::filesystem::path& onto)
{
    std::filesystem::create_directories(onto);
    std::vector<Node> folders;
    for (const auto& path : fs.allPaths()) {
        if (!path.isInside(base))
            continue;
        const auto node = fs.node(path);
        if (!node)
            continue;
        const ItemPath target = onDisk(path, base, onto);
        switch (node->kind) {
        case Node::Kind::folder:
            std::filesystem::create_directories(target.string());
            folders.push_back(*node);
            continue;
        case Node::Kind::link: {
            auto pointsTo = fs.linkTarget(path);
            EXPECT_TRUE(pointsTo) << path.string();
            if (!pointsTo)
                continue;
            // A target given relative to the link stays relative; an absolute one inside the Mac moves with it.
            std::string written = pointsTo->string();
            // A link /A/l to /A/b/c is written as "b/c"; a target outside both the link's folder
            // and the base is written unchanged.
            if (const auto relative = pointsTo->partsBelow(path.parent())) {
                written.clear();
                for (const auto& part : *relative)
                    written += (written.empty() ? "" : "/") + part;
            } else if (pointsTo->isSameOrInside(base)) {
                written = onDisk(*pointsTo, base, onto).string();
            }
            std::filesystem::create_symlink(written, target.string());
            setDate(target, node->modified);
            continue;
        }
        default: {
            // A file that cannot be read is written empty.
            const auto bytes = fs.read(path, node->bytes + 1).value_or(platform::Bytes{});
            std::ofstream(target.string(), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            // The umask limits the mode a new file gets, so the node's mode is set explicitly.
            EXPECT_EQ(::chmod(target.string().c_str(), node->mode), 0) << path.string();
            setDate(target, node->modified);
        }
        }
    }
    // The deepest folders first, so that a folder's date is set after everything inside it is written.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        // Going backwards is deepest first only while allPaths names a folder before its contents.
        const ItemPath target = onDisk(folder->path, base, onto);
        EXPECT_EQ(::chmod(target.string().c_str(), folder->mode), 0) << target.string();
        setDate(target, folder->modified);
    }
    return uninstall::Roots::under(ItemPath(onto.string()));
}

uninstall::Roots DiskMac::write(const FixtureMac& mac, const std::filesystem::path& onto)
{
    // The parent of the users folder is the base, so entries outside it are not written.
    return write(*mac.fs(), mac.roots().users.parent(), onto);
}

} // namespace testsupport
