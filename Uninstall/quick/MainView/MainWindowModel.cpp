#include "Uninstall/quick/MainView/MainWindowModel.h"

#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/views/MainView/MainWindow.h"
#include "UninstallCore/words/Words.h"

#include <QVariantMap>

namespace uninstall::quick {

namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }

} // namespace

MainWindowModel::MainWindowModel(std::shared_ptr<UninstallModel> model, QString displayName, QObject* parent)
    : QObject(parent),
      model_(std::move(model)),
      displayName_(std::move(displayName)),
      flowBar_(new FlowBarModel(model_, this)),
      resultScreen_(new ResultScreenModel(model_, this)),
      log_(new LogViewModel(model_, this))
{
    listener_ = model_->fields().listen([this](Field) {
        // The hub speaks before the write; the refresh reads after the whole step has written.
        if (pending_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(this, &MainWindowModel::refresh, Qt::QueuedConnection);
    });
    refresh();
}

MainWindowModel::~MainWindowModel() { model_->fields().ignore(listener_); }

void MainWindowModel::chooseArea(const QString& id)
{
    if (auto area = areaNamed(id.toStdString()))
        model_->setArea(*area);
}

QString MainWindowModel::keepGoingTitle() const { return qText(Words::quit::keepGoing()); }
QString MainWindowModel::quitAnywayTitle() const { return qText(Words::quit::anyway()); }

QString MainWindowModel::backTitle() const { return qText(Words::flow::back()); }

void MainWindowModel::goBack() { model_->goBack(); }

void MainWindowModel::keepGoing() { model_->askingToQuit.set(false); }

void MainWindowModel::quitAnyway()
{
    if (onQuitAnyway)
        onQuitAnyway();
}

void MainWindowModel::refresh()
{
    pending_ = false;
    const UninstallModel& model = *model_;
    QVariantList tiles;
    for (const views::AreaTile& tile : views::areaTiles(model.leftovers().has_value(), !model.extensions.empty())) {
        QVariantMap entry{{QStringLiteral("id"), qText(std::string(rawValue(tile.area)))},
                          {QStringLiteral("title"), qText(tile.title)},
                          {QStringLiteral("symbol"), qText(tile.symbol)}};
        if (tile.busy)
            entry.insert(QStringLiteral("busy"), QStringLiteral("unknown"));
        tiles.push_back(entry);
    }
    tiles_ = std::move(tiles);
    area_ = qText(std::string(rawValue(model.area())));
    title_ = qText(views::areaTitle(model.area()));
    countLine_ = qText(views::countLine(views::HeaderFacts::of(model)));
    loadedOnce_ = model.loadedOnce;
    canGoBack_ = model.canGoBack();
    askingToQuit_ = model.askingToQuit();
    quitQuestion_ = qText(views::quitQuestion(model.progress()));
    emit changed();
}

} // namespace uninstall::quick
