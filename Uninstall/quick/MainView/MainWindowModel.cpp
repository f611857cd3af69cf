/*
 * Turns the shared model's state into ready values for the main window and passes the window's
 * actions back to the model. A write to a watched field leads to refresh(), which copies the area,
 * panes, header, quit question and message into members and then emits changed(), so the bound
 * getters read a settled snapshot. Confirmations and undo notes are told apart by identifier, so a
 * refresh about something else neither presents a card again nor announces a note again. Before
 * the model's question or note is cleared, its identifier is checked, because a newer one may
 * stand there.
 */
#include "Uninstall/quick/MainView/MainWindowModel.h"

#include "TessaryUI/quick/DoingPieces/ConfirmStyles.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/AppsArea/AppsAreaModel.h"
#include "Uninstall/quick/Executor/Text.h"
#include "Uninstall/quick/Suggestions/SuggestionsModel.h"
#include "Uninstall/views/Access/AccessSheet.h"
#include "Uninstall/views/MainView/MainWindow.h"
#include "Uninstall/views/MainView/WindowLayer.h"
#include "UninstallCore/words/Words.h"
#include "platform/text/URL.h"

#include <utility>

namespace uninstall::quick {

// Members are made in the order the header declares them: model_ comes first because watch_ and
// the area models are built over it. The menus are given displayName_, the member, since the
// parameter has been moved from by then.
MainWindowModel::MainWindowModel(std::shared_ptr<UninstallModel> model, QString displayName, QObject* parent)
    : QObject(parent),
      model_(std::move(model)),
      // The extensions and the first load's end come with the writes of `installed` and `loading`.
      watch_(*model_, this,
             {Field::area, Field::result, Field::working, Field::workingArea, Field::updatingNow, Field::updateDone,
              Field::updateReport, Field::updateSettings, Field::leftovers, Field::installed, Field::loading,
              Field::list, Field::journal, Field::readingJournal, Field::askingToQuit, Field::progress, Field::message,
              Field::confirming, Field::undo},
             [this] { refresh(); }),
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
        // If the card for question A closes when the model already asks B, shownConfirm_ is still
        // A, so B stays for the next refresh to present.
        if (asked && qtext(asked->id.string()) == shownConfirm_)
            model_->confirming.set(std::nullopt);
    });
    // Lets the menus bring these values up to date at once instead of waiting for the watch's
    // folded refresh.
    menus_->showNow = [this] { refresh(); };
    connect(menus_, &UninstallMenus::acted, summary_, &SummaryPaneModel::dismissPopovers);
    refresh();
}

void MainWindowModel::chooseArea(const QString& id)
{
    if (auto area = areaNamed(id.toStdString()))
        model_->setArea(*area);
}

QString MainWindowModel::keepGoingTitle() const { return qtext(Words::quit::keepGoing()); }
QString MainWindowModel::quitAnywayTitle() const { return qtext(Words::quit::anyway()); }

QString MainWindowModel::backTitle() const { return qtext(Words::flow::back()); }

void MainWindowModel::goBack() { model_->goBack(); }

void MainWindowModel::keepGoing()
{
    // With a handler set, askingToQuit is left to that handler; it is cleared here only when there
    // is none.
    if (onKeepGoing)
        onKeepGoing();
    else
        model_->askingToQuit.set(false);
}

QString MainWindowModel::quitLine() const { return qtext(views::quitWaitLine(quitReopens_)); }

void MainWindowModel::setQuitReopens(bool reopens)
{
    // exchange() stores the new value and returns the old one, so changed() goes out only on a
    // real change. quitLine() works out its text from the flag on each read.
    if (std::exchange(quitReopens_, reopens) != reopens)
        emit changed();
}

void MainWindowModel::quitAnyway()
{
    if (onQuitAnyway)
        onQuitAnyway();
}

QString MainWindowModel::doneTitle() const { return qtext(Words::result::done()); }

void MainWindowModel::dismissMessage() { model_->message.set(std::nullopt); }

// undo_ can outlast the model's note, so undoPresent_ decides what the line shows: both getters
// turn empty once the note is gone, even while its step is still held.
QString MainWindowModel::undoID() const { return undoPresent_ && undo_ ? qtext(undo_->id.string()) : QString(); }

QString MainWindowModel::undoText() const { return undoPresent_ && undo_ ? qtext(undo_->text) : QString(); }

void MainWindowModel::clearUndo(const QString& id)
{
    const auto& note = model_->undo();
    if (note && qtext(note->id.string()) == id)
        model_->undo.set(std::nullopt);
}

void MainWindowModel::takeBack(const QString& id)
{
    // Checks the kept note, not the model's, so an Undo pressed just as the model drops the note
    // still finds its step. The identifier of an earlier note does nothing.
    if (!undo_ || qtext(undo_->id.string()) != id)
        return;
    // Once only, whatever the step does to the model's note.
    const auto step = std::move(undo_->undo);
    // Cleared before the step runs, so a second call with the same identifier, even one made from
    // inside the step, stops at the check above.
    undo_.reset();
    undoPresent_ = false;
    if (step)
        step();
}

