#include "Uninstall/app/StartProbe.h"

#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/AppsArea/AppsAreaModel.h"
#include "platform/system/ProcessInfo.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace uninstall::app {

namespace {

double elapsedMilliseconds() { return platform::process::secondsSinceStart() * 1000.0; }

long residentKiB() { return static_cast<long>(platform::process::residentBytes() / 1024); }

} // namespace

std::unique_ptr<StartProbe> StartProbe::fromEnvironment(UninstallModel& model)
{
    const auto asked = platform::process::environment("UNINSTALL_PROBE");
    if (!asked || asked->empty())
        return nullptr;
    std::unique_ptr<StartProbe> probe(new StartProbe(model));
    probe->quitsWhenSettled_ = *asked == "quit";
    return probe;
}

StartProbe::StartProbe(UninstallModel& model) : model_(model)
{
    listener_ = model_.fields().listen([this](Field field) {
        if (field == Field::list)
            ++publications_;
    });
}

StartProbe::~StartProbe() { model_.fields().ignore(listener_); }

void StartProbe::watch(QQuickWindow& window, quick::AppsAreaModel* apps)
{
    // The window is taken in on the render thread while the main thread waits: the model is read then,
    // as the frame draws it. The frame's time is taken as it reaches the screen, on the render thread,
    // and said on the main thread, whatever the main thread was busy with meanwhile.
    connect(
        &window, &QQuickWindow::beforeSynchronizing, this,
        [this] {
            const UninstallModel& model = model_;
            // The list is drawn once the apps area holds its rows, not when the model has it.
            const bool rowsIn = !rows_ || rows_->count() > 0 || model.list().rows().empty();
            const Drawn drawn{.listed = model.appList().loadedOnce() && !model.loading() && rowsIn,
                              .settled = settled(),
                              .publications = publications_,
                              .rowsTold = rowsTold_};
            const std::lock_guard guard(lock_);
            taken_ = drawn;
        },
        Qt::DirectConnection);
    connect(
        &window, &QQuickWindow::frameSwapped, this,
        [this] {
            {
                const std::lock_guard guard(lock_);
                shown_.push_back({.drawn = taken_, .milliseconds = elapsedMilliseconds(), .kib = residentKiB()});
            }
            QMetaObject::invokeMethod(this, &StartProbe::framed, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    // A window whose list settles with nothing left to move draws no frame of its own: it is asked for one.
    auto* ticks = new QTimer(this);
    connect(ticks, &QTimer::timeout, this, [this, ticks, &window] {
        if (settledSaid_)
            ticks->stop();
        else if (settled())
            window.update();
    });
    ticks->start(20);
    if (!apps)
        return;
    quick::AppRowsModel* rows = apps->rows();
    rows_ = rows;
    connect(rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { rowsTold_ += to.row() - from.row() + 1; });
    connect(rows, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { rowsTold_ += last - first + 1; });
}

void StartProbe::sayAtRest()
{
    // At rest: a second after the last moment, when what the start made and dropped has gone.
    QTimer::singleShot(1000, this, [this] {
        std::fprintf(stderr, "probe rest %ld KiB\n", residentKiB());
        if (quitsWhenSettled_)
            QCoreApplication::quit();
    });
}

bool StartProbe::emptyWindowAsked() { return platform::process::environment("UNINSTALL_PROBE") == "empty"; }

int StartProbe::showEmptyWindow()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Uninstall\nWindow { width: 1080; height: 720; visible: true }", QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) {
        std::fprintf(stderr, "probe: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    // Taken as the first frame reaches the screen, on the render thread, as the main window's are.
    std::once_flag said;
    QObject::connect(
        window.get(), &QQuickWindow::frameSwapped, window.get(),
        [&said, application = QCoreApplication::instance()] {
            std::call_once(said, [application] {
                std::fprintf(stderr, "probe window %.1f ms, %ld KiB\n", elapsedMilliseconds(), residentKiB());
                QMetaObject::invokeMethod(application, [] {
                    QTimer::singleShot(1000, [] {
                        std::fprintf(stderr, "probe rest %ld KiB\n", residentKiB());
                        QCoreApplication::quit();
                    });
                });
            });
        },
        Qt::DirectConnection);
    return QCoreApplication::exec();
}

bool StartProbe::settled() const
{
    const UninstallModel& model = model_;
    return model.appList().loadedOnce() && !model.loading() && model.sizingDone() && model.moves().journalRead() &&
           std::ranges::all_of(model.list().rows(),
                               [&](const AppRow& row) { return model.icons().contains(row.id()); });
}

void StartProbe::framed()
{
    std::deque<Frame> shown;
    {
        const std::lock_guard guard(lock_);
        shown.swap(shown_);
    }
    for (const Frame& frame : shown) {
        ++frames_;
        const auto say = [&](const char* moment) {
            std::fprintf(stderr, "probe %s %.1f ms, %lld publications, %lld rows told, %lld frames, %ld KiB\n", moment,
                         frame.milliseconds, static_cast<long long>(frame.drawn.publications),
                         static_cast<long long>(frame.drawn.rowsTold), static_cast<long long>(frames_), frame.kib);
        };
        if (!windowSaid_) {
            windowSaid_ = true;
            say("window");
        }
        if (!listSaid_ && frame.drawn.listed) {
            listSaid_ = true;
            say("list");
        }
        if (listSaid_ && !settledSaid_ && frame.drawn.settled) {
            settledSaid_ = true;
            say("settled");
            sayAtRest();
        }
    }
}

} // namespace uninstall::app
