#include "Uninstall/app/SchemeHandler.h"

#include "Uninstall/views/Intents/DesktopEntry.h"
#include "platform/files/Files.h"
#include "platform/system/ProcessInfo.h"

#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace uninstall::app {

bool registerSchemeHandler(const std::string& bundleId, const std::string& name,
                           const std::optional<std::string>& macFolder)
{
    const std::string fileName = views::desktopEntryName(bundleId);
    const auto folder =
        views::applicationsFolder(platform::process::environment("XDG_DATA_HOME"), platform::process::homeFolder());
    const auto file = folder / fileName;
    const std::string text = views::desktopEntry(name, platform::process::executablePath(), macFolder);
    if (const auto current = platform::files::read(file.string());
        current && std::string(current.value().begin(), current.value().end()) == text)
        return true;
    if (!platform::files::createFolders(folder.string()) ||
        !platform::files::writeAtomically(file.string(), platform::bytesOf(text))) {
        std::fprintf(stderr, "Uninstall: cannot write %s\n", file.string().c_str());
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

} // namespace uninstall::app
