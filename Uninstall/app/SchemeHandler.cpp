#include "Uninstall/app/SchemeHandler.h"

#include "Uninstall/app/FileManagerItems.h"
#include "Uninstall/views/Intents/DesktopEntry.h"
#include "Uninstall/views/Intents/FileManagerItems.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/system/ProcessInfo.h"

#include <QProcess>
#include <QStandardPaths>

namespace uninstall::app {

namespace {

namespace fs = std::filesystem;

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
    if (textOf(file) == *entry && textOf(launcher) == script)
        return true;
    if (auto done = writeMakingFolders(launcher, script); !done) {
        log.error("The desktop entry's launcher is not written: " + launcher.string() + ": " +
                  done.error().description);
        return false;
    }
    std::error_code ignored;
    fs::permissions(launcher,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    ignored);
    if (auto done = writeMakingFolders(file, *entry); !done) {
        log.error("The desktop entry is not written: " + file.string() + ": " + done.error().description);
        return false;
    }
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    // The desktop's own tool is a script of a few programs: it runs on its own while the window is built,
    // which it would otherwise hold back on every start that registers.
    QProcess setDefault;
    setDefault.setProgram(xdgMime);
    setDefault.setArguments(
        {QStringLiteral("default"), QString::fromStdString(fileName),
         QString::fromUtf8(views::schemeHandlerType.data(), static_cast<qsizetype>(views::schemeHandlerType.size()))});
    setDefault.setStandardOutputFile(QProcess::nullDevice());
    return setDefault.startDetached();
}

platform::Result<void> unregisterSchemeHandler(const std::string& bundleId)
{
    const auto folders = userFolders();
    const std::string fileName = views::desktopEntryName(bundleId);
    const fs::path launcher = views::launcherFile(folders.data, bundleId);
    std::optional<platform::FileError> first;
    const auto remove = [&](const fs::path& item) {
        std::error_code error;
        if (!fs::remove(item, error) && error && !first)
            first = platform::FileError::writeUnknown(item.string() + ": " + error.message());
    };
    remove(folders.data / "applications" / fileName);
    remove(launcher);
    // The launcher's folder is ours alone; another file in it keeps it.
    std::error_code ignored;
    fs::remove(launcher.parent_path(), ignored);
    // Where `xdg-mime default` writes on every desktop it knows no tool of.
    const fs::path list = folders.config / "mimeapps.list";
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
