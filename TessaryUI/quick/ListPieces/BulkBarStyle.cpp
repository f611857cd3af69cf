#include "TessaryUI/quick/ListPieces/BulkBarStyle.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryUI/ListPieces/BulkBar.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <limits>

namespace tessary::ui::quick {

BulkBarStyle::BulkBarStyle(QObject* parent) : Style(parent) {}

QVariantMap BulkBarStyle::build(const StyleContext& context) const
{
    const std::function<void()> shown = tickAllShown_ ? [] {} : std::function<void()>();
    BulkBar bar;
    if (selected_ >= 0) {
        bar = BulkBar::selected(selected_, {});
    } else {
        const std::string size = size_.toStdString();
        bar = BulkBar::counting(ticked_, total_, size_.isEmpty() ? std::nullopt : std::optional<std::string_view>(size),
                                untick_ == QLatin1String("shown") ? BulkBar::Untick::shown : BulkBar::Untick::all,
                                shown, [] {});
    }
    const int maxActions = selected_ >= 0 ? static_cast<int>(BulkBar::maxActions) : std::numeric_limits<int>::max();
    return {
        {QStringLiteral("line"), QString::fromStdString(bar.line)},
        {QStringLiteral("untickTitle"), QString::fromStdString(bar.untickTitle)},
        {QStringLiteral("tickAllTitle"), QString::fromStdString(Copy::Ticks::allShown())},
        {QStringLiteral("canUntick"), bar.canUntick},
        {QStringLiteral("lineLeading"), bar.lineLeading()},
        {QStringLiteral("lineFont"), toQFont(Font::roundedSmall)},
        {QStringLiteral("lineColor"), toQColor(Ink::secondary(), context.scheme)},
        {QStringLiteral("spacing"), BulkBar::spacing},
        {QStringLiteral("minHeight"), BulkBar::minHeight},
        {QStringLiteral("minSpacer"), BulkBar::minSpacer},
        {QStringLiteral("maxActions"), maxActions},
    };
}

} // namespace tessary::ui::quick
