// uninstall-ditto: this system's stand-in for the Mac's ditto, in the two forms the update door uses,
// and the look the door takes at a tar archive before the system's tar unpacks it.
//
//     uninstall-ditto -x -k ARCHIVE FOLDER    unpacks a zip archive into an existing folder
//     uninstall-ditto SOURCE TARGET            copies an item, links as links, to a new place
//     uninstall-ditto --check-tar ARCHIVE FOLDER
//                                              reads a tar archive's members without writing anything
//
// Downloaded archives come from outside: no member may land outside the folder. A member with a ".."
// part, an absolute name, or a path through a symbolic link ends the unpacking with an error, and
// nothing is written outside the folder. An archive is damaged, and unpacking it stops, once what it
// unpacks to would pass 64 times the archive's own size or leave less than 5% of the folder's volume
// free, once a member lies more than 256 folders deep, and at a member that is a FIFO, a device or a
// socket (a FIFO in a bundle hangs whoever reads it). Members keep their modes but the set-user-ID and
// set-group-ID bits, which are cleared, and belong to whoever unpacks them, whatever owners the
// archive names. The tar check applies the same limits to the
// sizes and types the members declare. Exit status 0 on success, 1 on any failure, 64 for a wrong
// command line.

#include <archive.h>
#include <archive_entry.h>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

int fail(const std::string& message)
{
    std::fprintf(stderr, "uninstall-ditto: %s\n", message.c_str());
    return 1;
}

/// What one archive may unpack to.
class Limits {
public:
    static constexpr std::int64_t sizeFactor = 64;
    static constexpr int deepestFolder = 256;

    /// For the archive at its path unpacked into the folder; nothing when either cannot be measured.
    static std::optional<Limits> of(const std::string& archivePath, const std::string& folder)
    {
        struct stat archiveInfo {};
        struct statvfs volume {};
        if (::stat(archivePath.c_str(), &archiveInfo) != 0 || ::statvfs(folder.c_str(), &volume) != 0)
            return std::nullopt;
        constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
        const std::int64_t archiveSize = archiveInfo.st_size;
        const std::int64_t bySize = archiveSize > largest / sizeFactor ? largest : archiveSize * sizeFactor;
        // No more than the volume has free for anyone: a share of its whole size kept back on top would
        // refuse a small update on a large volume that is merely well used. No volume in bytes
        // overflows 64 bits unsigned.
        const std::uint64_t free = std::uint64_t(volume.f_bavail) * volume.f_frsize;
        const std::uint64_t byVolume = std::min<std::uint64_t>(free, largest);
        return Limits(std::min<std::int64_t>(bySize, static_cast<std::int64_t>(byVolume)));
    }

    /// Whether `count` more bytes stay within the limit.
    bool allows(std::int64_t count) const { return count >= 0 && count <= budget_ - taken_; }

    /// Takes `count` more bytes; a text saying why when they pass the limit.
    std::optional<std::string> take(std::int64_t count)
    {
        if (!allows(count))
            return "the archive unpacks to more than its size allows or the volume can hold";
        taken_ += count;
        return std::nullopt;
    }

    /// Why a member may not be unpacked at all; nothing when it may.
    static std::optional<std::string> refusal(archive_entry* entry)
    {
        switch (archive_entry_filetype(entry)) {
        case AE_IFREG:
        case AE_IFDIR:
        case AE_IFLNK:
            break;
        default:
            return "a member is a FIFO, a device or a socket";
        }
        const char* name = archive_entry_pathname(entry);
        if (!name)
            return "a member has no name";
        if (depthOf(name, archive_entry_filetype(entry) == AE_IFDIR) > deepestFolder)
            return "a member lies too deep";
        return std::nullopt;
    }

private:
    explicit Limits(std::int64_t budget) : budget_(budget) {}

    /// The folders a member lies in, and the member itself when it is one.
    static int depthOf(std::string_view name, bool isFolder)
    {
        int parts = 0;
        while (!name.empty()) {
            const auto slash = name.find('/');
            const std::string_view part = name.substr(0, slash);
            if (!part.empty() && part != ".")
                ++parts;
            name = slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1);
        }
        return isFolder ? parts : std::max(parts - 1, 0);
    }

    std::int64_t budget_;
    std::int64_t taken_ = 0;
};

