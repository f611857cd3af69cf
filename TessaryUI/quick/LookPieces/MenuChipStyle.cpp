/*
 * Flattens the sections QML passes in into one list of menu lines, answers where the highlight
 * goes in that list, and converts the looks of the chip, its menu and a single line to Qt types.
 * QML holds the list from items and hands it back to nextLine and checkedLine, which rebuild the
 * rules' items from it. Line numbers are therefore indexes into the flat list, with dividers and
 * headers counted. Kinds cross to QML as strings, so kindName and kindNamed have to stay each
 * other's inverse.
 */
#include "TessaryUI/quick/LookPieces/MenuChipStyle.h"

#include "TessaryUI/LookPieces/MenuChip.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

namespace {

/// A choice of the menu: equal only to the very same value.
struct Choice {
    // strictlyEquals is JavaScript's ===: the number 1 and the string "1" differ, two objects
    // match only when they are the same object, and NaN does not even equal itself.
    QJSValue value;
    friend bool operator==(const Choice& a, const Choice& b) { return a.value.strictlyEquals(b.value); }
};

// The match is exact and case-sensitive, and any other name counts as a choice: "Header" gives
// choice, not header.
MenuChipItem::Kind kindNamed(const QString& name)
{
    if (name == QLatin1String("divider"))
        return MenuChipItem::Kind::divider;
    if (name == QLatin1String("header"))
        return MenuChipItem::Kind::header;
    return MenuChipItem::Kind::choice;
}

/// The lines of the menu as `items` gave them to QML, back as the rules' items.
std::vector<MenuChipItem> itemsOf(const QVariant& lines)
{
    std::vector<MenuChipItem> items;
    // A variant that cannot be converted to the list gives an empty one, so the callers then work
    // on no lines at all. Only kind, checked and enabled are carried over; text, section and
    // position keep their defaults in these items.
    for (const MenuChipLine& line : lines.value<QList<MenuChipLine>>()) {
        MenuChipItem item;
        item.kind = kindNamed(line.kind);
        item.checked = line.checked;
        item.enabled = line.enabled;
        items.push_back(item);
    }
    return items;
}

QString kindName(MenuChipItem::Kind kind)
{
    // There is no default label, so a compiler that checks enum switches can point out a kind
    // added later.
    switch (kind) {
    case MenuChipItem::Kind::divider:
        return QStringLiteral("divider");
    case MenuChipItem::Kind::header:
        return QStringLiteral("header");
    case MenuChipItem::Kind::choice:
        break;
    }
    return QStringLiteral("choice");
}

} // namespace

MenuChipStyle::MenuChipStyle(QObject* parent) : Style(parent) {}

QList<MenuChipLine> MenuChipStyle::items(const QJSValue& sections, const QJSValue& selection, const QJSValue& label,
                                         const QJSValue& disabled) const
{
    std::vector<std::pair<std::optional<std::string>, std::vector<Choice>>> listed;
    // Anything but a JavaScript array, undefined included, counts as no sections.
    const int sectionCount = sections.isArray() ? sections.property(QStringLiteral("length")).toInt() : 0;
    for (int s = 0; s < sectionCount; ++s) {
        const QJSValue section = sections.property(static_cast<quint32>(s));
        const QJSValue title = section.property(QStringLiteral("title"));
        const QJSValue choices = section.property(QStringLiteral("choices"));
        std::vector<Choice> values;
        // A section without a choices array is still listed, with its title and no values, and
        // menuChipItems decides what becomes of it.
        const int count = choices.isArray() ? choices.property(QStringLiteral("length")).toInt() : 0;
        for (int c = 0; c < count; ++c)
            values.push_back({choices.property(static_cast<quint32>(c))});
        listed.emplace_back(title.isString() ? std::optional<std::string>(title.toString().toStdString())
                                             : std::nullopt,
                            std::move(values));
    }
    QJSValue name = label, off = disabled;
    // Without a label function a choice is named by its own string form, so 12 reads "12". If the
    // function throws, call returns the thrown value and that value's text becomes the name. Both
    // callbacks capture locals by reference, so they must not outlive this call.
    const std::function<std::string(const Choice&)> text = [&](const Choice& choice) {
        return (name.isCallable() ? name.call({choice.value}) : choice.value).toString().toStdString();
    };
    // Stays empty when `disabled` is not a function, so menuChipItems gets no rule instead of one
    // that answers false. The answer is read by JavaScript truthiness: 0 leaves a choice enabled,
    // while an Error object from a throwing function blocks it.
    std::function<bool(const Choice&)> blocked;
    if (off.isCallable())
        blocked = [&](const Choice& choice) { return off.call({choice.value}).toBool(); };
    QList<MenuChipLine> lines;
    // pickable is worked out here because enabled alone is not enough for QML: a header or divider
    // may be enabled and still cannot be picked.
    for (const MenuChipItem& item : menuChipItems<Choice>(listed, Choice{selection}, text, blocked))
        lines.append({
            .kind = kindName(item.kind),
            .text = QString::fromStdString(item.text),
            .checked = item.checked,
            .enabled = item.enabled,
            .pickable = item.kind == MenuChipItem::Kind::choice && item.enabled,
            .section = static_cast<int>(item.section),
            .position = static_cast<int>(item.position),
        });
    return lines;
}

