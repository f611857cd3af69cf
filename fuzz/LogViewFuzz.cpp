// The log area's reading of a journal (`LogRows`, `logRow`, `logDetails`): a journal that decodes never
// crashes the rows or their details; there is one row per run, in the journal's order, each with its
// run's identity; the rows remembered give the same rows again, and for runs of distinct identities
// they are the rows of a fresh look; each run's details hold one line per entry and per skip.
//
// The input: the text of journal.json.

#include "Uninstall/views/LogView/LogView.h"
#include "UninstallCore/journal/Journal.h"
#include "fuzz/JSONRoundTrip.h"

#include <set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace uninstall;
    const auto json = platform::json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json)
        return 0;
    const auto journal = fuzz::decoded<Journal>(*json);
    if (!journal)
        return 0;
    views::LogRows rows;
    const auto first = rows.rows(*journal, false, "UTC");
    fuzz::check(first.size() == journal->runs.size(), "one row per run");
    std::set<platform::UUID> ids;
    for (std::size_t i = 0; i < first.size(); ++i) {
        fuzz::check(first[i].id == journal->runs[i].id, "the rows keep the journal's order");
        ids.insert(journal->runs[i].id);
    }
    fuzz::check(rows.rows(*journal, false, "UTC") == first, "the rows remembered are the rows again");
    if (ids.size() == journal->runs.size())
        for (std::size_t i = 0; i < first.size(); ++i)
            fuzz::check(first[i] == views::logRow(journal->runs[i], false, "UTC"), "a row remembered is the row");
    const ItemPath home("/Users/ann");
    for (const auto& run : journal->runs)
        fuzz::check(views::logDetails(run, home).size() == run.entries.size() + run.skipped.size(),
                    "one detail per entry and per skip");
    return 0;
}
