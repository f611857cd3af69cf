/*
 * Works out what a done card shows and copies from the fields its owner fills in. The skipped
 * header and the copied text both prefer `skippedAll` over the card's own rows, so a shortened
 * list still reports and copies the whole.
 */
#include "TessaryUI/FlowShell/DoneCard.h"

#include "TessaryKit/text/Copy.h"

#include <cmath>

namespace tessary::ui {

// Infinities become 0 too, not just NaN.
double DoneCard::target() const { return std::isfinite(value) ? value : 0; }

std::optional<Animation> DoneCard::counter(bool reduceMotion, bool offscreen)
{
    if (reduceMotion || offscreen)
        return std::nullopt;
    return Motion::easeOut060;
}

std::string DoneCard::numberText(double shown) const { return text ? text(shown) : std::string(); }

std::string DoneCard::skippedHeader() const
{
    // The first source present wins: with `skippedAll` at 40 and three rows in `skipped`, the
    // header says 40; without it, `listRows` goes before the size of `skipped`.
    const std::int64_t count =
        skippedAll ? skippedAll->count : listRows.value_or(static_cast<std::int64_t>(skipped.size()));
    return Copy::Flow::skipped(count);
}

std::vector<std::string> DoneCard::skippedRows() const
{
    std::vector<std::string> rows;
    rows.reserve(skipped.size());
    for (const Skipped& item : skipped)
        rows.push_back(item.name + ": " + item.reason);
    return rows;
}

std::string DoneCard::copyText() const
{
    // A missing producer gives empty text rather than falling back to the visible rows, which
    // would pass for the full list.
    if (skippedAll)
        return skippedAll->copy ? skippedAll->copy() : std::string();
    std::string text;
    const std::vector<std::string> rows = skippedRows();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (index > 0)
            text += '\n';
        text += rows[index];
    }
    return text;
}

void DoneCard::copy() const
{
    if (!pasteboard)
        return;
    // The text first: a producer that throws or takes long leaves the pasteboard as it was.
    const std::string text = copyText();
    pasteboard->clearContents();
    pasteboard->setString(text);
}

void DoneCard::moveOn() const
{
    if (next.run)
        next.run();
}

DoneCardLook doneCardLook(const Accent& accent)
{
    DoneCardLook look;
    look.numberColor = Ink::primary();
    look.lineColor = Ink::secondary();
    look.rowColor = Ink::tertiary();
    look.wayBackColor = Ink::secondary();
    look.putBackColor = accent.ink;
    return look;
}

} // namespace tessary::ui
