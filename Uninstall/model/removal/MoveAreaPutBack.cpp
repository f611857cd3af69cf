#include "Uninstall/model/removal/MoveStart.h"

#include "TessaryUI/DoingPieces/Announce.h"
#include "Uninstall/model/executor/Disposal.h"
#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/dock/DockTiles.h"
#include "UninstallCore/removal/PutBack.h"
#include "UninstallCore/words/Words.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace uninstall {

namespace {

/// Whether the path lies in the Mac's folder as the disk reaches it: below the folder, with no "." or
/// ".." part and no link on the way down to it, since a link inside the Mac may lead anywhere.
bool reachedInside(const ItemPath& path, const ItemPath& folder, const FileSystem& fs)
{
    const auto below = path.partsBelow(folder);
    if (!below)
        return false;
    ItemPath at = folder;
    for (std::size_t index = 0; index < below->size(); ++index) {
        const std::string& part = (*below)[index];
        if (part == "." || part == "..")
            return false;
        at = at.appending(part);
        if (index + 1 < below->size())
            if (const auto node = fs.node(at); node && node->isLink())
                return false;
    }
    return true;
}

/// On a Mac in a folder, the entries whose place or item lies outside it (a journal edited by hand, or
/// one that came along with a Mac folder copied elsewhere) are taken out of the run and refused, last
/// entry first as put back walks: nothing outside the Mac is looked at or moved.
std::vector<PutBack::Refused> takeOutside(JournalRun& run, const Places& env)
{
    std::vector<PutBack::Refused> refused;
    const auto& folder = env.macFolder();
    if (!folder)
        return refused;
    std::vector<JournalEntry> inside;
    for (auto& entry : run.entries) {
        if (reachedInside(entry.original, *folder, *env.fs()) && reachedInside(entry.trashed, *folder, *env.fs()))
            inside.push_back(std::move(entry));
        else
            refused.insert(refused.begin(), {std::move(entry), PutBack::Why::outside});
    }
    run.entries = std::move(inside);
    return refused;
}

/// Whether an entry that did not come back still lies where it landed, as put back would know it.
bool anyLeftInTrash(const PutBack::Result& result, const PutBack& putBack)
{
    return std::ranges::any_of(result.refused,
                               [&](const PutBack::Refused& refused) { return putBack.inTrash(refused.entry); });
}

} // namespace

bool MoveArea::hasLastPutBackRun() const
{
    const auto& runs = fields_.journal().runs;
    if (runs.empty())
        return false;
    const auto& newest = runs.front();
    return !newest.putBack && !newest.entries.empty() &&
           !(fields_.sweepingRun() && *fields_.sweepingRun() == newest.id);
}

std::optional<JournalRun> MoveArea::lastPutBackRun() const
{
    if (!hasLastPutBackRun())
        return std::nullopt;
    return fields_.journal().runs.front();
}

void MoveArea::putBack(const JournalRun& run)
{
    if (fields_.working())
        return;
    if (fields_.sweepingRun() && *fields_.sweepingRun() == run.id)
        return;
    fields_.working.set(true);
    fields_.workingArea.set(fields_.area());
    fields_.workingIsPutBack.set(true);
    fields_.progress.set(std::nullopt);
    const std::weak_ptr<MoveArea> weak = self_;
    const auto putBackOf = [weak, env = env_, main = main_](JournalRun copy) {
        Task::start(Priority::userInitiated, [weak, run = std::move(copy), env, main](std::stop_token) mutable {
            const PutBack putting(env.fs(), env.trash(), env.rootTrash());
            auto end = disposal::share<PutBackEnd>();
            JournalRun inside = run;
            auto outside = takeOutside(inside, env);
            end->restored = putting.run(inside);
            // What lies outside the Mac can never come back here: it keeps no run offered.
            end->leftInTrash = anyLeftInTrash(end->restored, putting);
            end->restored.refused.insert(end->restored.refused.begin(), std::make_move_iterator(outside.begin()),
                                         std::make_move_iterator(outside.end()));
            end->date = platform::Date::now();
            end->run = std::move(run);
            main->post([weak, end] {
                if (const auto moves = weak.lock())
                    moves->finishPutBack(*end);
            });
        });
    };
    // The copy shares the run's items, which may be tens of thousands: the job changes none of them.
    putBackOf(run);
}