void MainWindowModel::take(const QList<QUrl>& urls)
{
    std::vector<platform::URL> taken;
    for (const QUrl& url : urls) {
        // toLocalFile() gives a decoded path, with a space where the URL has %20, while other URLs
        // are parsed in their encoded form. Those that fail to parse are left out, and the model
        // is still called if none remain.
        if (url.isLocalFile())
            taken.push_back(platform::URL::fileURL(url.toLocalFile().toStdString()));
        else if (auto parsed = platform::URL::parse(url.toString(QUrl::FullyEncoded).toStdString()))
            taken.push_back(std::move(*parsed));
    }
    model_->take(taken);
}

QString MainWindowModel::dropTitle() const { return qtext(Words::drop::here()); }

bool MainWindowModel::accessSheetShown(bool showStep, bool loadedOnce) const
{
    // The views:: qualifier is needed: the bare name would find this member and call it without
    // end.
    return views::accessSheetShown(showStep, loadedOnce);
}

namespace {

// Gives keysLayer() and mayHaveKeys() the same picture of what is open. The access sheet's state
// comes from the caller, the card's is read live, and the message and quit question are as of the
// last refresh.
views::SheetsShown sheetsShown(bool accessSheet, bool confirmation, bool message, bool quitQuestion)
{
    return {.accessSheet = accessSheet, .confirmation = confirmation, .message = message, .quitQuestion = quitQuestion};
}

} // namespace

QString MainWindowModel::keysLayer(bool accessSheet) const
{
    return qtext(
        rawValue(views::keysLayer(sheetsShown(accessSheet, confirming_->shown(), showsMessage(), askingToQuit_))));
}

bool MainWindowModel::mayHaveKeys(const QString& layer, bool accessSheet) const
{
    const auto named = views::windowLayerNamed(layer.toStdString());
    // A name that matches no layer gets no keys.
    return named &&
           views::mayHaveKeys(sheetsShown(accessSheet, confirming_->shown(), showsMessage(), askingToQuit_), *named);
}

void MainWindowModel::reload() { model_->load(); }

void MainWindowModel::refresh()
{
    const UninstallModel& model = *model_;
    QList<TileData> tiles;
    for (const views::AreaTile& tile :
         views::areaTiles(model.leftovers().has_value(), views::extensionsTileShown(model))) {
        tiles.push_back({.id = qtext(rawValue(tile.area)),
                         .title = qtext(tile.title),
                         .symbol = qtext(tile.symbol),
                         .busy = tile.busy});
    }
    tiles_ = std::move(tiles);
    area_ = qtext(std::string(rawValue(model.area())));
    const views::PaneSet panes =
        views::shownPanes(model.area(), model.result() && model.result()->area == model.area());
    shownPanes_ = PanesData::of(panes);
    // Must come before changed(), since builtPanes() reads from paneBuilds_ when the window asks
    // again.
    paneBuilds_.show(panes);
    title_ = qtext(views::areaTitle(model.area()));
    const views::HeaderFacts facts = views::HeaderFacts::of(model);
    countLine_ = qtext(views::countLine(facts));
    countValue_ = views::countValue(facts);
    loadedOnce_ = model.appList().loadedOnce();
    canGoBack_ = model.canGoBack();
    askingToQuit_ = model.askingToQuit();
    // Worked out on each refresh, asked or not, so the wording follows the progress while the
    // question is open.
    quitQuestion_ = qtext(views::quitQuestion(model.progress(), model.working(), model.moves().owesSave()));
    message_ = model.message() ? std::optional(qtext(*model.message())) : std::nullopt;

    // The card's action clears the model's question before it runs the model's own, so that an action
    // asking again gets a card of its own.
    const auto& asked = model.confirming();
    // Empty stands for no question, so one withdrawn by the model also differs from shownConfirm_
    // and hands the card nullopt.
    const QString askedID = asked ? qtext(asked->id.string()) : QString();
    if (askedID != shownConfirm_) {
        shownConfirm_ = askedID;
        std::optional<tessary::ui::CountedConfirm> shown = asked;
        // The identifier and step are copied because `asked` refers to the model's own field,
        // which this closure empties before running the step. The weak pointer keeps the card from
        // holding the model alive; if the model has gone, only the clearing is skipped.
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
    // A note is announced when none is held, when the held one was withdrawn, or when the
    // identifier differs. New text under the same identifier is not announced.
    if (note && (!undo_ || !undoPresent_ || undo_->id != note->id)) {
        undo_ = note;
        undoPresent_ = true;
        emit undoChanged();
    } else if (!note && undoPresent_) {
        // Kept for an Undo already under way; the line no longer shows it.
        undoPresent_ = false;
        emit undoChanged();
    }
    // Sent on every refresh, after the members are set, so no binding reads a half-updated mix.
    emit changed();
}

} // namespace uninstall::quick
