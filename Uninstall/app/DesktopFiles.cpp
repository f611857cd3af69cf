/*
 * Puts the program's desktop files in the user's folders and takes them away again. Writing
 * compares the folders before and after and adds what appeared to a note on disk; removal reads
 * that note back to learn which folders and which "mimeapps.list" may go. The note is the one
 * state the two halves share, so it must outlast the run that wrote it, and each write merges into
 * it rather than replacing it.
 */
#include "Uninstall/app/DesktopFiles.h"

#include "Uninstall/app/FileManagerItems.h"
#include "Uninstall/app/SchemeHandler.h"
#include "Uninstall/views/Intents/DesktopEntry.h"
#include "Uninstall/views/Intents/FileManagerItems.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace uninstall::app {

namespace {

namespace fs = std::filesystem;

bool there(const fs::path& path)
{
    // The link itself is looked at, not its target, so a link that leads nowhere still counts as
    // there. A path that can't be examined counts as missing.
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Each of the folders, and the folders above it, that is missing now.
std::set<fs::path> missing(const std::vector<fs::path>& folders)
{
    std::set<fs::path> found;
    // Climbs from each folder to the first one that exists: with only "/h/.local" there,
    // "/h/.local/share/applications" yields itself and "/h/.local/share". The comparison with the
    // parent ends the climb at the root.
    for (fs::path at : folders)
        for (; !at.empty() && at != at.parent_path() && !there(at); at = at.parent_path())
            found.insert(at);
    return found;
}

// The note holds each path followed by a NUL, which no path holds.
std::vector<fs::path> readNote(const fs::path& note)
{
    std::vector<fs::path> paths;
    const auto text = textOf(note);
    if (!text)
        return paths;
    std::string_view rest(*text);
    while (!rest.empty()) {
        // A last piece without its NUL is dropped, as it may be a path cut short.
        const auto end = rest.find('\0');
        if (end == std::string_view::npos)
            break;
        if (end > 0)
            paths.emplace_back(std::string(rest.substr(0, end)));
        rest.remove_prefix(end + 1);
    }
    return paths;
}

void addToNote(const std::string& bundleId, const std::set<fs::path>& made)
{
    if (made.empty())
        return;
    const fs::path note = madeNote(bundleId);
    const auto noted = readNote(note);
    // The union keeps what earlier starts noted, though those folders exist by now and no longer
    // show up as newly made; the set drops repeats.
    std::set<fs::path> all(noted.begin(), noted.end());
    all.insert(made.begin(), made.end());
    std::string text;
    for (const fs::path& path : all)
        text.append(path.string()).push_back('\0');
    (void)writeMakingFolders(note, text);
}

// A "mimeapps.list" that names no program: nothing but its groups' headers, comments and blank lines.
bool namesNoProgram(std::string_view text)
{
    while (!text.empty()) {
        const auto end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline, and then `end + 1` would lie past the text; the
        // minimum keeps the cut within it.
        text.remove_prefix(std::min(end + 1, text.size()));
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        // Any other line, such as "a/b=c.desktop", counts as naming a program, so an unfamiliar
        // line keeps the file.
        if (!line.empty() && line.front() != '#' && line.front() != '[')
            return false;
    }
    return true;
}

// The folders each of the program's desktop files lies in.
std::vector<fs::path> desktopFolders(const std::string& bundleId)
{
    const auto folders = userFolders();
    std::vector<fs::path> found = {folders.data / "applications",
                                   views::launcherFile(folders.data, bundleId).parent_path(), folders.config};
    // Just the items' places are wanted here, so the program stays empty.
    const views::LensItem lens{.program = {}, .roots = std::nullopt, .title = "item", .id = bundleId + ".findersync"};
    for (const auto manager : views::fileManagers)
        found.push_back(views::itemFile(manager, lens, folders).parent_path());
    return found;
}

} // namespace

fs::path madeNote(const std::string& bundleId)
{
    return views::launcherFile(userFolders().data, bundleId).parent_path() / "made";
}

void notingMadeFolders(const std::string& bundleId, const std::vector<fs::path>& folders,
                       const std::function<void()>& write)
{
    // Must be taken before `write` runs, or nothing would look newly made.
    const std::set<fs::path> before = missing(folders);
    write();
    std::set<fs::path> made;
    for (const fs::path& folder : before) {
        std::error_code error;
        // A link to a folder doesn't count as made, and neither does a folder that `write` had no
        // need of.
        if (fs::is_directory(fs::symlink_status(folder, error)))
            made.insert(folder);
    }
    addToNote(bundleId, made);
}

void writeDesktopFiles(const std::string& bundleId, const std::string& name,
                       const std::optional<std::string>& macFolder)
{
    // A list missing now is made for the default handler alone: the program's own, once it is there.
    const fs::path list = userFolders().config / "mimeapps.list";
    // Asked before anything is written, since the registration below may make the list.
    const bool listMissing = !there(list);
    notingMadeFolders(bundleId, desktopFolders(bundleId), [&] {
        (void)registerSchemeHandler(bundleId, name, macFolder);
        (void)installFileManagerItems(bundleId, macFolder);
    });
    if (listMissing)
        addToNote(bundleId, {list});
}

platform::Result<void> removeDesktopFiles(const std::string& bundleId)
{
    std::optional<platform::FileError> first;
    const fs::path note = madeNote(bundleId);
    // Read before the note is removed, since the paths are needed below. The note has to go early
    // because it lies in one of the folders that can be removed only when empty.
    std::vector<fs::path> made = readNote(note);
    std::error_code error;
    // A file already gone gives false without an error, and that is no failure.
    if (!fs::remove(note, error) && error)
        first = platform::FileError::writeUnknown(note.string() + ": " + error.message());
    // Each step runs whatever the earlier ones gave; `first` keeps the earliest error alone.
    if (auto done = unregisterSchemeHandler(bundleId); !done && !first)
        first = done.error();
    if (auto done = removeFileManagerItems(bundleId); !done && !first)
        first = done.error();
    for (const fs::path& path : made) {
        if (path.filename() != "mimeapps.list" || !fs::is_regular_file(fs::symlink_status(path, error)))
            continue;
        // Looked at after the handler is unregistered, so that the program's own entry doesn't
        // keep the list. A list that can't be read stays.
        if (const auto text = textOf(path); text && namesNoProgram(*text))
            if (!fs::remove(path, error) && error && !first)
                first = platform::FileError::writeUnknown(path.string() + ": " + error.message());
    }
    // Deepest first, so that a folder made inside another one empties it; one that holds anything stays.
    std::ranges::sort(made, [](const fs::path& a, const fs::path& b) {
        // Counts path parts: "/a/b/c" has four with the root and comes before "/a/b" with three.
        return std::distance(a.begin(), a.end()) > std::distance(b.begin(), b.end());
    });
    // Noted files fall through here, as they are no folders. A folder that can't be removed just
    // stays and isn't reported.
    for (const fs::path& folder : made)
        if (fs::is_directory(fs::symlink_status(folder, error)) && fs::is_empty(folder, error))
            fs::remove(folder, error);
    if (first)
        return *first;
    return {};
}

} // namespace uninstall::app
