/*
 * Works out what a bulk bar shows by building a BulkBar from the style's inputs and copying its
 * words, flags and measures into the look QML reads. The bar lives only for that, so the actions
 * it is given do nothing.
 */
#include "TessaryUI/quick/ListPieces/BulkBarStyle.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryUI/ListPieces/BulkBar.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <limits>

namespace tessary::ui::quick {

BulkBarStyle::BulkBarStyle(QObject* parent) : Style(parent) {}

BulkBarStyleLook BulkBarStyle::build(const StyleContext& context) const
{
    // Only whether there is an action matters here: an empty lambda counts as one, an empty
    // std::function does not.
    const std::function<void()> shown = tickAllShown_ ? [] {} : std::function<void()>();
    BulkBar bar;
    // A selection of 0 still makes the highlight list's bar; the default of -1 makes the counting
    // one.
    if (selected_ >= 0) {
        bar = BulkBar::selected(selected_, {});
    } else {
        const std::string size = size_.toStdString();
        bar = BulkBar::counting(ticked_, total_, size_.isEmpty() ? std::nullopt : std::optional<std::string_view>(size),
                                untick_ == QLatin1String("shown") ? BulkBar::Untick::shown : BulkBar::Untick::all,
                                shown, [] {});
    }
    // The counting bar sets no limit, written as the largest int.
    const int maxActions = selected_ >= 0 ? static_cast<int>(BulkBar::maxActions) : std::numeric_limits<int>::max();
    return {
        .line = QString::fromStdString(bar.line),
        .untickTitle = QString::fromStdString(bar.untickTitle),
        .tickAllTitle = QString::fromStdString(Copy::Ticks::allShown()),
        .canUntick = bar.canUntick,
        .lineLeading = bar.lineLeading(),
        .lineFont = toQFont(Font::roundedSmall),
        .lineColor = toQColor(Ink::secondary(), context.scheme),
        .spacing = BulkBar::spacing,
        .minHeight = BulkBar::minHeight,
        .minSpacer = BulkBar::minSpacer,
        .maxActions = maxActions,
    };
}

bool BulkBarStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
