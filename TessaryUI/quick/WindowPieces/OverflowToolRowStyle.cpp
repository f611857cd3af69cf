#include "TessaryUI/quick/WindowPieces/OverflowToolRowStyle.h"

#include "TessaryUI/WindowPieces/OverflowToolRow.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <string>
#include <vector>

namespace tessary::ui::quick {

namespace {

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

int OverflowToolRowStyle::fitCount(const QStringList& tools, const QStringList& pinned, qreal width)
{
    return int(OverflowToolRow::fitCount(toolTitles(tools), toolTitles(pinned), width,
                                         [this](std::string_view title) { return widths_(title); }));
}

QString OverflowToolRowStyle::menuValue(const QStringList& titles) const
{
    return QString::fromStdString(OverflowToolRow::menuValue(toolTitles(titles)));
}

QVariantMap OverflowToolRowStyle::build(const StyleContext&) const
{
    return {
        {QStringLiteral("height"), OverflowToolRow::height},
        {QStringLiteral("spacing"), OverflowToolRow::spacing},
        {QStringLiteral("minimumSpacer"), OverflowToolRow::minimumSpacer},
        {QStringLiteral("moreTitle"), QString::fromStdString(OverflowToolRow::moreTitle())},
        {QStringLiteral("moreSymbol"),
         QString::fromUtf8(OverflowToolRow::moreSymbol.data(), qsizetype(OverflowToolRow::moreSymbol.size()))},
    };
}

RowIconButtonStyle::RowIconButtonStyle(QObject* parent) : Style(parent) {}

QVariantMap RowIconButtonStyle::build(const StyleContext& context) const
{
    const RowIconButtonLook look = rowIconButtonLook(enabled_);
    return {
        {QStringLiteral("diameter"), look.diameter},
        {QStringLiteral("symbolSize"), look.symbolFont.size},
        {QStringLiteral("symbolWeight"), int(toQFontWeight(look.symbolFont.weight))},
        {QStringLiteral("symbolColor"), toQColor(look.symbolColor, context.scheme)},
        {QStringLiteral("fill"), toQColor(look.fill, context.scheme)},
        {QStringLiteral("opacity"), look.opacity},
    };
}

} // namespace tessary::ui::quick
