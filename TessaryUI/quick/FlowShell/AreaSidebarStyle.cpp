/*
 * Supplies the area sidebar's look and the answers a tile needs for its state. `build` mixes the
 * sidebar's fixed measures with colours resolved for the context's scheme and accent, and `choose`
 * passes the result to `keep` with `look_`. The functions QML calls directly do not touch the
 * look: they turn loose QML values into the types `AreaSidebar` expects and pass its answer back.
 */
#include "TessaryUI/quick/FlowShell/AreaSidebarStyle.h"

#include "TessaryUI/FlowShell/AreaSidebar.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <QVariant>

namespace tessary::ui::quick {

namespace {

// Reads QML's loosely typed busy value: 0.4 gives a fraction of 0.4, "unknown" gives the unknown
// state, and undefined, null or anything that is no number gives none, an idle area.
std::optional<AreaBusy> busyOf(const QVariant& busy)
{
    if (!busy.isValid() || busy.isNull())
        return std::nullopt;
    // Strings are settled before the number conversion, which would otherwise accept a text such
    // as "0.5" as a share done; here it means idle.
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
    // `number` tells a real 0 from a value that could not be converted, as both come back as 0. A
    // null count is ruled out separately below, so it is passed on as no count.
    const qint64 shown = count.toLongLong(&number);
    return QString::fromStdString(AreaSidebar::spokenValue(
        busyOf(busy), number && !count.isNull() ? std::optional<std::int64_t>(shown) : std::nullopt,
        countSpoken.toStdString()));
}

double AreaSidebarStyle::progressLineWidth(double fraction) const { return AreaSidebar::progressLineWidth(fraction); }

int AreaSidebarStyle::shortcutDigit(int index) const
{
    // The sign is checked before the cast, since -1 as an unsigned size would become a huge index.
    // An index without a digit comes back as 0, because QML gets a plain int and not an optional.
    return index < 0 ? 0 : AreaSidebar::shortcutDigit(static_cast<std::size_t>(index)).value_or(0);
}

AreaSidebarStyleLook AreaSidebarStyle::build(const StyleContext& context) const
{
    const ColorScheme scheme = context.scheme;
    const Accent& accent = context.accent;
    // Resolves a colour token for the current scheme, so every colour below, accent and ring
    // included, follows light and dark alike.
    const auto color = [&](const Color& token) { return toQColor(token, scheme); };
    const TileRing ring = AreaSidebar::chosenTileRing();
    return {
        .width = AreaSidebar::width,
        .tileWidth = 64,
        .iconWidth = AreaSidebar::iconWidth,
        .iconHeight = AreaSidebar::iconHeight,
        .iconRadius = 8,
        // A symbol of the set fills two thirds of its square: a square of 24 draws the 17-point symbol
        // of a tile.
        .symbolSize = 24,
        .symbolWeight = static_cast<int>(toQFontWeight(FontWeight::semibold)),
        .busyLift = 3,
        .progressWidth = AreaSidebar::progressWidth,
        .progressHeight = AreaSidebar::progressHeight,
        .progressBottom = 3,
        .columnFill = color(Surface::control().opacity(0.5)),
        .hairline = color(Surface::hairline()),
        .titleFont = toQFont(Font::labelSmall.weighted(FontWeight::medium)),
        .countFont = toQFont(Font::roundedSmall),
        .selectedTop = color(accent.top),
        .selectedBottom = color(accent.bottom),
        .selectedShadow = color(accent.top.opacity(0.35)),
        .selectedSymbol = color(Ink::onAccent()),
        .selectedTitle = color(Ink::primary()),
        .selectedTrack = color(Ink::onAccent().opacity(0.3)),
        .selectedTint = color(Ink::onAccent()),
        .symbol = color(Ink::secondary()),
        .title = color(Ink::secondary()),
        .track = color(Surface::controlStroke()),
        .tint = color(accent.ink),
        .ringColor = color(ring.color),
        .ringWidth = ring.width,
        .ringInset = ring.inset,
    };
}

// The look is rebuilt in full each time, so nothing from a former scheme or accent is left in it.
bool AreaSidebarStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
