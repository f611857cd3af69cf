/*
 * Flattens the plan of leftovers into one list of lines for QML and keeps a keyboard position on
 * it. `refresh` names the plan's items, groups them, and writes notes, headings, group headers and
 * the items of open groups in order. Naming a long list is left to a background job, which posts
 * its result to the main thread and calls `refresh` again. Ticks live in the model and come back
 * through the watch, while open groups and the keyboard's spot live here. Lines are found again by
 * key, since their numbers shift with every group opened or closed.
 */
#include "Uninstall/quick/LeftoversView/LeftoversViewModel.h"

#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/Executor/Text.h"
#include "Uninstall/quick/LeftoversView/LeftoverRowData.h"
#include "Uninstall/views/QuickLook/QuickLook.h"
#include "Uninstall/views/Suggestions/Suggestions.h"
#include "UninstallCore/leftovers/SureLeftovers.h"
#include "UninstallCore/words/Words.h"
#include "platform/text/URL.h"

namespace uninstall::quick {

namespace {

QString paneName(views::LeftoversPane pane)
{
    switch (pane) {
    case views::LeftoversPane::result:
        return QStringLiteral("result");
    case views::LeftoversPane::searching:
        return QStringLiteral("searching");
    case views::LeftoversPane::list:
        return QStringLiteral("list");
    case views::LeftoversPane::nothing:
        break;
    }
    return QStringLiteral("nothing");
}

QString tickName(tessary::TickState state)
{
    switch (state) {
    case tessary::TickState::on:
        return QStringLiteral("on");
    case tessary::TickState::mixed:
        return QStringLiteral("mixed");
    case tessary::TickState::off:
        break;
    }
    return QStringLiteral("off");
}

/// Each group's header but for its tick and whether it is open, in the sections' order: the removed apps',
/// then the installers'. Any thread.
QList<LeftoverLineData> headersOf(const Plan& plan, const views::LeftoverSections& sections)
{
    QList<LeftoverLineData> headers;
    // One more than the removed apps' groups, for the installers' group.
    headers.reserve(static_cast<qsizetype>(sections.gone.size()) + 1);
    const auto header = [&](const views::LeftoverGroup& group) {
        const views::GroupHeader made = views::groupHeader(plan, group);
        const QString name = qtext(group.name);
        LeftoverLineData& line = headers.emplace_back();
        // The prefix keeps kinds of line apart: a group called "gone" has the key "group:gone",
        // which cannot clash with the section's "heading:gone".
        line.key = QStringLiteral("group:") + name;
        line.kind = QStringLiteral("group");
        line.text = name;
        line.group = name;
        line.count = qtext(made.count);
        line.size = qtext(made.size);
        line.label = qtext(made.label);
    };
    for (const views::LeftoverGroup& group : sections.gone)
        header(group);
    if (sections.installers)
        header(*sections.installers);
    return headers;
}

} // namespace

LeftoversViewModel::LeftoversViewModel(std::shared_ptr<UninstallModel> model, QObject* parent)
    : QObject(parent),
      model_(std::move(model)),
      // The rule of sure leftovers changes in the step that writes `sure`.
      watch_(*model_, this,
             {Field::result, Field::working, Field::leftovers, Field::leftoverPlan, Field::sure,
              Field::leftoversNotSearched, Field::unreadFolders},
             [this] { refresh(); }),
      lines_(KeyedRows::of<LeftoverLineData>(this))
{
    // Reads the first state, as the watch reports later writes only; `lines_` is made by now,
    // which `refresh` needs.
    refresh();
}

QString LeftoversViewModel::searchingText() const { return qtext(Words::busy::leftovers()); }
QString LeftoversViewModel::noneTitle() const { return qtext(Words::leftovers::none()); }
QString LeftoversViewModel::listTitle() const { return qtext(Words::area::leftovers()); }
QString LeftoversViewModel::noneLine() const { return qtext(Words::leftovers::noneLine()); }
QString LeftoversViewModel::goneTitle() const { return qtext(Words::leftovers::gone.title()); }
QString LeftoversViewModel::goneNote() const { return qtext(Words::leftovers::gone.note()); }
QString LeftoversViewModel::installersTitle() const { return qtext(Words::leftovers::installers.title()); }
QString LeftoversViewModel::installersNote() const { return qtext(Words::leftovers::installers.note()); }
QString LeftoversViewModel::lockLabel() const { return qtext(Words::summary::lock()); }
QString LeftoversViewModel::shownText() const { return qtext(Words::log::open()); }
QString LeftoversViewModel::hiddenText() const { return qtext(Words::log::closed()); }
QString LeftoversViewModel::quickLookTitle() const { return qtext(Words::detail::quickLook()); }
QString LeftoversViewModel::showInFinderTitle() const { return qtext(Words::detail::showInFinder()); }

void LeftoversViewModel::tickAll() { views::tickAllLeftovers(*model_, true); }

void LeftoversViewModel::untickAll() { views::tickAllLeftovers(*model_, false); }

// True means the key is used up here, false that it goes on to whoever is next. What it does
// depends on the modifiers, on whether work is running and on whether there is a plan.
bool LeftoversViewModel::pressA(bool command, bool shift)
{
    switch (views::leftoverKey(command, shift, model_->working(), model_->leftoverPlan().has_value())) {
    case views::LeftoverKey::passOn:
        return false;
    case views::LeftoverKey::taken:
        // The key is swallowed without a change to any tick.
        return true;
    case views::LeftoverKey::tickAll:
        tickAll();
        return true;
    case views::LeftoverKey::untickAll:
        untickAll();
        return true;
    }
    return true;
}

// Translates a key into a move over the lines and returns whether it was used. Shift is not looked
// at, so a shifted arrow moves like a plain one. `page` is passed on with every move, whatever the
// key.
bool LeftoversViewModel::pressKey(int key, int modifiers, int page)
{
    // With Control or Alt a key is the window's (a menu's shortcut, say).
    if ((modifiers & (Qt::ControlModifier | Qt::AltModifier)) != 0)
        return false;
    std::optional<views::LeftoverMove> move;
    switch (key) {
    case Qt::Key_Up:
        move = views::LeftoverMove::up;
        break;
    case Qt::Key_Down:
        move = views::LeftoverMove::down;
        break;
    case Qt::Key_Left:
        move = views::LeftoverMove::left;
        break;
    case Qt::Key_Right:
        move = views::LeftoverMove::right;
        break;
    case Qt::Key_Home:
        move = views::LeftoverMove::first;
        break;
    case Qt::Key_End:
        move = views::LeftoverMove::last;
        break;
    case Qt::Key_PageUp:
        move = views::LeftoverMove::pageUp;
        break;
    case Qt::Key_PageDown:
        move = views::LeftoverMove::pageDown;
        break;
    default:
        return false;
    }
    standAt(views::moveInLeftovers(kinds_, spot_, *move, page));
    emit spotChanged();
    return true;
}

void LeftoversViewModel::choose(int line, bool chevron)
{
    standAt({.line = line, .chevron = chevron});
    emit spotChanged();
}

// Puts the keyboard on a line and remembers it by key, along with the key of its group. `kinds_`
// and `keys_` must describe the same lines, since one index serves both. The requested spot is
// settled first, so the line stored may differ from the one asked for.
void LeftoversViewModel::standAt(views::LeftoverSpot spot)
{
    spot_ = views::settleSpot(kinds_, spot);
    // With no line to stand on, the old keys are kept, so that a later list can bring the keyboard
    // back to them.
    if (spot_.line < 0)
        return;
    spotKey_ = keys_[static_cast<qsizetype>(spot_.line)];
    // An item's group: the group's line is the nearest above it.
    std::int64_t group = spot_.line;
    while (group >= 0 && kinds_[static_cast<std::size_t>(group)] != views::LeftoverLineKind::group)
        --group;
    spotGroupKey_ = group >= 0 ? keys_[static_cast<qsizetype>(group)] : QString();
}

std::optional<views::LeftoverGroup> LeftoversViewModel::group(const QString& name) const
{
    const std::string key = name.toStdString();
    if (sections_.installers && sections_.installers->name == key)
        return sections_.installers;
    for (const views::LeftoverGroup& group : sections_.gone)
        if (group.name == key)
            return group;
    return std::nullopt;
}

void LeftoversViewModel::toggleGroup(const QString& name)
{
    const auto& plan = model_->leftoverPlan();
    // A name from QML may be out of date, so the group and the plan must both still be there.
    if (const auto found = group(name); found && plan)
        views::toggleLeftoverGroup(*model_, views::groupPaths(*plan, *found));
}

void LeftoversViewModel::toggleOpen(const QString& name)
{
    const std::string key = name.toStdString();
    // `erase` returns how many names it removed: 1 means the group was open and is now closed, 0
    // means it was closed and is opened.
    if (!open_.erase(key))
        open_.insert(key);
    // Open groups are no field of the model, so no watch would call this.
    refresh();
}

void LeftoversViewModel::tickItem(const QString& path, bool on)
{
    views::tickLeftover(*model_, ItemPath(path.toStdString()), on);
}

void LeftoversViewModel::quickLook(const QString& path)
{
    views::QuickLook::show(platform::URL::fileURL(path.toStdString()));
}

void LeftoversViewModel::reveal(const QString& path)
{
    // The call may not be set, in which case nothing happens.
    if (const auto& reveal = model_->env().calls().reveal)
        reveal({platform::URL::fileURL(path.toStdString())});
}

// Names and groups the plan's items on a background job, then stores the outcome on the main
// thread and refreshes. At most one job counts at a time: a call for other items cancels the one
// before it. The job works on copies of the items and the rule, and touches this object only in
// the posted part.
void LeftoversViewModel::nameOnJob(const Plan& plan)
{
    std::vector<ItemPath> paths;
    paths.reserve(plan.items().size());
    for (const Match& item : plan.items())
        paths.push_back(item.path);
    // `refresh` can come by several times while the job runs, for instance after a tick. The same
    // paths in the same order leave the job alone instead of starting it over.
    if (namingJob_ && paths == naming_)
        return;
    if (namingJob_)
        namingJob_->cancel();
    naming_ = std::move(paths);
    auto items = std::make_shared<const std::vector<Match>>(plan.items());
    // The job reads a copy of the rule: the model replaces its own with each search.
    std::shared_ptr<const SureLeftovers> rule =
        model_->leftoversArea().sureRule() ? std::make_shared<const SureLeftovers>(*model_->leftoversArea().sureRule())
                                           : nullptr;
    namingJob_ = Task::start(Priority::userInitiated, [model = std::weak_ptr(model_), alive = std::weak_ptr(alive_),
                                                       items, rule, self = this](std::stop_token job) {
        auto names = std::make_shared<views::LeftoverNaming>(views::LeftoverNames::workOut(*items, rule.get()));
        // The groups and their headers follow from the items and their names alone, ticks aside: they are
        // worked out here too, not on the main thread when the list first shows.
        const Plan named(Purpose::leftovers, {}, *items);
        auto sections = std::make_shared<views::LeftoverSections>(views::leftoverSections(named, *names));
        auto headers = std::make_shared<QList<LeftoverLineData>>(headersOf(named, *sections));
        auto owner = model.lock();
        // Without the model there is no main thread to post to, and a cancelled job's names are
        // for items no longer wanted.
        if (!owner || job.stop_requested())
            return;
        // Taken before `owner` is moved into the closure, which leaves the local pointer empty.
        MainExecutor& main = owner->main();
        // The model goes back to the main thread with the names: it is never let go of here.
        main.post([owner = std::move(owner), alive, items, rule, names, sections, headers, job, self] {
            // Both are asked again here, since the view model may have gone or a newer job begun
            // while this call was queued. `self` is a bare pointer and must not be used before
            // this check.
            if (alive.expired() || job.stop_requested())
                return;
            self->names_.keep(*items, rule.get(), std::move(*names));
            self->sections_ = std::move(*sections);
            self->headers_ = std::move(*headers);
            // Marks the groups as made from these very names, so the refresh below uses them as
            // they are.
            self->sectionsOf_ = self->names_.generation();
            // Cleared before the refresh: should the plan have changed meanwhile, `nameOnJob`
            // finds no job and starts a new one.
            self->namingJob_.reset();
            self->naming_.clear();
            self->refresh();
        });
    });
}

// Rebuilds everything the view shows, in one of three ways. Without a list to show, the lines are
// emptied. With a long list not yet named, a job is started and the pane says "searching".
// Otherwise the notes, groups and items are written out, the keyboard is put back on its line, and
// the rows are replaced before the signals go out.
void LeftoversViewModel::refresh()
{
    const UninstallModel& model = *model_;
    const views::LeftoversPane pane = views::leftoversPane(model);
    pane_ = paneName(pane);
    working_ = model.working();
    const auto& plan = model.leftoverPlan();
    if (pane != views::LeftoversPane::list || !plan) {
        // The groups worked out stand for the list's return (after a result, say) while its items do.
        lines_->clear();
        kinds_.clear();
        keys_.clear();
        // Only the line number is dropped. The remembered keys stay, so the keyboard finds its
        // line again when the list returns.
        spot_ = {.line = -1, .chevron = spot_.chevron};
        ticked_ = total_ = 0;
        statusText_.clear();
        passwordText_.clear();
        emit changed();
        emit spotChanged();
        return;
    }

    // The pointer leads into the model's own rule and is used within this call only; it is null
    // when there is no rule.
    const auto& sureRule = model.leftoversArea().sureRule();
    const SureLeftovers* rule = sureRule ? &*sureRule : nullptr;
    // A short list is named further down, on the main thread. Names already worked out for these
    // items and this rule need no job, whatever the length.
    if (!names_.knows(plan->items(), rule) && plan->items().size() >= namesOnJobFrom) {
        nameOnJob(*plan);
        pane_ = paneName(views::LeftoversPane::searching);
        // Groups refer to their items by position in the plan, so groups made for other items must
        // not outlive them.
        sections_ = {};
        sectionsOf_.reset();
        headers_.clear();
        lines_->clear();
        kinds_.clear();
        keys_.clear();
        spot_ = {.line = -1, .chevron = spot_.chevron};
        emit changed();
        emit spotChanged();
        return;
    }

    const auto counts = views::leftoverCounts(*plan, working_);
    ticked_ = static_cast<int>(counts.ticked);
    total_ = static_cast<int>(counts.total);
    const auto note = views::paneNote(model.leftoversNotSearched(), model.unreadFolders());
    statusSymbol_ = note ? qtext(note->symbol) : QString();
    statusText_ = note ? qtext(note->text) : QString();
    const auto password = views::passwordNote(*plan);
    passwordText_ = password ? qtext(*password) : QString();

    // A tick changes the plan's ticks, never its items: the groups and their texts stand until the items
    // are named anew, and only each box's state is read again.
    const views::LeftoverNaming& naming = names_.names(plan->items(), rule);
    // An unset `sectionsOf_` differs from any generation, so groups dropped above are made again
    // here.
    if (sectionsOf_ != names_.generation()) {
        sections_ = views::leftoverSections(*plan, naming);
        headers_ = headersOf(*plan, sections_);
        sectionsOf_ = names_.generation();
    }
    QList<LeftoverLineData> lines;
    // Room for every header, two notes and two headings; the items of open groups come on top.
    lines.reserve(headers_.size() + 4);
    const auto addNote = [&](const QString& key, const QString& symbol, const QString& text) {
        LeftoverLineData& line = lines.emplace_back();
        line.key = QStringLiteral("note:") + key;
        line.kind = QStringLiteral("note");
        line.symbol = symbol;
        line.text = text;
    };
    if (!statusText_.isEmpty())
        addNote(QStringLiteral("status"), statusSymbol_, statusText_);
    if (!passwordText_.isEmpty())
        addNote(QStringLiteral("password"), QStringLiteral("lock"), passwordText_);
    // Collects the open groups that still exist. With A and B open and B gone from the plan,
    // `open_` ends up holding A alone.
    std::set<std::string> stillOpen;
    const ItemPath& home = model.env().roots().home;
    // Counts on across both sections, in the order `headersOf` used: after three removed apps, the
    // installers' header is number 3. Changing the order of the sections in one place alone would
    // mix up the headers.
    qsizetype nextHeader = 0;
    const auto section = [&](const QString& key, const Words::families::Heading& heading,
                             const std::vector<views::LeftoverGroup>& groups) {
        if (groups.empty())
            return;
        LeftoverLineData& title = lines.emplace_back();
        title.key = QStringLiteral("heading:") + key;
        title.kind = QStringLiteral("heading");
        title.text = qtext(heading.title());
        title.note = qtext(heading.note());
        // Taken after the heading is added, so the heading stays outside the card.
        const qsizetype first = lines.size();
        for (const views::LeftoverGroup& group : groups) {
            const bool open = open_.contains(group.name);
            LeftoverLineData& line = lines.emplace_back(headers_[nextHeader++]);
            line.tick = tickName(views::groupTick(*plan, group));
            line.open = open;
            if (!open)
                continue;
            // Copied before the items are added, because the list may move its lines as it grows
            // and leave `line` dangling.
            const QString name = line.group;
            stillOpen.insert(group.name);
            for (const std::size_t at : group.items) {
                const Match& item = plan->items()[at];
                const views::LeftoverRow shown = views::leftoverRow(*plan, at, group.name, home);
                const QString path = qtext(item.path.string());
                LeftoverLineData& row = lines.emplace_back();
                // The path makes the key, as two items can share a file name.
                row.key = QStringLiteral("item:") + path;
                row.kind = QStringLiteral("item");
                row.text = qtext(shown.fileName);
                row.group = name;
                row.size = qtext(shown.size);
                row.tick = shown.ticked ? QStringLiteral("on") : QStringLiteral("off");
                row.path = path;
                row.needsRoot = shown.needsRoot;
                row.help = qtext(shown.help);
            }
        }
        const qsizetype last = lines.size() - 1;
        lines[first].edge = first == last ? QStringLiteral("both") : QStringLiteral("top");
        if (last != first)
            lines[last].edge = QStringLiteral("bottom");
    };
    section(QStringLiteral("gone"), Words::leftovers::gone, sections_.gone);
    if (sections_.installers)
        section(QStringLiteral("installers"), Words::leftovers::installers, {*sections_.installers});
    open_ = std::move(stillOpen);
    // Both are filled from the same lines in the same pass, which keeps their indexes in step for
    // `standAt`.
    kinds_.clear();
    kinds_.reserve(static_cast<std::size_t>(lines.size()));
    keys_.clear();
    keys_.reserve(lines.size());
    for (const LeftoverLineData& line : lines) {
        kinds_.push_back(line.kind == QStringLiteral("group")  ? views::LeftoverLineKind::group
                         : line.kind == QStringLiteral("item") ? views::LeftoverLineKind::item
                         : line.kind == QStringLiteral("note") ? views::LeftoverLineKind::note
                                                               : views::LeftoverLineKind::heading);
        keys_.push_back(line.key);
    }
    // The keyboard stays on its line wherever the line went; on an item of a group just closed it goes to
    // the group's chevron; on a line gone it goes to the line that took its place.
    views::LeftoverSpot spot = spot_;
    if (const qsizetype at = spotKey_.isEmpty() ? -1 : keys_.indexOf(spotKey_); at >= 0) {
        spot.line = at;
    } else if (const qsizetype group = spotGroupKey_.isEmpty() ? -1 : keys_.indexOf(spotGroupKey_); group >= 0) {
        spot = {.line = group, .chevron = true};
    }
    // The spot is settled before the signals, so that what they wake reads a position that fits
    // the new lines.
    standAt(spot);
    lines_->replace(lines);
    emit changed();
    emit spotChanged();
}

} // namespace uninstall::quick
