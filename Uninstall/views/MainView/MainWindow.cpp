/*
 * Turns the model's state into what the main window's tiles, header and quit question say.
 * `HeaderFacts::of` copies what the header needs out of the model, and `countLine` and
 * `countValue` then work on that copy alone, one giving the text and the other the number in it.
 * Their branches must therefore stay in step. Tiles and header titles come from the same table, so
 * an area is called the same in both places.
 */
#include "Uninstall/views/MainView/MainWindow.h"

#include "Uninstall/model/state/UninstallModel.h"
#include "UninstallCore/words/Words.h"

#include <algorithm>
#include <numeric>

namespace uninstall::views {

namespace {

struct TileRow {
    Area area;
    const Words::Entry<>& title;
    const char* symbol;
};

// The order of the rows is the order of the tiles. An area without a row here would get no tile,
// and an empty title from `areaTitle`.
constexpr TileRow tileTable[] = {
    {.area = Area::apps, .title = Words::area::apps, .symbol = "square.grid.2x2"},
    {.area = Area::leftovers, .title = Words::area::leftovers, .symbol = "shippingbox"},
    {.area = Area::extensions, .title = Words::area::extensions, .symbol = "puzzlepiece.extension"},
    {.area = Area::updates, .title = Words::area::updates, .symbol = "arrow.down.circle"},
    {.area = Area::log, .title = Words::area::log, .symbol = "clock.arrow.circlepath"},
};

} // namespace

std::string areaTitle(Area area)
{
    for (const TileRow& row : tileTable)
        if (row.area == area)
            return row.title();
    return {};
}

bool extensionsTileShown(const UninstallModel& model)
{
    return !model.extensionsArea().known().empty() || model.area() == Area::extensions;
}

std::vector<AreaTile> areaTiles(bool leftoversAnswered, bool extensionsKnown)
{
    std::vector<AreaTile> tiles;
    for (const TileRow& row : tileTable) {
        if (row.area == Area::extensions && !extensionsKnown)
            continue;
        tiles.push_back({.area = row.area,
                         .title = row.title(),
                         .symbol = row.symbol,
                         .busy = row.area == Area::leftovers && !leftoversAnswered});
    }
    return tiles;
}

HeaderFacts HeaderFacts::of(const UninstallModel& model)
{
    // `done` asks for the state of the shown area alone, so a run finished in another area leaves
    // this header as it is.
    HeaderFacts facts{.area = model.area(),
                      .done = model.areaState(model.area()) == tessary::FlowStage::done,
                      .loading = model.loading(),
                      .shownApps = static_cast<std::int64_t>(model.list().shownCount()),
                      .updatesEnabled = model.updateSettings().enabled,
                      .readingJournal = model.readingJournal(),
                      .runs = static_cast<std::int64_t>(model.journal().runs.size())};
    if (const auto& found = model.leftovers()) {
        // Set before the loop, so that a search that found nothing gives an empty list.
        // `countLine` tells the two apart: no list reads as still searching, an empty one as none
        // found.
        facts.leftoverSizes.emplace();
        for (const Match& match : *found)
            facts.leftoverSizes->push_back(match.size);
    }
    // Findings for macOS are left out: a report of three with one for macOS counts 2, and a report
    // of macOS alone counts 0, which reads as up to date.
    if (const auto& report = model.updateReport())
        facts.updatesFound = std::ranges::count_if(
            report->found, [](const UpdateFinding& finding) { return finding.source != UpdateFinding::Source::macOS; });
    return facts;
}

std::string countLine(const HeaderFacts& facts)
{
    if (facts.done)
        return Words::preview::note();
    switch (facts.area) {
    case Area::apps:
        return facts.loading ? std::string(Words::list::loading()) : Words::list::count(facts.shownApps);
    case Area::leftovers: {
        if (!facts.leftoverSizes)
            return Words::leftovers::searching();
        if (facts.leftoverSizes->empty())
            return Words::leftovers::none();
        const auto& sizes = *facts.leftoverSizes;
        // The sum starts from a 64-bit zero because `accumulate` adds in the type of its start
        // value. With a plain 0, two leftovers of 1,500,000,000 bytes would already pass what a
        // 32-bit int holds.
        return Words::items.countSize(static_cast<Words::Count>(sizes.size()),
                                      std::accumulate(sizes.begin(), sizes.end(), std::int64_t{0}));
    }
    case Area::extensions:
        return Words::ext::title();
    case Area::updates:
        // Tested before the count, so that a number left from an earlier check does not show while
        // updates are turned off.
        if (!facts.updatesEnabled)
            return Words::updates::turnOnHint();
        if (!facts.updatesFound)
            return Words::updates::notChecked();
        return *facts.updatesFound == 0 ? std::string(Words::updates::upToDate())
                                        : Words::updates::foundHint(*facts.updatesFound);
    case Area::log:
        return facts.readingJournal ? std::string(Words::log::reading()) : Words::line::runs(facts.runs);
    }
    // Every case above returns, so only a value without a case gets here.
    return {};
}

double countValue(const HeaderFacts& facts)
{
    if (facts.done)
        return 0;
    switch (facts.area) {
    case Area::apps:
        return facts.loading ? 0 : static_cast<double>(facts.shownApps);
    case Area::leftovers:
        return facts.leftoverSizes ? static_cast<double>(facts.leftoverSizes->size()) : 0;
    case Area::extensions:
        return 0;
    case Area::updates:
        // Needs both, as the line does: with updates turned off and 4 found earlier, the line is a
        // hint without a number and the value is 0.
        return facts.updatesEnabled && facts.updatesFound ? static_cast<double>(*facts.updatesFound) : 0;
    case Area::log:
        return facts.readingJournal ? 0 : static_cast<double>(facts.runs);
    }
    return 0;
}

std::string displayName(const std::optional<platform::PlistDictionary>& information)
{
    // No information, a missing key and a value that is not text all fall through to the fixed
    // name. An empty text is returned as it is.
    if (information)
        if (auto found = information->find("CFBundleDisplayName"); found != information->end())
            if (const std::string* name = found->second.string())
                return *name;
    return "Uninstall";
}

std::string quitQuestion(const std::optional<Progress>& progress)
{
    return Words::quit::moving(progress ? progress->of : 0);
}

std::string quitQuestion(const std::optional<Progress>& progress, bool working, bool saving)
{
    // Moving items win over saving: with both true the question counts the items. With neither
    // true it counts them too, giving 0 when there is no progress.
    return !working && saving ? Words::quit::saving() : quitQuestion(progress);
}

std::string quitWaitLine(bool reopens) { return reopens ? Words::quit::waitsReopen() : Words::quit::waits(); }

} // namespace uninstall::views
