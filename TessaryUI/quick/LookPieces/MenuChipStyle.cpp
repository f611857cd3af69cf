#include "TessaryUI/quick/LookPieces/MenuChipStyle.h"

#include "TessaryUI/LookPieces/MenuChip.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

namespace {

/// A choice of the menu: equal only to the very same value.
struct Choice {
    QJSValue value;
    friend bool operator==(const Choice& a, const Choice& b) { return a.value.strictlyEquals(b.value); }
};

QString kindName(MenuChipItem::Kind kind)
{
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

QVariantList MenuChipStyle::items(const QJSValue& sections, const QJSValue& selection, const QJSValue& label,
                                  const QJSValue& disabled) const
{
    std::vector<std::pair<std::optional<std::string>, std::vector<Choice>>> listed;
    const int sectionCount = sections.isArray() ? sections.property(QStringLiteral("length")).toInt() : 0;
    for (int s = 0; s < sectionCount; ++s) {
        const QJSValue section = sections.property(static_cast<quint32>(s));
        const QJSValue title = section.property(QStringLiteral("title"));
        const QJSValue choices = section.property(QStringLiteral("choices"));
        std::vector<Choice> values;
        const int count = choices.isArray() ? choices.property(QStringLiteral("length")).toInt() : 0;
        for (int c = 0; c < count; ++c)
            values.push_back({choices.property(static_cast<quint32>(c))});
        listed.emplace_back(title.isString() ? std::optional<std::string>(title.toString().toStdString())
                                             : std::nullopt,
                            std::move(values));
    }
    QJSValue name = label, off = disabled;
    const std::function<std::string(const Choice&)> text = [&](const Choice& choice) {
        return (name.isCallable() ? name.call({choice.value}) : choice.value).toString().toStdString();
    };
    std::function<bool(const Choice&)> blocked;
    if (off.isCallable())
        blocked = [&](const Choice& choice) { return off.call({choice.value}).toBool(); };
    QVariantList lines;
    for (const MenuChipItem& item : menuChipItems<Choice>(listed, Choice{selection}, text, blocked))
        lines.append(QVariantMap{
            {QStringLiteral("kind"), kindName(item.kind)},
            {QStringLiteral("text"), QString::fromStdString(item.text)},
            {QStringLiteral("checked"), item.checked},
            {QStringLiteral("enabled"), item.enabled},
            {QStringLiteral("section"), static_cast<int>(item.section)},
            {QStringLiteral("position"), static_cast<int>(item.position)},
        });
    return lines;
}

QVariantMap MenuChipStyle::build(const StyleContext& context) const
{
    const ColorScheme scheme = context.scheme;
    return {
        {QStringLiteral("font"), toQFont(Font::controlLabel.weighted(FontWeight::semibold))},
        {QStringLiteral("textColor"), toQColor(Ink::primary(), scheme)},
        {QStringLiteral("spacing"), 4},
        {QStringLiteral("minSpacer"), 4},
        {QStringLiteral("chevron"), QStringLiteral("chevron.up.chevron.down")},
        {QStringLiteral("chevronSize"), 9},
        {QStringLiteral("chevronWeight"), static_cast<int>(toQFontWeight(FontWeight::bold))},
        {QStringLiteral("chevronColor"), toQColor(Ink::tertiary(), scheme)},
        {QStringLiteral("horizontalPadding"), 10},
        {QStringLiteral("minHeight"), 26},
        {QStringLiteral("fill"), toQColor(Surface::control(), scheme)},
        {QStringLiteral("border"), toQColor(Surface::controlStroke(), scheme)},
        {QStringLiteral("borderWidth"), 1},
    };
}

} // namespace tessary::ui::quick
