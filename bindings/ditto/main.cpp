// uninstall-ditto: this system's stand-in for the Mac's ditto, in the two forms the update door uses.
//
//     uninstall-ditto -x -k ARCHIVE FOLDER    unpacks a zip archive into an existing folder
//     uninstall-ditto SOURCE TARGET            copies an item, links as links, to a new place
//
// Downloaded archives come from outside: no member may land outside the folder. A member with a ".."
// part, an absolute name, or a path through a symbolic link ends the unpacking with an error, and
// nothing is written outside the folder. Exit status 0 on success, 1 on any failure, 64 for a wrong
// command line.

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <filesystem>
#include <memory>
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

int copyData(archive* in, archive* out)
{
    const void* block;
    size_t size;
    la_int64_t offset;
    while (true) {
        const int status = archive_read_data_block(in, &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            return ARCHIVE_OK;
        if (status < ARCHIVE_OK)
            return status;
        if (archive_write_data_block(out, block, size, offset) < ARCHIVE_OK)
            return ARCHIVE_FATAL;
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
    // Modes and times as the archive has them, never owners; the secure flags refuse every member
    // that would land outside the folder.
    archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM |
                                                  ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                  ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS);
    archive_write_disk_set_standard_lookup(out.get());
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
        if (archive_write_header(out.get(), entry) < ARCHIVE_WARN)
            return fail(archive_error_string(out.get()) ? archive_error_string(out.get()) : "cannot write a member");
        if (archive_entry_size(entry) > 0 && copyData(in.get(), out.get()) < ARCHIVE_WARN)
            return fail(archive_error_string(in.get()) ? archive_error_string(in.get()) : "damaged member");
        if (archive_write_finish_entry(out.get()) < ARCHIVE_WARN)
            return fail(archive_error_string(out.get()) ? archive_error_string(out.get()) : "cannot finish a member");
    }
    if (archive_write_close(out.get()) != ARCHIVE_OK)
        return fail(archive_error_string(out.get()) ? archive_error_string(out.get()) : "cannot finish the folder");
    return 0;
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
    if (argc == 3 && !form.starts_with("-"))
        return copy(argv[1], argv[2]);
    std::fprintf(stderr, "usage: uninstall-ditto -x -k ARCHIVE FOLDER\n       uninstall-ditto SOURCE TARGET\n");
    return 64;
}
