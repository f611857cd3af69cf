/*
 * Builds the headers of the summary pane, for one app or for a batch, and runs the More menu.
 * Sizes and counts in the headers come from the plan's ticked items, while the size in a batch row
 * comes from the model's app list. The menu's items are chosen by the app and the model's
 * protection, then titled and run by separate switches, so a new item needs a case in both.
 */
#include "Uninstall/views/SummaryPane/SummaryHeaders.h"

#include "TessaryKit/text/Formatting.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "UninstallCore/catalog/MachO.h"
#include "UninstallCore/catalog/Maker.h"
#include "UninstallCore/removal/Protection.h"
#include "UninstallCore/words/Words.h"

#include <algorithm>
#include <unordered_set>

namespace uninstall::views {

namespace {

using State = SignatureFacts::State;

// Protection answers with a refusal or with nothing; the reason itself is not used here.
bool refused(const UninstallModel& model, const AppIdentity& app)
{
    return model.protection().refusalFor(app).has_value();
}

platform::URL fileURL(const ItemPath& path) { return platform::URL::fileURL(path.string()); }

} // namespace

// The order is fixed: signature first, then whether the app can run on this Mac, then its source.
// A part with nothing to tell adds no text, so the number of facts varies.
std::vector<std::string> appFacts(const AppIdentity& app)
{
    std::vector<std::string> facts;
    switch (app.signature.state) {
    case State::unsigned_:
        facts.push_back(Words::fact::notSigned());
        break;
    case State::broken:
        facts.push_back(Words::fact::broken());
        break;
    case State::adHoc:
        facts.push_back(Words::fact::adHoc());
        break;
    case State::signed_:
        // An Apple app gets a single fact. Any other signed app gets two: its team, or just that
        // it is signed when no team is known, and whether it is notarized.
        if (app.isApple()) {
            facts.push_back(Words::fact::apple());
        } else {
            facts.push_back(app.signature.teamID ? Words::fact::team(*app.signature.teamID) : Words::fact::isSigned());
            facts.push_back(app.signature.notarized ? Words::fact::notarized() : Words::fact::notNotarized());
        }
        break;
    }
    switch (MachO::fit(app.architectures)) {
    case MachO::Fit::cannotRun:
        facts.push_back(Words::fact::cannotRun());
        break;
    case MachO::Fit::rosetta:
        facts.push_back(Words::fact::rosetta());
        break;
    // Neither a native app nor one whose fit is unknown gets a fact, so a missing fact does not
    // prove that the app runs.
    case MachO::Fit::native:
    case MachO::Fit::unknown:
        break;
    }
    if (app.source != AppSource::other)
        facts.push_back(Words::source(app.source));
    return facts;
}

std::vector<std::string> factsLine(const AppIdentity& app)
{
    // A web app returns here, so its version and maker are not looked at.
    if (app.webApp)
        return {Words::webapp::line(app.webApp->browser, app.webApp->site)};
    std::vector<std::string> line;
    if (app.version)
        line.push_back(Words::detail::version(*app.version));
    if (const auto maker = Maker::name(app)) {
        line.push_back("\u00b7");
        line.push_back(*maker);
    }
    return line;
}

AppHeaderFacts appHeader(const AppIdentity& app, const RemovalSummary& summary)
{
    const Plan& plan = summary.plan();
    const std::int64_t size = plan.tickedSize(), files = plan.tickedOutsideApps();
    AppHeaderFacts facts{.name = app.title(),
                         .size = size,
                         .sizeText = tessary::Formatting::bytes(size),
                         .files = files,
                         .line = Words::summary::line(summary)};
    // Reads the name, size and file count set above, so what is spoken matches what is shown.
    facts.spokenSize = Words::ax::summary(facts.name, facts.size, facts.files);
    facts.cannotRun = MachO::fit(app.architectures) == MachO::Fit::cannotRun;
    // Looks at the kind of each plan item and not at its tick, so unticking the bundle does not
    // take the menu away.
    facts.showsMore = std::ranges::any_of(plan.items(), [](const Match& match) { return match.kind == Kind::bundle; });
    return facts;
}

std::vector<MoreItem> moreItems(const UninstallModel& model, const AppIdentity& app)
{
    std::vector<MoreItem> items{MoreItem::open, MoreItem::showInFinder, MoreItem::about};
    // Reset is left out rather than shown disabled, and when present it stands between about and
    // hide.
    if (!app.isApple() && !refused(model, app))
        items.push_back(MoreItem::reset);
    items.push_back(MoreItem::hide);
    return items;
}

std::string moreItemTitle(MoreItem item, const AppIdentity& app)
{
    switch (item) {
    case MoreItem::open:
        return Words::detail::open();
    case MoreItem::showInFinder:
        return Words::detail::showInFinder();
    case MoreItem::about:
        return Words::summary::about();
    case MoreItem::reset:
        return Words::summary::reset(app.title());
    case MoreItem::hide:
        return Words::ignore::hide();
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return {};
}

void runMoreItem(UninstallModel& model, const AppIdentity& app, MoreItem item)
{
    // The calls to the system can be unset; open and reveal are tested before use, and the click
    // then does nothing.
    const tessary::ui::MacCalls& calls = model.env().calls();
    switch (item) {
    case MoreItem::open:
        if (calls.open)
            calls.open(fileURL(app.path));
        break;
    case MoreItem::showInFinder:
        if (calls.reveal)
            calls.reveal({fileURL(app.path)});
        break;
    // Nothing to do in the model: the view handles this item itself.
    case MoreItem::about:
        break;
    case MoreItem::reset:
        model.confirmReset();
        break;
    case MoreItem::hide:
        model.hide(app);
        break;
    }
}

BatchHeaderFacts batchHeader(const UninstallModel& model, const RemovalSummary& summary)
{
    const Plan& plan = summary.plan();
    BatchHeaderFacts facts{
        .title = Words::summary::batchTitle(static_cast<Words::Count>(summary.apps().size()), plan.tickedSize()),
        .line = Words::summary::line(summary)};
    const std::vector<AppRow>& rows = model.list().rows();
    for (const AppIdentity& app : summary.apps()) {
        // The summary's apps are matched to the list's rows by path, because two installed copies
        // can share an identifier or a name.
        const auto row = std::ranges::find_if(rows, [&](const AppRow& each) { return each.identity.path == app.path; });
        // The end test comes first so that a missing row is not read. An app without a row, or
        // with a row not yet measured, gets an empty size and not a zero.
        const bool sized = row != rows.end() && row->size;
        facts.rows.push_back({.path = app.path,
                              .name = app.title(),
                              .title = Words::isolated(app.title()),
                              .size = sized ? tessary::Formatting::bytes(*row->size) : std::string(),
                              .untickLabel = Words::menu::untickAll() + " " + Words::isolated(app.title())});
    }
    return facts;
}

} // namespace uninstall::views