void MoveArea::finishPutBack(PutBackEnd& end)
{
    JournalRun& run = end.run;
    PutBack::Result& restored = end.restored;
    const bool leftInTrash = end.leftInTrash;
    // Apps that came back get their launch jobs enabled again.
    const BundleReader reader{.fs = env_.fs(), .signatures = env_.signatures(), .roots = env_.roots()};
    bool bundleBack = false;
    for (const auto& entry : restored.restored) {
        if (entry.kind != Kind::bundle)
            continue;
        bundleBack = true;
        if (!env_.launchStop())
            continue;
        if (const auto app = reader.read(entry.original))
            env_.launchStop()->forApp(*app, *env_.fs());
    }
    // An app that came back is measured again by the load that follows, not left as one whose size is
    // not known: a measure that failed while it moved, or before, said nothing of it as it is now.
    if (bundleBack) {
        auto unknown = fields_.sizeUnknown();
        for (const auto& entry : restored.restored)
            if (entry.kind == Kind::bundle)
                unknown.erase(entry.original);
        if (unknown != fields_.sizeUnknown())
            fields_.sizeUnknown.set(std::move(unknown));
    }
    // Their Dock tiles return, in one write however many came back.
    if (run.dockTiles && bundleBack && env_.dock())
        if (const auto preferences = env_.dock()->read())
            (void)env_.dock()->write(DockTiles::restoring(*run.dockTiles, *preferences));

    // A run counts as put back once something came back, or once nothing of it is left in the Trash to
    // bring back (a put back cut short after its last item): one of which nothing came back while items
    // wait in the Trash stays offered, as what refused them may pass.
    if (restored.countsAsPutBack() || !leftInTrash) {
        run.putBack = end.date;
        if (fields_.journal().run(run.id)) {
            // The date is all that changes of the run: it is set where the run lies.
            fields_.journal.change([id = run.id, date = end.date](Journal& journal) {
                if (JournalRun* held = journal.run(id))
                    held->putBack = date;
            });
            saveJournal(std::nullopt);
        }
    }
    // The result goes where the put back was asked for, which is the area shown then.
    const Area asked = fields_.workingArea().value_or(fields_.area());
    fields_.working.set(false);
    fields_.workingArea.set(std::nullopt);
    fields_.askingToQuit.set(false);

    // The run's result screen counts as shown only in that area: another area's result of the run (the
    // move's, kept while the log is looked at) is one the user does not see.
    const bool held = fields_.result() && fields_.result()->run.id == run.id;
    const bool shown = held && fields_.result()->area == asked;
    const bool counts = restored.countsAsPutBack();
    const std::string done = Words::result::putBackDone(static_cast<Words::Count>(restored.restored.size()));
    // The result shown is changed where it lies: its run only gains the date of its put back.
    const auto showBack = [&] {
        fields_.result.change([&](std::optional<Outcome>& outcome) {
            outcome->run.putBack = run.putBack;
            outcome->putBack = std::move(restored);
        });
    };
    if (!counts || (!shown && !restored.refused.empty())) {
        // Nothing came back, or not all of it: the outcome tells how many came back and each refusal's
        // reason, where the put back was asked for. What came back is announced.
        if (shown)
            showBack();
        else
            fields_.result.set(Outcome{.run = std::move(run),
                                       .putBack = std::move(restored),
                                       .area = asked,
                                       .stayed = std::vector<Match>{},
                                       .retry = {}});
        if (counts)
            tessary::ui::Announce::post(done);
    } else {
        // All of it came back. A result of the run held elsewhere shows it put back, no longer offering it.
        if (held)
            showBack();
        if (!shown)
            fields_.message.set(done);
        tessary::ui::Announce::post(done);
    }
    reload();
}

} // namespace uninstall
