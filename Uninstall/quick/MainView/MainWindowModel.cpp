#include "Uninstall/quick/MainView/MainWindowModel.h"

#include "TessaryUI/quick/DoingPieces/ConfirmStyles.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/AppsArea/AppsAreaModel.h"
#include "Uninstall/quick/Suggestions/SuggestionsModel.h"
#include "Uninstall/views/Access/AccessSheet.h"
#include "Uninstall/views/MainView/MainWindow.h"
#include "UninstallCore/words/Words.h"
#include "platform/text/URL.h"

#include <QVariantMap>

namespace uninstall::quick {

namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }

} // namespace

MainWindowModel::MainWindowModel(std::shared_ptr<UninstallModel> model, QString displayName, QObject* parent)
    : QObject(parent),
      model_(std::move(model)),
      displayName_(std::move(displayName)),
      confirming_(new tessary::ui::quick::PendingConfirm(this)),
      apps_(new AppsAreaModel(model_, this)),
      suggestions_(new SuggestionsModel(model_, this)),
      summary_(new SummaryPaneModel(model_, this)),
      flowBar_(new FlowBarModel(model_, this)),
      resultScreen_(new ResultScreenModel(model_, this)),
      log_(new LogViewModel(model_, this)),
      menus_(new UninstallMenus(model_, displayName_, this)),
      leftovers_(new LeftoversViewModel(model_, this)),
      extensions_(new ExtensionsViewModel(model_, this)),
      updates_(new UpdatesViewModel(model_, this))
{
    // The card cancelled: the model's question goes too, unless a newer one has taken its place.
    connect(confirming_, &tessary::ui::quick::PendingConfirm::changed, this, [this] {
        if (confirming_->shown())
            return;
        const auto& asked = model_->confirming();
        if (asked && QString::fromStdString(asked->id.string()) == shownConfirm_)
            model_->confirming.set(std::nullopt);
    });
    menus_->showNow = [this] { refresh(); };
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

QString MainWindowModel::doneTitle() const { return qText(Words::result::done()); }

void MainWindowModel::dismissMessage() { model_->message.set(std::nullopt); }

QString MainWindowModel::undoID() const { return undoPresent_ && undo_ ? qText(undo_->id.string()) : QString(); }

QString MainWindowModel::undoText() const { return undoPresent_ && undo_ ? qText(undo_->text) : QString(); }

void MainWindowModel::clearUndo(const QString& id)
{
    const auto& note = model_->undo();
    if (note && qText(note->id.string()) == id)
        model_->undo.set(std::nullopt);
}

void MainWindowModel::takeBack(const QString& id)
{
    if (!undo_ || qText(undo_->id.string()) != id)
        return;
    // Once only, whatever the step does to the model's note.
    const auto step = std::move(undo_->undo);
    undo_.reset();
    undoPresent_ = false;
    if (step)
        step();
}

void MainWindowModel::take(const QList<QUrl>& urls)
{
    std::vector<platform::URL> taken;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            taken.push_back(platform::URL::fileURL(url.toLocalFile().toStdString()));
        else if (auto parsed = platform::URL::parse(url.toString(QUrl::FullyEncoded).toStdString()))
            taken.push_back(std::move(*parsed));
    }
    model_->take(taken);
}

QString MainWindowModel::dropTitle() const { return qText(Words::drop::here()); }

bool MainWindowModel::accessSheetShown(bool showStep, bool loadedOnce) const
{
    return views::accessSheetShown(showStep, loadedOnce);
}

void MainWindowModel::reload() { model_->load(); }

void MainWindowModel::refresh()
{
    pending_ = false;
    const UninstallModel& model = *model_;
    QVariantList tiles;
    for (const views::AreaTile& tile :
         views::areaTiles(model.leftovers().has_value(), !model.extensionsArea().known().empty())) {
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
    message_ = model.message() ? std::optional(qText(*model.message())) : std::nullopt;

    // The card's action clears the model's question before it runs the model's own, so that an action
    // asking again gets a card of its own.
    const auto& asked = model.confirming();
    const QString askedID = asked ? qText(asked->id.string()) : QString();
    if (askedID != shownConfirm_) {
        shownConfirm_ = askedID;
        std::optional<tessary::ui::CountedConfirm> shown = asked;
        if (shown)
            shown->run = [model = std::weak_ptr(model_), id = asked->id, run = asked->run] {
                if (const auto owner = model.lock(); owner && owner->confirming() && owner->confirming()->id == id)
                    owner->confirming.set(std::nullopt);
                if (run)
                    run();
            };
        confirming_->present(std::move(shown));
    }

    const auto& note = model.undo();
    if (note && (!undo_ || !undoPresent_ || undo_->id != note->id)) {
        undo_ = note;
        undoPresent_ = true;
        emit undoChanged();
    } else if (!note && undoPresent_) {
        // Kept for an Undo already under way; the line no longer shows it.
        undoPresent_ = false;
        emit undoChanged();
    }
    emit changed();
}

} // namespace uninstall::quick
