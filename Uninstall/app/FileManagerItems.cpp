/*
 * Writes and removes the menu item that starts Folderlens in the file managers, and holds the
 * small file helpers this needs. Both directions work out each manager's file, follow links to the
 * file really meant, read its text and decide from that whether to touch it. Trouble with one
 * manager doesn't stop the others: installing logs it and goes on, while removal keeps the first
 * failed change to return at the end. Thunar is handled apart, since its file can hold other
 * actions beside ours.
 */
#include "Uninstall/app/FileManagerItems.h"

#include "Uninstall/views/Intents/FileManagerItems.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/resources/ResourceBundle.h"
#include "platform/resources/StringTable.h"
#include "platform/system/DetachedStart.h"
#include "platform/system/ProcessInfo.h"

namespace uninstall::app {

namespace {

namespace fs = std::filesystem;

// The title Folderlens's menu rule gives, from its own string table, so that the item reads the same
// in every manager as in Finder.
std::string lensTitle(const fs::path& appexContents)
{
    // Stands in when the string bundle can't be opened, so the item has a title in any case.
    constexpr const char* english = "Review Its Files in Uninstall";
    const auto bundle =
        platform::ResourceBundle::open((appexContents / "Resources/Folderlens_Folderlens.bundle").string());
    if (!bundle)
        return english;
    return platform::StringTable::load(*bundle, platform::preferredLanguages()).text("finder.command", english);
}

// What every item runs: the Folderlens of this program's bundle.
views::LensItem lensOfThisProgram(const std::string& bundleId, const std::optional<std::string>& macFolder)
{
    // Folderlens lies in the bundle as on the Mac: Contents/PlugIns/Folderlens.appex/Contents/MacOS.
    const fs::path contents = fs::path(platform::process::executablePath()).parent_path().parent_path();
    // Two steps up from the program: "/opt/U.app/Contents/MacOS/U" gives "/opt/U.app/Contents",
    // and Folderlens is then sought under its "PlugIns" folder.
    const fs::path appexContents = contents / "PlugIns/Folderlens.appex/Contents";
    return {.program = appexContents / "MacOS/Folderlens",
            .roots = macFolder,
            .title = lensTitle(appexContents),
            .id = bundleId + ".findersync"};
}

} // namespace

views::UserFolders userFolders()
{
    return views::UserFolders::of(platform::process::environment("XDG_DATA_HOME"),
                                  platform::process::environment("XDG_CONFIG_HOME"), platform::process::homeFolder());
}

std::optional<std::string> textOf(const fs::path& file)
{
    // A missing file and one that can't be read look the same to callers: no text.
    const auto bytes = platform::files::read(file.string());
    if (!bytes)
        return std::nullopt;
    return std::string(bytes.value().begin(), bytes.value().end());
}

platform::Result<void> writeMakingFolders(const fs::path& file, const std::string& text)
{
    // If the folders can't be made, their error is returned and no write is tried.
    if (auto made = platform::files::createFolders(file.parent_path().string()); !made)
        return made.error();
    return platform::files::writeAtomically(file.string(), platform::bytesOf(text));
}

// Follows `file` through its links to the path a write should go to, so that the link itself
// survives the write. A path that doesn't exist is no link and is returned as it is, which lets a
// new file be made there.
std::optional<fs::path> writtenThrough(const fs::path& file)
{
    fs::path at = file;
    // Forty links are followed at most, so two links that point at each other end with nothing
    // instead of looping for ever.
    for (int links = 0; links <= 40; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(at, error)))
            return at;
        const fs::path target = fs::read_symlink(at, error);
        if (error)
            return std::nullopt;
        // A relative target counts from the link's own folder: "/h/c/x" leading to "../d/x"
        // becomes "/h/c/../d/x".
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return std::nullopt;
}

