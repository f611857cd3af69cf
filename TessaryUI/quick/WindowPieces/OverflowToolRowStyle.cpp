/*
 * Bridges the toolkit-neutral overflow row and row icon button to QML. Each style's `choose`
 * rebuilds its look from the current inputs and passes it to `keep` with the stored one. Fitting
 * and the menu value are not part of the look: QML calls them directly, and they convert the
 * titles to UTF-8 strings before handing them to `OverflowToolRow`.
 */
#include "TessaryUI/quick/WindowPieces/OverflowToolRowStyle.h"

#include "TessaryUI/WindowPieces/OverflowToolRow.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <string>
#include <vector>

namespace tessary::ui::quick {

namespace {

// Keeps order, duplicates and empty titles, so positions and counts in the result match the QML
// list.
std::vector<std::string> toolTitles(const QStringList& titles)
{
    std::vector<std::string> out;
    out.reserve(std::size_t(titles.size()));
    for (const auto& title : titles)
        out.push_back(title.toStdString());
    return out;
}

} // namespace

OverflowToolRowStyle::OverflowToolRowStyle(QObject* parent) : Style(parent), widths_(OverflowToolRow::titleFont) {}

// Not const, because measuring a title that is new to `widths_` adds it to that cache.
int OverflowToolRowStyle::fitCount(const QStringList& tools, const QStringList& pinned, qreal width)
{
    return int(OverflowToolRow::fitCount(toolTitles(tools), toolTitles(pinned), width,
                                         [this](std::string_view title) { return widths_(title); }));
}

QString OverflowToolRowStyle::menuValue(const QStringList& titles) const
{
    return QString::fromStdString(OverflowToolRow::menuValue(toolTitles(titles)));
}

OverflowToolRowStyleLook OverflowToolRowStyle::build(const StyleContext&) const
{
    // `moreSymbol` is converted with its explicit length, so the conversion does not rely on a
    // terminating null.
    return {
        .height = OverflowToolRow::height,
        .spacing = OverflowToolRow::spacing,
        .minimumSpacer = OverflowToolRow::minimumSpacer,
        .moreTitle = QString::fromStdString(OverflowToolRow::moreTitle()),
        .moreSymbol =
            QString::fromUtf8(OverflowToolRow::moreSymbol.data(), qsizetype(OverflowToolRow::moreSymbol.size())),
    };
}

bool OverflowToolRowStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

RowIconButtonStyle::RowIconButtonStyle(QObject* parent) : Style(parent) {}

RowIconButtonStyleLook RowIconButtonStyle::build(const StyleContext& context) const
{
    // The look still holds colour tokens; they become concrete colours below, for the scheme of
    // the context.
    const RowIconButtonLook look = rowIconButtonLook(enabled_);
    return {
        .diameter = look.diameter,
        .symbolSize = look.symbolFont.size,
        .symbolWeight = int(toQFontWeight(look.symbolFont.weight)),
        .symbolColor = toQColor(look.symbolColor, context.scheme),
        .fill = toQColor(look.fill, context.scheme),
        .opacity = look.opacity,
    };
}

bool RowIconButtonStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
