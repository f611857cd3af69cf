#include "bindings/filesystem/DiskFileSystem.h"

#include "platform/text/Unicode.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace uninstall {

using platform::Bytes;

namespace {

constexpr unsigned statxFields =
    STATX_TYPE | STATX_MODE | STATX_UID | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_BTIME;

double seconds(const struct statx_timestamp& time) { return double(time.tv_sec) + double(time.tv_nsec) / 1e9; }

Node::Kind kindOfMode(unsigned mode)
{
    const unsigned type = mode & S_IFMT;
    return type == S_IFDIR ? Node::Kind::folder : type == S_IFLNK ? Node::Kind::link : Node::Kind::file;
}

std::optional<Node> nodeFrom(const struct statx& info, ItemPath path)
{
    Node node;
    node.path = std::move(path);
    node.kind = kindOfMode(info.stx_mode);
    node.bytes = node.kind == Node::Kind::folder ? 0 : static_cast<std::int64_t>(info.stx_size);
    node.fileID = info.stx_ino;
    node.modified = platform::Date{seconds(info.stx_mtime)};
    // Where the file system keeps no birth time, the change time is the closest it has.
    node.created = platform::Date{seconds((info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime)};
    node.owner = info.stx_uid;
    node.mode = static_cast<std::uint16_t>(info.stx_mode & 07777);
    node.device = static_cast<std::int32_t>(makedev(info.stx_dev_major, info.stx_dev_minor));
    return node;
}

std::optional<Node> statNode(int folder, const char* name, ItemPath path)
{
    struct statx info {};
    if (::statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, statxFields, &info) != 0)
        return std::nullopt;
    return nodeFrom(info, std::move(path));
}

// Folder entries straight from the kernel, 32 KiB at a time; the C library's dirent64 has the
// kernel's layout. The buffer is the thread's own, made at its first listing, so a listing allocates
// nothing for it and a thread that lists nothing costs nothing; `visit` must not start another listing
// on the same thread.

constexpr std::size_t listingBufferSize = 32 * 1024;

char* listingBuffer()
{
    // Uninitialised: the kernel fills what is read.
    thread_local const std::unique_ptr<char[]> buffer(new char[listingBufferSize]);
    return buffer.get();
}

class FolderReader {
public:
    explicit FolderReader(int descriptor) : descriptor_(descriptor) {}
    void reset(int descriptor) { descriptor_ = descriptor; }

    /// Calls `visit(name, type)` for every entry but "." and "..".
    template <typename Visit>
    void each(Visit visit)
    {
        char* const buffer = listingBuffer();
        while (true) {
            const long count = ::syscall(SYS_getdents64, descriptor_, buffer, listingBufferSize);
            if (count <= 0)
                return;
            for (long at = 0; at < count;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
                at += entry->d_reclen;
                const char* name = entry->d_name;
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                    continue;
                visit(name, entry->d_type);
            }
        }
    }

private:
    int descriptor_;
};

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

int openFolder(const char* path) { return ::open(path, folderFlags); }

// What a listing shows of a folder's names: a name that is not UTF-8 cannot be named by a path, and
// the Mac's reader drops it the same way.
bool isListedName(std::string_view name) { return name.size() <= 1024 && platform::unicode::isValidUTF8(name); }

// A folder's names as its listing gives them, sorted, with the kind the listing tells of each. The
// names are sorted before the entries are examined: the paths share the folder's text, so names order
// as their paths do, and short names sort faster than whole nodes. They are kept in one buffer, as a
// listing can hold thousands.
class SortedNames {
public:
    explicit SortedNames(int folder)
    {
        FolderReader(folder).each([&](const char* name, unsigned char type) {
            const std::string_view text(name);
            if (!isListedName(text))
                return;
            names_.push_back({buffer_.size(), text.size(), platform::unicode::isComposed(text), type});
            buffer_.append(text).push_back('\0');
        });
        std::sort(names_.begin(), names_.end(), [&](const Name& a, const Name& b) {
            if (a.composed && b.composed)
                return text(a) < text(b);
            return platform::unicode::composed(text(a)) < platform::unicode::composed(text(b));
        });
    }

