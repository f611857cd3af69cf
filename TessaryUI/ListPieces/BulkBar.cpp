/*
 * Fills a BulkBar either for ticked rows, with both tick callbacks, or for a selection, with the
 * owner's actions and no tick callbacks.
 */
#include "TessaryUI/ListPieces/BulkBar.h"

#include "TessaryKit/text/Copy.h"

namespace tessary::ui {

BulkBar BulkBar::counting(std::int64_t ticked, std::int64_t total, std::optional<std::string_view> size, Untick untick,
                          std::function<void()> tickAllShown, std::function<void()> untickAll)
{
    BulkBar bar;
    bar.line = Copy::Ticks::tally(ticked, total, size);
    bar.untickTitle = untick == Untick::shown ? Copy::Ticks::noneShown() : Copy::Ticks::none();
    bar.canUntick = ticked > 0;
    bar.tickAllShown = std::move(tickAllShown);
    bar.untickAll = std::move(untickAll);
    return bar;
}

BulkBar BulkBar::selected(std::int64_t selected, std::vector<Action> actions)
{
    BulkBar bar;
    bar.line = Copy::Ticks::selected(selected);
    bar.untickTitle = Copy::Ticks::none();
    // The test matters because resize would pad a shorter list with empty actions: 2 stay 2, while
    // 5 become the first 3.
    if (actions.size() > maxActions)
        actions.resize(maxActions);
    bar.actions = std::move(actions);
    return bar;
}

} // namespace tessary::ui
