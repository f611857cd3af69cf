#include "TessaryUI/quick/FlowShell/AreaSidebarStyle.h"

#include "TessaryUI/FlowShell/AreaSidebar.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

namespace {

std::optional<AreaBusy> busyOf(const QVariant& busy)
{
    if (!busy.isValid() || busy.isNull())
        return std::nullopt;
    if (busy.typeId() == QMetaType::QString)
        return busy.toString() == QLatin1String("unknown") ? std::optional(AreaBusy::unknown()) : std::nullopt;
    bool number = false;
    const double done = busy.toDouble(&number);
    return number ? std::optional(AreaBusy::fraction(done)) : std::nullopt;
}

} // namespace

AreaSidebarStyle::AreaSidebarStyle(QObject* parent) : Style(parent) {}

QString AreaSidebarStyle::spokenValue(const QVariant& busy, const QVariant& count, const QString& countSpoken) const
{
    bool number = false;
    const qint64 shown = count.toLongLong(&number);
    return QString::fromStdString(AreaSidebar::spokenValue(
        busyOf(busy), number && !count.isNull() ? std::optional<std::int64_t>(shown) : std::nullopt,
        countSpoken.toStdString()));
}

double AreaSidebarStyle::progressLineWidth(double fraction) const { return AreaSidebar::progressLineWidth(fraction); }

int AreaSidebarStyle::shortcutDigit(int index) const
{
    return index < 0 ? 0 : AreaSidebar::shortcutDigit(static_cast<std::size_t>(index)).value_or(0);
}

QVariantMap AreaSidebarStyle::build(const StyleContext& context) const
{
    const ColorScheme scheme = context.scheme;
    const Accent& accent = context.accent;
    const auto color = [&](const Color& token) { return toQColor(token, scheme); };
    return {
        {QStringLiteral("width"), AreaSidebar::width},
        {QStringLiteral("tileWidth"), 64},
        {QStringLiteral("iconWidth"), AreaSidebar::iconWidth},
        {QStringLiteral("iconHeight"), AreaSidebar::iconHeight},
        {QStringLiteral("iconRadius"), 8},
        // A symbol of the set fills two thirds of its square: a square of 24 draws the 17-point symbol
        // of a tile.
        {QStringLiteral("symbolSize"), 24},
        {QStringLiteral("symbolWeight"), static_cast<int>(toQFontWeight(FontWeight::semibold))},
        {QStringLiteral("busyLift"), 3},
        {QStringLiteral("progressWidth"), AreaSidebar::progressWidth},
        {QStringLiteral("progressHeight"), AreaSidebar::progressHeight},
        {QStringLiteral("progressBottom"), 3},
        {QStringLiteral("columnFill"), color(Surface::control().opacity(0.5))},
        {QStringLiteral("hairline"), color(Surface::hairline())},
        {QStringLiteral("titleFont"), toQFont(Font::labelSmall.weighted(FontWeight::medium))},
        {QStringLiteral("countFont"), toQFont(Font::roundedSmall)},
        {QStringLiteral("selectedTop"), color(accent.top)},
        {QStringLiteral("selectedBottom"), color(accent.bottom)},
        {QStringLiteral("selectedShadow"), color(accent.top.opacity(0.35))},
        {QStringLiteral("selectedSymbol"), color(Ink::onAccent())},
        {QStringLiteral("selectedTitle"), color(Ink::primary())},
        {QStringLiteral("selectedTrack"), color(Ink::onAccent().opacity(0.3))},
        {QStringLiteral("selectedTint"), color(Ink::onAccent())},
        {QStringLiteral("symbol"), color(Ink::secondary())},
        {QStringLiteral("title"), color(Ink::secondary())},
        {QStringLiteral("track"), color(Surface::controlStroke())},
        {QStringLiteral("tint"), color(accent.ink)},
    };
}

} // namespace tessary::ui::quick