    /// Calls `visit(name, type)` in order; `name` ends with a NUL, and `type` is the listing's
    /// `d_type`, which may be DT_UNKNOWN.
    template <typename Visit>
    void each(Visit visit) const
    {
        for (const Name& name : names_)
            visit(text(name), name.type);
    }

    std::size_t size() const { return names_.size(); }

private:
    struct Name {
        std::size_t start;
        std::size_t size;
        bool composed;
        unsigned char type;
    };

    std::string_view text(const Name& name) const { return std::string_view(buffer_.data() + name.start, name.size); }

    std::string buffer_;
    std::vector<Name> names_;
};

/// The kind a listing's `d_type` tells, or for DT_UNKNOWN what the item itself says; nothing when
/// it has gone since it was listed.
std::optional<Node::Kind> kindOf(int folder, const char* name, unsigned char type)
{
    switch (type) {
    case DT_DIR:
        return Node::Kind::folder;
    case DT_LNK:
        return Node::Kind::link;
    case DT_UNKNOWN:
        break;
    default:
        return Node::Kind::file;
    }
    struct statx info {};
    if (::statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &info) != 0)
        return std::nullopt;
    return kindOfMode(info.stx_mode);
}

// A text with a NUL byte names no item: the C library would stop at the NUL and answer for the
// shorter path in front of it.
bool namesNoItem(const ItemPath& path) { return path.string().find('\0') != std::string::npos; }

