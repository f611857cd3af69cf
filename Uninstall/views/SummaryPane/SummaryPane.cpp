#include "Uninstall/views/SummaryPane/SummaryPane.h"

#include "Uninstall/model/state/UninstallModel.h"
#include "UninstallCore/removal/Protection.h"
#include "UninstallCore/resources/CoreTexts.h"
#include "UninstallCore/words/Words.h"

#include <unordered_set>

namespace uninstall::views {

namespace {

std::string noteSymbol(const RemovalSummary::Note& note)
{
    struct Symbols {
        std::string operator()(const RemovalSummary::Note::Open&) const { return "power"; }
        std::string operator()(const RemovalSummary::Note::Password&) const { return "lock"; }
        std::string operator()(const RemovalSummary::Note::SystemPart&) const { return "puzzlepiece.extension"; }
        std::string operator()(const RemovalSummary::Note::Restart&) const { return "arrow.clockwise"; }
    };
    return std::visit(Symbols{}, note.value);
}

bool isLauncherSource(AppSource source)
{
    return source == AppSource::steam || source == AppSource::battleNet || source == AppSource::jetBrains;
}

} // namespace

PaneState paneState(const std::optional<RemovalSummary>& summary, bool finding, bool anyTicked, bool rowChosen)
{
    if (summary && (!summary->apps().empty() || summary->plan().purpose() != Purpose::uninstall))
        return PaneState::summary;
    if (finding && !anyTicked && rowChosen)
        return PaneState::looking;
    if (finding)
        return PaneState::finding;
    return PaneState::empty;
}

PaneState paneState(const UninstallModel& model)
{
    return paneState(model.summary(), model.finding(), !model.list().ticks().selected().empty(),
                     model.selectedRow().has_value());
}

std::vector<SummaryNote> summaryNotes(const UninstallModel& model, const RemovalSummary& summary)
{
    std::vector<SummaryNote> notes;
    const std::vector<AppIdentity>& apps = summary.apps();
    const AppIdentity* only = apps.size() == 1 ? &apps.front() : nullptr;

    if (!model.stuck().empty()) {
        std::vector<std::string> names;
        for (const Blocker& blocker : model.stuck())
            names.push_back(blocker.name);
        notes.push_back({.kind = NoteKind::stillOpen,
                         .symbol = "exclamationmark.triangle",
                         .text = Words::note.stillOpen(names),
                         .skipOpen = apps.size() >= 2,
                         .cancel = true});
    }
    if (only) {
        const Protection protection = model.protection();
        const auto refusal = protection.refusalFor(*only);
        if (refusal && !(model.removingSelf() && *refusal == Protection::Refusal::itself))
            notes.push_back({.kind = NoteKind::refusal, .symbol = "lock.shield", .text = Words::refusal(*refusal)});
    }
    for (const LeftOut& out : model.leftOut())
        notes.push_back(
            {.kind = NoteKind::leftOut, .symbol = "lock.shield", .text = Words::note.leftOut(out.name, out.refusal)});
    if (model.stuck().empty())
        for (const RemovalSummary::Note& note : summary.notes())
            notes.push_back({.kind = NoteKind::summary, .symbol = noteSymbol(note), .text = Words::note(note)});
    if (const auto& findings = model.findings(); findings && !findings->unreadable.empty())
        notes.push_back({.kind = NoteKind::unread,
                         .symbol = "eye.slash",
                         .text = Words::note.reduced(static_cast<Words::Count>(findings->unreadable.size())),
                         .allow = true});
    if (only && only->webApp && only->webApp->browser != "Safari")
        notes.push_back(
            {.kind = NoteKind::webAppData, .symbol = "globe", .text = Words::webapp::dataNote(only->webApp->browser)});
    if (only && isLauncherSource(only->source))
        notes.push_back(
            {.kind = NoteKind::launcher, .symbol = "gamecontroller", .text = Words::games::launcherNote(only->source)});
    if (model.removingSelf())
        notes.push_back({.kind = NoteKind::removingSelf, .symbol = "xmark.app", .text = CoreTexts::selfDetail()});
    return notes;
}

} // namespace uninstall::views
