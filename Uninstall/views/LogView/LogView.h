#pragma once

#include "UninstallCore/journal/Journal.h"
#include "UninstallCore/journal/JournalRun.h"
#include "UninstallCore/paths/ItemPath.h"
#include "platform/base/UUID.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace uninstall::views {

/// What a run's row shows at its end.
enum class LogTrailing : std::uint8_t {
    /// Everything stayed: nothing to put back.
    nothing,
    /// "Already put back".
    alreadyPutBack,
    /// The Put Back button.
    putBack,
};

/// What the log's pane shows, decided in this order: that the journal kept from earlier starts is still
/// being read (the runs known so far are not the log), the runs, or that nothing was removed yet.
enum class LogPane : std::uint8_t { reading, runs, empty };

LogPane logPane(bool readingJournal, std::size_t runs);

/// The header of one run of the removal log. Its details are made only when the row is open.
struct LogRow {
    platform::UUID id = platform::UUID::random();
    std::string title = {};
    /// The date, a middle dot, and how many items of what size went.
    std::string line = {};
    LogTrailing trailing = LogTrailing::nothing;
    /// The Put Back button can be pressed: no move or put back runs.
    bool putBackEnabled = false;

    friend bool operator==(const LogRow&, const LogRow&) = default;
};

/// One line of an open row's details.
struct LogDetail {
    std::string text;
    /// A skipped item rather than an item that went.
    bool skip = false;

    friend bool operator==(const LogDetail&, const LogDetail&) = default;
};

/// The apps of a run as an "and" list, or "Leftovers" for a run without apps.
std::string runTitle(const std::vector<std::string>& appNames);

/// The row of a run. `zone` names the time zone its date is written in, empty for the machine's.
LogRow logRow(const JournalRun& run, bool working, std::string_view zone = {});

/// Makes the rows of the journal again and again, remembering each run's row, so that a row costs
/// nothing per entry once its run was seen: a closed row of ten thousand entries costs what an empty
/// one does. A run keeps its apps and date for good; a sweep merged into it adds entries, and a put
/// back dates it.
class LogRows {
public:
    /// The rows in the journal's order (newest first).
    std::vector<LogRow> rows(const Journal& journal, bool working, std::string_view zone = {});

private:
    struct Seen {
        std::size_t entries = 0;
        bool putBack = false;
        LogRow row;
    };
    std::unordered_map<platform::UUID, Seen> seen_;
};

/// The run's entries, each "~/Library/Caches/x · 2 KB", then its skips, "b.plist: Already gone".
std::vector<LogDetail> logDetails(const JournalRun& run, const ItemPath& home);

/// The path with the home folder written "~".
std::string shortPath(const ItemPath& path, const ItemPath& home);

} // namespace uninstall::views