// The entries of the open folder, sorted by name.
std::vector<FolderEntry> sortedEntries(int folder)
{
    // The entries go straight into the answer and are sorted there: a bundle's folders hold a handful
    // of names, and one allocation for the list and none for a short name is all such a listing costs.
    std::vector<FolderEntry> result;
    bool composed = true;
    FolderReader(folder).each([&](const char* name, unsigned char type) {
        const std::string_view text(name);
        if (!isListedName(text))
            return;
        // Some file systems leave the kind out of their listings; only those items are looked at,
        // and one that has gone since is left out, as `children` leaves it out.
        if (const auto kind = kindOf(folder, name, type)) {
            composed = composed && platform::unicode::isComposed(text);
            if (result.empty())
                result.reserve(16);
            result.push_back({std::string(text), *kind});
        }
    });
    if (composed) {
        std::sort(result.begin(), result.end(),
                  [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
        return result;
    }
    // Names in another form order by their composed form, as their paths do.
    std::vector<std::pair<std::string, FolderEntry>> keyed;
    keyed.reserve(result.size());
    for (FolderEntry& entry : result)
        keyed.emplace_back(platform::unicode::composed(entry.name), std::move(entry));
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        result[i] = std::move(keyed[i].second);
    return result;
}

// Walks every folder below `top` (and `top` itself), each through one open descriptor:
// `visit(folder, name, type, below)` sees each entry a folder lists, and `below(name)` walks that entry
// as a folder too. A `visit` that answers false ends the walk once the folder's listing is read; the
// answer is whether the walk went to its end. A folder that cannot be opened is passed over.
template <typename Visit>
bool walkFolders(const std::string& top, Visit visit)
{
    std::vector<std::string> stack{top};
    FolderReader reader(-1);
    while (!stack.empty()) {
        const std::string folderPath = std::move(stack.back());
        stack.pop_back();
        Descriptor folder(openFolder(folderPath.c_str()));
        if (!folder)
            continue;
        reader.reset(folder.get());
        const auto below = [&](const char* name) {
            std::string child;
            child.reserve(folderPath.size() + 1 + std::strlen(name));
            child.append(folderPath == "/" ? "" : folderPath).append(1, '/').append(name);
            stack.push_back(std::move(child));
        };
        bool going = true;
        reader.each([&](const char* name, unsigned char type) {
            if (going)
                going = visit(folder.get(), name, type, below);
        });
        if (!going)
            return false;
    }
    return true;
}

// At most `limit` leading bytes of the regular file at `path`, relative to the open `folder`.
std::optional<Bytes> readFile(int folder, const char* path, std::int64_t limit)
{
    // Only regular files: reading a pipe or a device could wait for ever.
    Descriptor file(::openat(folder, path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file)
        return std::nullopt;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    Bytes data;
    const auto wanted = static_cast<std::size_t>(std::max<std::int64_t>(limit, 0));
    data.resize(std::min<std::size_t>(wanted, info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0));
    // Reading stops at the size the file had when opened; a file that reports no size is read to its end.
    const auto known = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : wanted;
    std::size_t filled = 0;
    while (filled < std::min(wanted, known)) {
        if (filled == data.size())
            data.resize(std::min(wanted, std::max<std::size_t>(data.size() * 2, 4096)));
        const ssize_t count = ::read(file.get(), data.data() + filled, data.size() - filled);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
    }
    data.resize(filled);
    return data;
}

// A folder kept open while it is listed and the items below it are read; one that did not open as a
// folder (missing, a file, a link, or closed to us) has what lies below it read by whole paths, as a
// link on the way leads on.
class DiskKeptFolder final : public KeptFolder {
public:
    DiskKeptFolder(const DiskFileSystem& disk, ItemPath path, int descriptor)
        : KeptFolder(std::move(path)), disk_(disk), folder_(descriptor)
    {
    }

    std::optional<std::vector<FolderEntry>> entries() const override
    {
        if (!folder_)
            return std::nullopt;
        // A listing reads on from where the last one ended.
        if (listed_ && ::lseek(folder_.get(), 0, SEEK_SET) != 0)
            return std::nullopt;
        listed_ = true;
        return sortedEntries(folder_.get());
    }

    std::unique_ptr<KeptFolder> keep(std::string_view below) const override
    {
        ItemPath path = this->path().appending(below);
        if (!folder_)
            return disk_.keep(path);
        const std::string name(below);
        const int opened = namesNothing(name) ? -1 : ::openat(folder_.get(), name.c_str(), folderFlags);
        return std::make_unique<DiskKeptFolder>(disk_, std::move(path), opened);
    }

    std::optional<Bytes> read(std::string_view below, std::int64_t limit) const override
    {
        if (!folder_)
            return disk_.read(path().appending(below), limit);
        const std::string name(below);
        if (namesNothing(name))
            return std::nullopt;
        return readFile(folder_.get(), name.c_str(), limit);
    }

private:
    static bool namesNothing(const std::string& below)
    {
        return below.empty() || below.find('\0') != std::string::npos;
    }

    const DiskFileSystem& disk_;
    Descriptor folder_;
    mutable bool listed_ = false;
};

} // namespace

std::optional<Node> DiskFileSystem::node(const ItemPath& path) const
{
    if (namesNoItem(path))
        return std::nullopt;
    return statNode(AT_FDCWD, path.string().c_str(), path);
}

std::vector<Node> DiskFileSystem::children(const ItemPath& path) const
{
    std::vector<Node> result;
    if (namesNoItem(path))
        return result;
    // Opening refuses links, files and missing paths alike, so no separate look at the node is needed.
    Descriptor folder(openFolder(path.string().c_str()));
    if (!folder)
        return result;
    const SortedNames names(folder.get());
    result.reserve(names.size());
    names.each([&](std::string_view name, unsigned char) {
        if (auto child = statNode(folder.get(), name.data(), path.appending(name)))
            result.push_back(std::move(*child));
    });
    return result;
}

std::optional<std::vector<FolderEntry>> DiskFileSystem::entries(const ItemPath& path) const
{
    if (namesNoItem(path))
        return std::nullopt;
    Descriptor folder(openFolder(path.string().c_str()));
    if (!folder)
        return std::nullopt;
    return sortedEntries(folder.get());
}

bool DiskFileSystem::canList(const ItemPath& path) const
{
    if (namesNoItem(path))
        return false;
    // Opening refuses links and everything but folders, as it does for a listing.
    Descriptor folder(openFolder(path.string().c_str()));
    return static_cast<bool>(folder);
}

bool DiskFileSystem::listsWhole(const ItemPath& path) const
{
    if (namesNoItem(path))
        return false;
    Descriptor folder(openFolder(path.string().c_str()));
    if (!folder)
        return false;
    bool whole = true;
    FolderReader(folder.get()).each([&](const char* name, unsigned char) {
        if (!whole)
            return;
        struct statx info {};
        whole = isListedName(name) &&
                ::statx(folder.get(), name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &info) == 0;
    });
    return whole;
}

bool DiskFileSystem::hasLinkAbove(const ItemPath& path) const
{
    const std::string text = path.parent().string();
    // The folders of the first two levels are followed as any path follows them; the walk below
    // them ends at the first link. Names of "." or ".." leave the answer to the looks, which take
    // the path as written.
    std::size_t secondEnd = text.find('/', 1);
    if (secondEnd != std::string::npos)
        secondEnd = text.find('/', secondEnd + 1);
    if (secondEnd == std::string::npos || namesNoItem(path))
        return false;
    const std::string below = text.substr(secondEnd + 1);
    const std::string marked = "/" + below + "/";
    if (marked.find("/./") != std::string::npos || marked.find("/../") != std::string::npos)
        return FileSystem::hasLinkAbove(path);

    open_how how{};
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const auto openWithoutLinks = [&](int from, const std::string& name) {
        return static_cast<int>(::syscall(SYS_openat2, from, name.c_str(), &how, sizeof how));
    };
    // A folder missing or a file on the way: nothing below it is a link either.
    const auto answered = [](int error) { return error == ENOENT || error == ENOTDIR; };
    // Most paths hold no link at all, the first two levels included: one walk answers.
    if (const Descriptor whole(openWithoutLinks(AT_FDCWD, text)); whole || answered(errno))
        return false;

    const Descriptor top(::open(text.substr(0, secondEnd).c_str(), O_PATH | O_CLOEXEC));
    if (!top)
        return answered(errno) ? false : FileSystem::hasLinkAbove(path);
    const Descriptor folder(openWithoutLinks(top.get(), below));
    if (folder || answered(errno))
        return false;
    return errno == ELOOP ? true : FileSystem::hasLinkAbove(path);
}

std::int64_t DiskFileSystem::size(const ItemPath& path) const
{
    struct stat info {};
    if (namesNoItem(path) || ::lstat(path.string().c_str(), &info) != 0)
        return 0;
    if (!S_ISDIR(info.st_mode))
        return static_cast<std::int64_t>(info.st_blocks) * 512;

    std::int64_t total = 0;
    walkFolders(path.string(), [&](int folder, const char* name, unsigned char type, const auto& below) {
        if (type == DT_DIR) {
            below(name);
            return true;
        }
        struct stat entry {};
        if (::fstatat(folder, name, &entry, AT_SYMLINK_NOFOLLOW) != 0)
            return true;
        if (S_ISDIR(entry.st_mode))
            below(name);
        else
            total += static_cast<std::int64_t>(entry.st_blocks) * 512;
        return true;
    });
    return total;
}

std::optional<platform::Date> DiskFileSystem::newestChange(const ItemPath& folder, platform::Date from,
                                                           int mostEntries) const
{
    platform::Date newest = from;
    if (namesNoItem(folder))
        return newest;
    int visited = 0;
    // Counted as `children` lists: the names it can name, the items it can look at.
    const bool whole = walkFolders(folder.string(), [&](int open, const char* name, unsigned char, const auto& below) {
        struct statx info {};
        if (!isListedName(name) ||
            ::statx(open, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_MTIME, &info) != 0)
            return true;
        if (++visited > mostEntries)
            return false;
        const platform::Date modified{seconds(info.stx_mtime)};
        if (modified >= newest)
            newest = modified;
        if ((info.stx_mode & S_IFMT) == S_IFDIR)
            below(name);
        return true;
    });
    if (!whole)
        return std::nullopt;
    return newest;
}

std::vector<Node> DiskFileSystem::nodes(const ItemPath& folder, const std::vector<std::string>& names) const
{
    const bool plain = std::ranges::all_of(names, [](const std::string& name) {
        return !name.empty() && name != "." && name != ".." && isPlainName(name) &&
               name.find('\0') == std::string::npos;
    });
    Descriptor open(plain && !namesNoItem(folder) ? openFolder(folder.string().c_str()) : -1);
    if (!open)
        return FileSystem::nodes(folder, names);
    std::vector<Node> result;
    result.reserve(names.size());
    for (const std::string& name : names)
        if (auto found = statNode(open.get(), name.c_str(), folder.appending(name)))
            result.push_back(std::move(*found));
    return result;
}

std::optional<Bytes> DiskFileSystem::read(const ItemPath& path, std::int64_t limit) const
{
    if (namesNoItem(path))
        return std::nullopt;
    return readFile(AT_FDCWD, path.string().c_str(), limit);
}

std::unique_ptr<KeptFolder> DiskFileSystem::keep(const ItemPath& folder) const
{
    return std::make_unique<DiskKeptFolder>(*this, folder,
                                            namesNoItem(folder) ? -1 : openFolder(folder.string().c_str()));
}

std::optional<ItemPath> DiskFileSystem::linkTarget(const ItemPath& path) const
{
    struct stat info {};
    if (namesNoItem(path) || ::lstat(path.string().c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return std::nullopt;
    std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 256) + 1, '\0');
    while (true) {
        const ssize_t length = ::readlink(path.string().c_str(), target.data(), target.size());
        if (length < 0)
            return std::nullopt;
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            break;
        }
        target.resize(target.size() * 2);
    }
    if (!target.empty() && target.front() == '/')
        return ItemPath(target);
    return path.parent().appending(target);
}

namespace {

// FUSE carries many file systems; only these subtypes reach over a network.
bool isNetworkFuse(const std::string& path)
{
    static const char* networkTypes[] = {"fuse.sshfs",     "fuse.rclone",    "fuse.s3fs",
                                         "fuse.gcsfuse",   "fuse.davfs",     "fuse.smbnetfs",
                                         "fuse.curlftpfs", "fuse.glusterfs", "fuse.cephfs"};
    std::ifstream mounts("/proc/self/mounts");
    std::string line, best, bestType;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, point, type;
        if (!(fields >> device >> point >> type))
            continue;
        // Mount points escape white space as octal.
        std::string decoded;
        for (std::size_t i = 0; i < point.size(); ++i) {
            if (point[i] == '\\' && i + 3 < point.size()) {
                decoded += static_cast<char>(std::stoi(point.substr(i + 1, 3), nullptr, 8));
                i += 3;
            } else {
                decoded += point[i];
            }
        }
        const bool covers = decoded == "/" || path == decoded || path.rfind(decoded + "/", 0) == 0;
        if (covers && decoded.size() >= best.size()) {
            best = decoded;
            bestType = type;
        }
    }
    for (const char* type : networkTypes)
        if (bestType == type)
            return true;
    return false;
}

} // namespace

bool DiskFileSystem::isNetwork(const ItemPath& path) const
{
    struct statfs info {};
    if (namesNoItem(path) || ::statfs(path.string().c_str(), &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case AFS_SUPER_MAGIC:
    case 0x00C36400UL: // Ceph
    case CODA_SUPER_MAGIC:
    case NCP_SUPER_MAGIC:
        return true;
    case FUSE_SUPER_MAGIC:
        return isNetworkFuse(path.string());
    default:
        return false;
    }
}

} // namespace uninstall
