/*
 * Writes a zip, pax tar or gzipped tar to disk from a list of member descriptions, using
 * libarchive. The short factory functions each fill a `Member`, and `write` turns the list, in its
 * order, into one header per member, with content only after a regular file that has some. Names
 * and link targets go to libarchive without a check here, so a test can describe a hostile layout
 * as easily as a plain one. A failure to open the archive or to write a header is thrown with
 * libarchive's own message.
 */
#pragma once

// Archives written for the tests of unpacking, members exactly as given: names with ".." parts,
// absolute names and links that point anywhere included.

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace archives {

struct Member {
    enum class Type { file, folder, symlink, hardlink, fifo, device };
    // Name, type and data come first and the rest have defaults, so the factories can fill a
    // member with two or three values in braces.
    std::string name;
    Type type = Type::file;
    /// A file's content, or a link's target.
    std::string data{};
    /// The permission bits, and the owner's and group's numbers, when not those of the type's default.
    std::optional<int> perm{};
    std::optional<int> uid{};
    std::optional<int> gid{};
};

inline Member file(std::string name, std::string content = "x")
{
    return {std::move(name), Member::Type::file, std::move(content)};
}
inline Member folder(std::string name) { return {std::move(name), Member::Type::folder}; }
inline Member symlink(std::string name, std::string target)
{
    return {std::move(name), Member::Type::symlink, std::move(target)};
}
inline Member hardlink(std::string name, std::string target)
{
    return {std::move(name), Member::Type::hardlink, std::move(target)};
}

inline Member fifo(std::string name) { return {std::move(name), Member::Type::fifo}; }
/// A character device (the null device's numbers).
inline Member device(std::string name) { return {std::move(name), Member::Type::device}; }

enum class Format { zip, tar, tarGz };

// Throws partway when a header is refused, and what was written to the path until then is not
// removed here.
inline void write(const std::filesystem::path& path, Format format, const std::vector<Member>& members)
{
    // The deleter also closes an archive that is still open, so a throw below releases it too.
    const std::unique_ptr<archive, int (*)(archive*)> out(archive_write_new(), &archive_write_free);
    // Restricted pax adds extended headers only where the plain ustar fields cannot hold a value,
    // such as a very long name.
    if (format == Format::zip)
        archive_write_set_format_zip(out.get());
    else
        archive_write_set_format_pax_restricted(out.get());
    // The filter has to be chosen before the archive is opened; it compresses the tar stream as a
    // whole.
    if (format == Format::tarGz)
        archive_write_add_filter_gzip(out.get());
    if (archive_write_open_filename(out.get(), path.c_str()) != ARCHIVE_OK)
        throw std::runtime_error(archive_error_string(out.get()));
    for (const auto& member : members) {
        const std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(), &archive_entry_free);
        archive_entry_set_pathname(entry.get(), member.name.c_str());
        // A fixed time rather than the clock's keeps the member's header independent of when the
        // test runs.
        archive_entry_set_mtime(entry.get(), 1'700'000'000, 0);
        switch (member.type) {
        case Member::Type::file:
            archive_entry_set_filetype(entry.get(), AE_IFREG);
            archive_entry_set_perm(entry.get(), 0644);
            // The size must be known before the header is written: tar stores it there, and
            // libarchive takes no more content than it announces.
            archive_entry_set_size(entry.get(), la_int64_t(member.data.size()));
            break;
        case Member::Type::folder:
            archive_entry_set_filetype(entry.get(), AE_IFDIR);
            archive_entry_set_perm(entry.get(), 0755);
            break;
        case Member::Type::symlink:
            archive_entry_set_filetype(entry.get(), AE_IFLNK);
            archive_entry_set_perm(entry.get(), 0755);
            archive_entry_set_symlink(entry.get(), member.data.c_str());
            break;
        case Member::Type::fifo:
            archive_entry_set_filetype(entry.get(), AE_IFIFO);
            archive_entry_set_perm(entry.get(), 0644);
            break;
        case Member::Type::device:
            archive_entry_set_filetype(entry.get(), AE_IFCHR);
            archive_entry_set_perm(entry.get(), 0666);
            archive_entry_set_rdevmajor(entry.get(), 1);
            archive_entry_set_rdevminor(entry.get(), 3);
            break;
        // A hard link is a regular-file entry that names its target; it gets no size, as it
        // carries no content of its own.
        case Member::Type::hardlink:
            archive_entry_set_filetype(entry.get(), AE_IFREG);
            archive_entry_set_perm(entry.get(), 0644);
            archive_entry_set_hardlink(entry.get(), member.data.c_str());
            break;
        }
        // These come after the switch so that they replace the type's default: a file with `perm`
        // 0600 ends with 0600, not 0644.
        if (member.perm)
            archive_entry_set_perm(entry.get(), static_cast<mode_t>(*member.perm));
        if (member.uid)
            archive_entry_set_uid(entry.get(), *member.uid);
        if (member.gid)
            archive_entry_set_gid(entry.get(), *member.gid);
        // Anything but a full success stops the writing, libarchive's warnings included.
        if (archive_write_header(out.get(), entry.get()) != ARCHIVE_OK)
            throw std::runtime_error(archive_error_string(out.get()));
        // The type is tested because a link keeps its target in `data`, which must not be written
        // as content.
        if (member.type == Member::Type::file && !member.data.empty())
            archive_write_data(out.get(), member.data.data(), member.data.size());
    }
    // Closing writes what ends the archive, such as a zip's central directory.
    archive_write_close(out.get());
}

} // namespace archives
