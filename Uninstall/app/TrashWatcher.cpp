#include "Uninstall/app/TrashWatcher.h"

#include "Uninstall/app/DesktopFiles.h"

#include <QProcess>
#include <QStringList>

namespace uninstall::app {

namespace {

// The longest wait for a watcher to end; the watcher's "--stop" waits for it at most 5 s.
constexpr int stopMilliseconds = 10000;

} // namespace

TrashWatcher::TrashWatcher(tessary::ui::LoginItem items, std::string id, std::filesystem::path program,
                           std::vector<std::string> arguments, std::optional<std::string> noteFor)
    : items_(std::move(items)),
      id_(std::move(id)),
      program_(std::move(program)),
      arguments_(std::move(arguments)),
      noteFor_(std::move(noteFor))
{
    tessary::ui::LoginItem::registerHelper(id_, program_, arguments_);
}

views::TrashWatchSection::Calls TrashWatcher::calls(std::function<bool()> granted)
{
    return {
        .isOn = [this](std::string_view id) { return items_.isOn(id); },
        .set = [this](std::string_view id, bool on) { return id == id_ ? set(on) : items_.set(id, on); },
        .granted = std::move(granted),
    };
}

bool TrashWatcher::stop() const
{
    QStringList arguments;
    for (const std::string& argument : arguments_)
        arguments.push_back(QString::fromStdString(argument));
    arguments.push_back(QStringLiteral("--stop"));
    QProcess stopping;
    stopping.start(QString::fromStdString(program_.string()), arguments);
    // A program that cannot start has no watcher running either.
    if (!stopping.waitForStarted())
        return true;
    if (!stopping.waitForFinished(stopMilliseconds)) {
        stopping.kill();
        stopping.waitForFinished();
        return false;
    }
    return stopping.exitStatus() == QProcess::NormalExit && stopping.exitCode() == 0;
}

tessary::ui::LoginItem::Outcome TrashWatcher::set(bool on)
{
    using Error = tessary::ui::LoginItem::Error;
    tessary::ui::LoginItem::Outcome outcome;
    if (on && noteFor_)
        notingMadeFolders(*noteFor_, {tessary::ui::LoginItem::autostartFolder()},
                          [&] { outcome = items_.set(id_, on); });
    else
        outcome = items_.set(id_, on);
    if (!outcome.ok())
        return outcome;
    if (!on) {
        run_.reset();
        if (!stop())
            return Error{.kind = Error::Kind::notWritten,
                         .description = "The Trash watcher is off from the next login but still runs now."};
        return outcome;
    }
    // An entry the user turned off in the desktop's settings stays off, and starts nothing now either. A
    // watcher that runs already keeps its lock, and the one started here ends at once.
    if (!items_.isOn(id_))
        return outcome;
    auto started = platform::process::DetachedRun::start(program_.string(), arguments_);
    if (!started.ok()) {
        // An entry naming a program that cannot start would show the switch on with nothing watching.
        (void)items_.set(id_, false);
        return Error{.kind = Error::Kind::notFound,
                     .description = "The Trash watcher could not start (" + program_.string() +
                                    "): " + started.error().description};
    }
    run_ = std::move(started.value());
    return outcome;
}

} // namespace uninstall::app
