// Binsentry: the Trash watcher, started at login. No window, no menu, no icon: it watches the top level
// of the Trash and offers each app that stays there 5 seconds once, as a notification whose click opens
// the app's leftovers in Uninstall.
//   --watch <folder>   the folder to watch instead of the home's ".Trash"
//   --report <file>    append "offer <name>" per app to the file instead of notifying
//   --for <seconds>    end with status 0 after that long
//   --stop             end the watcher of the folder, whichever started it, and then this run
//   --help             print the usage and end; a switch it does not know ends it in 2 with the usage
// One watcher runs per user and folder: it holds a lock of its own, and a second one for the same folder
// ends at once, with status 0.
#include "Binsentry/Options.h"
#include "Binsentry/RescanPace.h"
#include "Binsentry/Watcher.h"
#include "TessaryUI/MacCalls/Opener.h"
#include "TessaryUI/notices/DesktopNotifier.h"
#include "platform/files/FolderWatch.h"
#include "platform/system/ProcessInfo.h"
#include "platform/system/ProcessLock.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

// A Qt timer counts in whole milliseconds of an int: a long limit is waited for in steps.
void exitAt(std::chrono::steady_clock::time_point end)
{
    using namespace std::chrono;
    const auto left = duration_cast<milliseconds>(end - steady_clock::now());
    if (left <= milliseconds(0)) {
        QCoreApplication::exit(0);
        return;
    }
    QTimer::singleShot(std::min(left, milliseconds(hours(24))), [end] { exitAt(end); });
}

} // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string> arguments(argv, argv + argc);
    // Read before Qt sets the process's locale, though the number is read in the C notation anyway.
    const binsentry::Options options = binsentry::Options::read(arguments, platform::process::homeFolder());
    const std::string program =
        arguments.empty() ? std::string("Binsentry") : std::filesystem::path(arguments.front()).filename().string();
    if (options.error) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), options.error->c_str(),
                     binsentry::Options::usage(program).c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(binsentry::Options::usage(program).c_str(), stdout);
        return 0;
    }
    // The lock names the folder, not a process: it ends with its holder, however that ends.
    const std::string lockFile = platform::process::ProcessLock::fileFor("binsentry", options.folder.string());
    if (options.stop) {
        if (platform::process::ProcessLock::endHolder(lockFile))
            return 0;
        std::fprintf(stderr, "Binsentry: the watcher of %s does not end\n", options.folder.string().c_str());
        return 1;
    }
    const auto lock = platform::process::ProcessLock::take(lockFile);
    if (!lock && platform::process::ProcessLock::holder(lockFile)) {
        std::fprintf(stderr, "Binsentry: another watcher watches %s already\n", options.folder.string().c_str());
        return 0;
    }
    if (!lock) {
        std::fprintf(stderr, "Binsentry: cannot take the lock %s\n", lockFile.c_str());
        return 1;
    }

    QCoreApplication application(argc, argv);

    std::shared_ptr<tessary::ui::DesktopNotifier> notifier;
    if (!options.report)
        notifier = std::make_shared<tessary::ui::DesktopNotifier>(QStringLiteral("Uninstall"));
    const tessary::ui::Opener opener = tessary::ui::Opener::fromPath();
    binsentry::Watcher watcher(options.folder, options.report,
                               {.now = platform::Date::now,
                                .list = platform::files::entryNames,
                                .notifier = notifier,
                                .open = [&opener](const platform::URL& url) { (void)opener.open(url); }});
    if (notifier)
        notifier->onClick([&watcher](const std::string& userInfo) { watcher.open(userInfo); });

    // A change brings a listing at once; a burst of them one listing per half second.
    platform::files::FolderWatch events(options.folder.string());
    binsentry::RescanPace pace;
    const auto rescan = [&] {
        watcher.rescan();
        pace.rescanned(platform::Date::now());
    };
    std::unique_ptr<QSocketNotifier> changes;
    if (events.descriptor() >= 0) {
        changes = std::make_unique<QSocketNotifier>(events.descriptor(), QSocketNotifier::Read);
        QObject::connect(changes.get(), &QSocketNotifier::activated, [&] {
            if (!events.takeChanges())
                return;
            if (const auto wait = pace.changed(platform::Date::now()))
                QTimer::singleShot(static_cast<int>(std::ceil(*wait * 1000)), rescan);
        });
    }

    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&watcher] { watcher.tick(); });
    ticks.start(1000);

    if (options.seconds) {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                   std::chrono::duration<double>(*options.seconds));
        // From inside the loop: an exit asked before it runs would be lost.
        QTimer::singleShot(0, [end] { exitAt(end); });
    }
    return application.exec();
}
