/*
 * Makes the program the desktop's handler for its URL scheme, and undoes that. Registering writes
 * a launcher script and a desktop entry that names it into the user's data folder, then sets the
 * entry as the scheme's default in mimeapps.list in the config folder. Unregistering takes the
 * same three things away, finding them again from the bundle id alone. The texts come from the
 * `views` functions; the code here decides what is written, in which order, and what is logged.
 */
#include "Uninstall/app/SchemeHandler.h"

#include "Uninstall/app/FileManagerItems.h"
#include "Uninstall/views/Intents/DesktopEntry.h"
#include "Uninstall/views/Intents/FileManagerItems.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/system/ProcessInfo.h"

namespace uninstall::app {

namespace {

namespace fs = std::filesystem;

// The entry made the scheme's default in the user's list, where the desktop's own tool and GLib read
// it, in front of the default the user had, which the list gives back when the entry goes.
bool setDefault(const platform::Logger& log, const fs::path& list, const std::string& fileName)
{
    const auto target = writtenThrough(list);
    if (!target) {
        log.error("The default handler is not set: " + list.string() + ", a link that leads nowhere in the end");
        return false;
    }
    const auto current = textOf(*target);
    std::error_code error;
    // No text means either no list yet, which is fine, or one that cannot be read. Writing over
    // the latter would lose the user's other defaults, so the two are told apart here.
    if (!current && fs::exists(fs::symlink_status(*target, error))) {
        log.error("The default handler is not set: " + list.string() + " cannot be read; it is left as it is");
        return false;
    }
    // No text back means there is nothing to write, which counts as success.
    const auto text = views::mimeAppsWithDefault(current, views::schemeHandlerType, fileName);
    if (!text)
        return true;
    if (auto done = writeMakingFolders(*target, *text); !done) {
        log.error("The default handler is not set: " + list.string() + ": " + done.error().description);
        return false;
    }
    return true;
}

} // namespace

bool registerSchemeHandler(const std::string& bundleId, const std::string& name,
                           const std::optional<std::string>& macFolder)
{
    const platform::Logger log(bundleId, "desktop");
    const std::string fileName = views::desktopEntryName(bundleId);
    const auto folders = userFolders();
    const fs::path file = folders.data / "applications" / fileName;
    const fs::path launcher = views::launcherFile(folders.data, bundleId);
    const auto entry = views::desktopEntry(name, launcher);
    if (!entry) {
        log.error("The desktop entry is not written: the path of its launcher, " + launcher.string() +
                  ", holds a control character or bytes that are not UTF-8, which no desktop entry can carry");
        return false;
    }
    if (!views::isPlainPath(launcher.string()))
        log.notice("The desktop's generic opener cannot start " + launcher.string() +
                   ", whose path it would split at a blank: the desktop's own opener is needed for its URLs");
    const std::string script = views::launcherScript(platform::process::executablePath(), macFolder);
    // With both files as they should be, the start ends here and mimeapps.list is not touched. A
    // moved program or another `macFolder` changes the script, so everything below runs again.
    if (textOf(file) == *entry && textOf(launcher) == script)
        return true;
    // The launcher goes first, so that a failure here leaves no new entry pointing at a script
    // that was not written.
    if (auto done = writeMakingFolders(launcher, script); !done) {
        log.error("The desktop entry's launcher is not written: " + launcher.string() + ": " +
                  done.error().description);
        return false;
    }
    std::error_code ignored;
    // Mode 0755: the desktop runs the script as a program, so it needs the execute bits.
    fs::permissions(launcher,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    ignored);
    if (auto done = writeMakingFolders(file, *entry); !done) {
        log.error("The desktop entry is not written: " + file.string() + ": " + done.error().description);
        return false;
    }
    return setDefault(log, folders.config / "mimeapps.list", fileName);
}

platform::Result<void> unregisterSchemeHandler(const std::string& bundleId)
{
    const auto folders = userFolders();
    const std::string fileName = views::desktopEntryName(bundleId);
    const fs::path launcher = views::launcherFile(folders.data, bundleId);
    std::optional<platform::FileError> first;
    const auto remove = [&](const fs::path& item) {
        std::error_code error;
        // For a file that is not there, `fs::remove` gives false with no error, so removing twice
        // is no failure. Only the first error is kept, and the later steps still run.
        if (!fs::remove(item, error) && error && !first)
            first = platform::FileError::writeUnknown(item.string() + ": " + error.message());
    };
    remove(folders.data / "applications" / fileName);
    remove(launcher);
    // The launcher's folder is ours alone; another file in it keeps it.
    std::error_code ignored;
    fs::remove(launcher.parent_path(), ignored);
    // Where the default was set, as the desktop's own tool sets it.
    const fs::path list = folders.config / "mimeapps.list";
    // A looping link, an unreadable list or one with nothing to take out ends the chain quietly.
    // The write goes to the link's target, so that a linked list stays a link.
    if (const auto target = writtenThrough(list))
        if (const auto current = textOf(*target))
            if (const auto without = views::mimeAppsWithout(*current, views::schemeHandlerType, fileName))
                if (auto done = platform::files::writeAtomically(target->string(), platform::bytesOf(*without));
                    !done && !first)
                    first = done.error();
    if (first)
        return *first;
    return {};
}

} // namespace uninstall::app