// Returns the files written in this run. A manager that is skipped or fails is absent from the
// list, and the reasons that are logged appear in the log alone.
std::vector<fs::path> installFileManagerItems(const std::string& bundleId, const std::optional<std::string>& macFolder)
{
    const platform::Logger log(bundleId, "desktop");
    const views::LensItem lens = lensOfThisProgram(bundleId, macFolder);
    const auto folders = userFolders();
    const std::string searchPath = platform::process::environment("PATH").value_or("");
    std::vector<fs::path> written;
    for (const auto manager : views::fileManagers) {
        // A manager whose program isn't on the search path gets no item, and no folder is made for
        // it.
        if (!platform::process::findExecutable(std::string(views::managerProgram(manager)), searchPath))
            continue;
        const fs::path file = views::itemFile(manager, lens, folders);
        if (!views::itemCarries(manager, lens)) {
            log.error("Not written: " + file.string() + ", which cannot carry the path of Folderlens or of the Mac " +
                      "(a control character, or bytes that are not UTF-8); the file is left as it is");
            continue;
        }
        const auto target = writtenThrough(file);
        if (!target) {
            log.error("Not written: " + file.string() + ", a link that leads nowhere in the end");
            continue;
        }
        // Nothing here when the file is new; otherwise the present text goes into the new one's
        // making, which matters for a file shared with other actions.
        const auto current = textOf(*target);
        // Checked before the text is built, since writing over a file with a fault could lose the
        // user's other actions.
        if (manager == views::FileManager::thunar && current)
            if (const auto fault = views::thunarFileFault(*current, lens.id)) {
                log.error("Not written: " + file.string() + ", which " + *fault + "; the file is left as it is");
                continue;
            }
        const auto text = views::itemText(manager, lens, current);
        if (!text)
            continue;
        if (auto done = writeMakingFolders(*target, *text); !done) {
            log.error("Not written: " + file.string() + ": " + done.error().description);
            continue;
        }
        if (views::itemIsExecutable(manager)) {
            std::error_code ignored;
            // Done after the write, when the file is sure to be there. The bits are added to those
            // it has, and a failure is ignored: the item still counts as written.
            fs::permissions(*target, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                            fs::perm_options::add, ignored);
        }
        // The manager's own path is listed, even where the text went through a link to another
        // file.
        written.push_back(file);
    }
    return written;
}

platform::Result<void> removeFileManagerItems(const std::string& bundleId)
{
    const platform::Logger log(bundleId, "desktop");
    // Removal isn't told the Mac folder, so this item may differ from the one written in its
    // `roots`; Thunar's action is found by the identifier, which is the same in both.
    const views::LensItem lens = lensOfThisProgram(bundleId, std::nullopt);
    const auto folders = userFolders();
    std::optional<platform::FileError> first;
    const auto failed = [&](const fs::path& file, std::string why) {
        if (!first)
            first = platform::FileError::writeUnknown(file.string() + ": " + why);
    };
    // Every manager is visited, on the search path or not, so an item outlives neither its
    // manager's removal nor a changed path.
    for (const auto manager : views::fileManagers) {
        const fs::path file = views::itemFile(manager, lens, folders);
        const auto target = writtenThrough(file);
        if (!target)
            continue;
        const auto current = textOf(*target);
        // No text means there is nothing of ours to recognise, so the file is passed over without
        // a failure.
        if (!current)
            continue;
        if (manager == views::FileManager::thunar) {
            // A fault is logged but doesn't become the returned error; the action then stays in
            // the file.
            if (const auto fault = views::thunarFileFault(*current, lens.id)) {
                log.error("Not changed: " + file.string() + ", which " + *fault + "; the file is left as it is");
                continue;
            }
            const auto without = views::thunarActionsWithout(*current, lens.id);
            // Nothing to write back, so the file keeps its present bytes.
            if (!without)
                continue;
            // The file made for our action alone goes with it, unless it is a link: what the link leads
            // to is kept elsewhere, by the user.
            std::error_code error;
            // The two paths are equal just when `file` is no link. A linked file left empty is
            // written back below without our action instead of being removed.
            if (views::isOurEmptyThunarFile(*without) && *target == file) {
                if (!fs::remove(file, error) && error)
                    failed(file, error.message());
                continue;
            }
            if (auto done = platform::files::writeAtomically(target->string(), platform::bytesOf(*without)); !done)
                failed(file, done.error().description);
            continue;
        }
        // The text has to be recognised as our item first, so a user's file of the same name
        // stays.
        if (!views::isOurItemFile(manager, lens, *current))
            continue;
        // The link goes, where there is one: what it leads to may be kept elsewhere for other machines.
        std::error_code error;
        // The text was read through the link, but the removal takes `file` itself. One that
        // vanished meanwhile gives no error and is no failure.
        if (!fs::remove(file, error) && error)
            failed(file, error.message());
    }
    if (first)
        return *first;
    return {};
}

} // namespace uninstall::app