int MenuChipStyle::nextLine(const QVariant& lines, int from, int step) const
{
    const auto next =
        nextPickableItem(itemsOf(lines), from < 0 ? std::nullopt : std::optional<std::size_t>(from), step);
    // −1 stands for none in both directions, so a result can be passed back as the next `from`.
    return next ? static_cast<int>(*next) : -1;
}

int MenuChipStyle::checkedLine(const QVariant& lines) const
{
    // The first line both checked and enabled wins; a checked line that is disabled is passed
    // over. For a header, a plain choice and a checked, enabled choice the answer is 2; with that
    // last choice disabled it is −1.
    const std::vector<MenuChipItem> items = itemsOf(lines);
    for (std::size_t index = 0; index < items.size(); ++index)
        if (items[index].checked && items[index].enabled)
            return static_cast<int>(index);
    return -1;
}

MenuChipStyleLook MenuChipStyle::build(const StyleContext& context) const
{
    const ColorScheme scheme = context.scheme;
    const MenuChipLook chip = menuChipLook();
    // The scheme is used twice for the menu: here to pick its look, and below to resolve the
    // colours in that look.
    const MenuChipMenuLook menu = menuChipMenuLook(scheme);
    // The chevron's font goes out as a size and a weight only, so nothing else set in chevronFont
    // reaches QML.
    return {
        .font = toQFont(chip.font),
        .textColor = toQColor(chip.textColor, scheme),
        .spacing = chip.spacing,
        .minSpacer = chip.minSpacer,
        .chevron = QString::fromStdString(chip.chevron),
        .chevronSize = chip.chevronFont.size,
        .chevronWeight = static_cast<int>(toQFontWeight(chip.chevronFont.weight)),
        .chevronColor = toQColor(chip.chevronColor, scheme),
        .horizontalPadding = chip.horizontalPadding,
        .minHeight = chip.minHeight,
        .fill = toQColor(chip.fill, scheme),
        .border = toQColor(chip.border, scheme),
        .borderWidth = chip.borderWidth,
        .menuGap = menu.gap,
        .menuPadding = menu.padding,
        .menuMaxWidth = menu.maxWidth,
        .menuRadius = menu.shape.radius,
        .menuFillTop = toQColor(menu.fill.top, scheme),
        .menuFillBottom = toQColor(menu.fill.bottom, scheme),
        .menuEdgeTop = toQColor(menu.edge.top, scheme),
        .menuEdgeBottom = toQColor(menu.edge.bottom, scheme),
        .menuEdgeWidth = menu.edgeWidth,
        .menuShadowColor = toQColor(menu.shadow.color, scheme),
        .menuShadowRadius = menu.shadow.radius,
        .menuShadowY = menu.shadow.y,
    };
}

bool MenuChipStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

MenuChipLineStyle::MenuChipLineStyle(QObject* parent) : Style(parent) {}

MenuChipLineStyleLook MenuChipLineStyle::build(const StyleContext& context) const
{
    const ColorScheme scheme = context.scheme;
    const MenuChipLineLook line = menuChipLineLook(kindNamed(kind_), highlighted_, enabled_, context.accent);
    // A line without a highlight still needs colours to convert, so a default gradient fills in.
    // The `highlight` flag, not these colours, tells whether there is one.
    const Gradient highlight = line.highlight.value_or(Gradient{});
    return {
        .divider = kind_ == QLatin1String("divider"),
        .height = line.height,
        .horizontalPadding = line.horizontalPadding,
        .markWidth = line.markWidth,
        .mark = QString::fromStdString(line.mark),
        .markSize = line.markFont.size,
        .markWeight = static_cast<int>(toQFontWeight(line.markFont.weight)),
        .font = toQFont(line.font),
        .textColor = toQColor(line.textColor, scheme),
        .highlight = line.highlight.has_value(),
        .highlightTop = toQColor(highlight.top, scheme),
        .highlightBottom = toQColor(highlight.bottom, scheme),
        .highlightRadius = line.highlightRadius,
        .hairline = toQColor(line.hairline, scheme),
        .hairlineWidth = line.hairlineWidth,
    };
}

bool MenuChipLineStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
