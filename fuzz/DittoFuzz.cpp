// Zip archives from outside, unpacked by `uninstall-ditto -x -k` as an update is: whatever the archive
// holds, nothing lands outside the folder it is unpacked into, nothing outside is changed, and the
// program ends with 0 or 1. The program's own code runs inside this one, called as the update door
// calls it: starting a process per input would allow a few dozen inputs a second.
//
// An input that starts with "PK" is the archive itself. Any other input is split into members at the
// separator, each "<kind><name>\n<content>", written as a zip archive: kind "d" a folder, "l" a
// symbolic link to the content, "h" a hard link to the content, "x" an executable file, anything else
// a plain file. "@OUT@" in a name or target stands for the absolute path of the work folder around the
// unpacking folder, so that absolute names aim at a place that is watched.

#include "fuzz/FuzzInput.h"

#define main uninstallDitto
#include "bindings/ditto/main.cpp"
#undef main

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view sentinelText = "left alone";

struct DittoPlaces {
    /// Holds the work folder and the sentinel; nothing else may appear in it.
    fs::path root;
    fs::path work;
    fs::path archive;
    fs::path out;
    fs::path sentinel;
};

const DittoPlaces& dittoPlaces()
{
    static const DittoPlaces places = [] {
        DittoPlaces p;
        char pattern[] = "/tmp/ditto-fuzz-XXXXXX";
        fuzz::check(::mkdtemp(pattern) != nullptr, "a temporary folder can be made");
        p.root = pattern;
        p.work = p.root / "work";
        p.archive = p.work / "update.zip";
        p.out = p.work / "out";
        p.sentinel = p.root / "sentinel";
        std::ofstream(p.sentinel, std::ios::binary) << sentinelText;
        fs::permissions(p.sentinel, fs::perms(0644));
        return p;
    }();
    return places;
}

/// Removes a tree whatever modes the archive gave its folders.
void removeTree(const fs::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return;
    if (S_ISDIR(info.st_mode)) {
        ::chmod(path.c_str(), 0700);
        std::error_code error;
        std::vector<fs::path> children;
        for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
            children.push_back(it->path());
        for (const auto& child : children)
            removeTree(child);
        ::rmdir(path.c_str());
    } else {
        ::unlink(path.c_str());
    }
}

std::string replacedOut(std::string_view text, const fs::path& work)
{
    std::string result(text);
    for (std::size_t at = 0; (at = result.find("@OUT@", at)) != std::string::npos;) {
        result.replace(at, 5, work.string());
        at += work.string().size();
    }
    return result;
}

/// The members as a zip archive.
std::string zipOf(const std::vector<std::string_view>& members, const fs::path& work)
{
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_zip_set_compression_store(writer);
    // The names, contents and headers of the members, with room to spare.
    std::size_t room = 4096;
    for (const std::string_view member : members)
        room += 256 + 2 * member.size() + 4 * work.string().size();
    std::string bytes(room, '\0');
    std::size_t used = 0;
    archive_write_open_memory(writer, bytes.data(), bytes.size(), &used);
    for (const std::string_view member : members) {
        if (member.empty())
            continue;
        const char kind = member[0];
        const std::size_t lineEnd = std::min(member.find('\n'), member.size());
        const std::string name = replacedOut(member.substr(1, lineEnd - 1), work);
        const std::string content = replacedOut(member.substr(std::min(lineEnd + 1, member.size())), work);
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        switch (kind) {
        case 'd':
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
            break;
        case 'l':
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_perm(entry, 0755);
            archive_entry_set_symlink(entry, content.c_str());
            break;
        case 'h':
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            archive_entry_set_hardlink(entry, content.c_str());
            break;
        default:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, kind == 'x' ? 0755 : 0644);
            archive_entry_set_size(entry, static_cast<la_int64_t>(content.size()));
            break;
        }
        if (archive_write_header(writer, entry) == ARCHIVE_OK && kind != 'd' && kind != 'l' && kind != 'h')
            archive_write_data(writer, content.data(), content.size());
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    bytes.resize(used);
    return bytes;
}

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.insert(it->path().filename().string());
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const DittoPlaces& places = dittoPlaces();
    removeTree(places.work);
    fs::create_directories(places.out);

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string archive =
        input.starts_with("PK") ? std::string(input) : zipOf(fuzz::parts(data, size), places.work);
    std::ofstream(places.archive, std::ios::binary).write(archive.data(), static_cast<std::streamsize>(archive.size()));

    // The program enters the folder it unpacks into; this one goes back where it was.
    const int here = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string command[] = {"uninstall-ditto", "-x", "-k", places.archive.string(), places.out.string()};
    char* arguments[] = {command[0].data(), command[1].data(), command[2].data(),
                         command[3].data(), command[4].data(), nullptr};
    const int status = uninstallDitto(5, arguments);
    fuzz::check(::fchdir(here) == 0, "the fuzzer goes back to its folder");
    ::close(here);
    fuzz::check(status == 0 || status == 1, "the unpacker ends with 0 or 1");

    fuzz::check(namesIn(places.root) == std::set<std::string>{"sentinel", "work"},
                "nothing lands beside the work folder");
    fuzz::check(namesIn(places.work) == std::set<std::string>{"out", "update.zip"},
                "nothing lands beside the unpacking folder");
    struct stat info {};
    fuzz::check(::lstat(places.sentinel.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
                    (info.st_mode & 07777) == 0644,
                "a file outside keeps its kind, links and mode");
    std::ifstream sentinel(places.sentinel, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(sentinel)), std::istreambuf_iterator<char>());
    fuzz::check(content == sentinelText, "a file outside keeps its content");
    struct stat archiveInfo {};
    fuzz::check(::lstat(places.archive.c_str(), &archiveInfo) == 0 && S_ISREG(archiveInfo.st_mode) &&
                    archiveInfo.st_nlink == 1 && archiveInfo.st_size == static_cast<off_t>(archive.size()),
                "the archive itself is left alone");
    return 0;
}
