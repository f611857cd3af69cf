#pragma once

#include "UninstallCore/removal/RemovalSummary.h"

#include <optional>
#include <string>
#include <vector>

namespace uninstall {

class UninstallModel;

namespace views {

/// What the right side of the apps area shows, the first that holds: the summary of a plan; the title of
/// the chosen app while its files are found; the centred line while a batch is searched; the suggestions.
enum class PaneState { summary, looking, finding, empty };

/// `summary` counts only when its plan holds an app or is not an uninstall; `looking` needs no app
/// ticked and a chosen row.
PaneState paneState(const std::optional<RemovalSummary>& summary, bool finding, bool anyTicked, bool rowChosen);
/// The pane's state from the model's values.
PaneState paneState(const UninstallModel& model);

/// The kinds of note the summary shows, in the order they stand.
enum class NoteKind { stillOpen, refusal, leftOut, summary, unread, webAppData, launcher, removingSelf };

/// One note of the summary and the buttons it carries.
struct SummaryNote {
    NoteKind kind = NoteKind::summary;
    std::string symbol = {};
    std::string text = {};
    /// "Skip Open Apps": only while two or more apps are planned.
    bool skipOpen = false;
    /// "Cancel", which empties the apps still open.
    bool cancel = false;
    /// "Allow", which opens the Full Disk Access settings.
    bool allow = false;
    friend bool operator==(const SummaryNote&, const SummaryNote&) = default;
};

/// The notes above the lists, in order: apps still open (which hide the summary's own notes), the one
/// app's refusal (none for the uninstaller's own entry while it removes itself), each app left out of
/// the batch, the summary's notes, folders not read, a web app's data kept in its browser, a game's
/// launcher not told, and the uninstaller removing itself.
std::vector<SummaryNote> summaryNotes(const UninstallModel& model, const RemovalSummary& summary);

} // namespace views
} // namespace uninstall