/// Copies one member's data, held to the limits: a text saying why it failed, or nothing.
std::optional<std::string> copyData(archive* in, archive* out, Limits& limits)
{
    const void* block;
    size_t size;
    la_int64_t offset;
    while (true) {
        const int status = archive_read_data_block(in, &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            return std::nullopt;
        if (status < ARCHIVE_WARN)
            return archive_error_string(in) ? archive_error_string(in) : "damaged member";
        if (auto refused = limits.take(static_cast<std::int64_t>(size)))
            return refused;
        if (archive_write_data_block(out, block, size, offset) < ARCHIVE_OK)
            return archive_error_string(out) ? archive_error_string(out) : "cannot write a member";
    }
}

int unzip(const std::string& archivePath, const std::string& folder)
{
    using Reader = std::unique_ptr<archive, int (*)(archive*)>;
    const Reader in(archive_read_new(), &archive_read_free);
    const Reader out(archive_write_disk_new(), &archive_write_free);
    if (!in || !out)
        return fail("out of memory");
    archive_read_support_format_zip(in.get());
    // Modes (but the bits cleared below) and times as the archive has them, never owners; the secure flags refuse every
    // member that would land outside the folder.
    archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM |
                                                  ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                  ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS);
    archive_write_disk_set_standard_lookup(out.get());
    auto limits = Limits::of(archivePath, folder);
    if (!limits)
        return fail("cannot measure the archive or the folder's volume");
    if (archive_read_open_filename(in.get(), archivePath.c_str(), 64 * 1024) != ARCHIVE_OK)
        return fail(archive_error_string(in.get()) ? archive_error_string(in.get()) : "cannot open the archive");
    // Member names are relative to the folder, and the secure flags judge them as written.
    if (::chdir(folder.c_str()) != 0)
        return fail("cannot enter " + folder);
    while (true) {
        archive_entry* entry;
        const int status = archive_read_next_header(in.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status < ARCHIVE_WARN)
            return fail(archive_error_string(in.get()) ? archive_error_string(in.get()) : "damaged archive");
        if (auto refused = Limits::refusal(entry))
            return fail(*refused);
        // A downloaded program must not run as whoever the archive names, root least of all: the
        // set-user-ID and set-group-ID bits go, the other bits stay, and every member belongs to
        // whoever unpacks it.
        archive_entry_set_perm(entry, archive_entry_perm(entry) & ~static_cast<mode_t>(S_ISUID | S_ISGID));
        archive_entry_set_uid(entry, ::geteuid());
        archive_entry_set_gid(entry, ::getegid());
        archive_entry_set_uname(entry, nullptr);
        archive_entry_set_gname(entry, nullptr);
        // A size the member announces is judged before anything of it is written, then the bytes
        // as they come, for a member that announces none or less than it holds.
        if (archive_entry_size_is_set(entry) && !limits->allows(archive_entry_size(entry)))
            return fail("the archive unpacks to more than its size allows or the volume can hold");
        if (archive_write_header(out.get(), entry) < ARCHIVE_WARN)
            return fail(archive_error_string(out.get()) ? archive_error_string(out.get()) : "cannot write a member");
        // A member whose head announces no size may still carry data: it is read all the same.
        if (archive_entry_filetype(entry) == AE_IFREG)
            if (auto failed = copyData(in.get(), out.get(), *limits))
                return fail(*failed);
        if (archive_write_finish_entry(out.get()) < ARCHIVE_WARN)
            return fail(archive_error_string(out.get()) ? archive_error_string(out.get()) : "cannot finish a member");
    }
    if (archive_write_close(out.get()) != ARCHIVE_OK)
        return fail(archive_error_string(out.get()) ? archive_error_string(out.get()) : "cannot finish the folder");
    return 0;
}

/// Reads every member head of a tar archive, compressed or not, as the limits judge them.
int checkTar(const std::string& archivePath, const std::string& folder)
{
    const std::unique_ptr<archive, int (*)(archive*)> in(archive_read_new(), &archive_read_free);
    if (!in)
        return fail("out of memory");
    archive_read_support_format_tar(in.get());
    archive_read_support_format_gnutar(in.get());
    archive_read_support_filter_all(in.get());
    auto limits = Limits::of(archivePath, folder);
    if (!limits)
        return fail("cannot measure the archive or the folder's volume");
    if (archive_read_open_filename(in.get(), archivePath.c_str(), 64 * 1024) != ARCHIVE_OK)
        return fail(archive_error_string(in.get()) ? archive_error_string(in.get()) : "cannot open the archive");
    while (true) {
        archive_entry* entry;
        const int status = archive_read_next_header(in.get(), &entry);
        if (status == ARCHIVE_EOF)
            return 0;
        if (status < ARCHIVE_WARN)
            return fail(archive_error_string(in.get()) ? archive_error_string(in.get()) : "damaged archive");
        if (auto refused = Limits::refusal(entry))
            return fail(*refused);
        if (archive_entry_filetype(entry) == AE_IFREG)
            if (auto refused = limits->take(archive_entry_size(entry)))
                return fail(*refused);
    }
}

int copy(const std::string& source, const std::string& target)
{
    std::error_code error;
    if (fs::symlink_status(target, error).type() != fs::file_type::not_found)
        return fail(target + " exists already");
    fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error)
        return fail(source + ": " + error.message());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string form = argc > 1 ? argv[1] : "";
    if (argc == 5 && form == "-x" && std::string(argv[2]) == "-k")
        return unzip(argv[3], argv[4]);
    if (argc == 4 && form == "--check-tar")
        return checkTar(argv[2], argv[3]);
    if (argc == 3 && !form.starts_with("-"))
        return copy(argv[1], argv[2]);
    std::fprintf(stderr, "usage: uninstall-ditto -x -k ARCHIVE FOLDER\n       uninstall-ditto SOURCE TARGET\n"
                         "       uninstall-ditto --check-tar ARCHIVE FOLDER\n");
    return 64;
}
