/*
 * Lays out and paints one line of text in which each decimal digit takes a cell of the same width.
 * digitCells() measures the text into start positions, advances and a total width. Setters that
 * affect the measurements go through relayout(), which stores the cells and updates the implicit
 * size; the others just ask for a repaint. paint() works from the stored cells, or measures again
 * for a shortened text, and draws digits one by one and the characters between them in runs.
 */
#include "TessaryUI/quick/Glue/DigitText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tessary::ui::quick {

namespace {

bool isDigit(QChar character) { return character >= QLatin1Char('0') && character <= QLatin1Char('9'); }

/// The text cut at the end, with an ellipsis, to fit `room`.
QString elided(const QString& text, const QFont& font, qreal room)
{
    const QString ellipsis(QChar(0x2026));
    // Drops one UTF-16 unit at a time from the end and measures with digitCells(), so the fit
    // agrees with what paint() draws. The full text is not tried, since the caller already found
    // it too wide. Trimming keeps a space from standing before the ellipsis; if nothing fits, the
    // ellipsis alone is returned, even when it is wider than the room.
    for (qsizetype keep = text.size() - 1; keep > 0; --keep) {
        const QString cut = text.left(keep).trimmed() + ellipsis;
        if (digitCells(cut, font).width <= room)
            return cut;
    }
    return ellipsis;
}

} // namespace

// Fills one entry per UTF-16 unit, so that an index into the text is also an index into both
// vectors. With a widest digit of 10 and a "1" of 6, "11" starts at 0 and 10 and is 20 wide, while
// the advances stay 6.
DigitCells digitCells(const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    qreal cell = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        cell = std::max(cell, metrics.horizontalAdvance(QLatin1Char(digit)));
    DigitCells cells;
    qreal at = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar character = text.at(index);
        // A pair of surrogates is one character: its first half takes the advance of both.
        const bool pair = character.isHighSurrogate() && index + 1 < text.size();
        const qreal advance = pair ? metrics.horizontalAdvance(text.mid(index, 2))
                              : character.isLowSurrogate() && index > 0 && text.at(index - 1).isHighSurrogate()
                                  ? 0
                                  : metrics.horizontalAdvance(character);
        cells.starts.push_back(at);
        cells.advances.push_back(advance);
        at += isDigit(character) ? cell : advance;
    }
    cells.width = at;
    return cells;
}

// Laying out at once gives an item with no text yet the height of a line.
DigitText::DigitText(QQuickItem* parent) : PaintedView(parent) { relayout(); }

void DigitText::setText(const QString& text)
{
    if (text_ == text)
        return;
    text_ = text;
    relayout();
    emit textChanged();
}

void DigitText::setFont(const QFont& font)
{
    if (font_ == font)
        return;
    font_ = font;
    relayout();
    emit fontChanged();
}

void DigitText::setColor(const QColor& color)
{
    if (color_ == color)
        return;
    color_ = color;
    // Colour does not touch the measurements, so a repaint is enough; the same goes for alignment
    // and eliding.
    update();
    emit colorChanged();
}

void DigitText::setHorizontalAlignment(int alignment)
{
    if (alignment_ == alignment)
        return;
    alignment_ = alignment;
    update();
    emit horizontalAlignmentChanged();
}

void DigitText::setElide(bool elide)
{
    if (elide_ == elide)
        return;
    elide_ = elide;
    update();
    emit elideChanged();
}

void DigitText::setLeftPadding(qreal padding)
{
    if (leftPadding_ == padding)
        return;
    leftPadding_ = padding;
    relayout();
    emit leftPaddingChanged();
}

void DigitText::relayout()
{
    cells_ = digitCells(text_, font_);
    const QFontMetricsF metrics(font_);
    // Rounded up so that the item is never narrower than its text at its implicit size.
    setImplicitSize(leftPadding_ + std::ceil(cells_.width), std::ceil(metrics.height()));
    update();
    emit layoutChanged();
}

void DigitText::paint(QPainter* painter)
{
    const qreal room = width() - leftPadding_;
    QString shown = text_;
    // A copy, so that shortening the text for this size leaves the stored cells, and with them
    // contentWidth, at the full text's measure.
    DigitCells cells = cells_;
    // Half a point of overflow is tolerated, so that a rounding difference does not cut the text:
    // in a room of 50, a width of 50.3 is drawn whole and 50.6 is elided.
    if (elide_ && cells.width > room + 0.5) {
        shown = elided(text_, font_, room);
        cells = digitCells(shown, font_);
    }
    // In an item 100 wide with padding 10 and text 40 wide, the text starts at 10 on the left, 60
    // on the right and 10 + (90 - 40) / 2 = 35 in the centre.
    qreal left = leftPadding_;
    if (alignment_ & Qt::AlignRight)
        left = width() - cells.width;
    else if (alignment_ & Qt::AlignHCenter)
        left = leftPadding_ + (room - cells.width) / 2;
    const QFontMetricsF metrics(font_);
    // drawText() takes the baseline, so the line's box is centred in the height first and the
    // ascent added.
    const qreal baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    qreal cell = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        cell = std::max(cell, metrics.horizontalAdvance(QLatin1Char(digit)));

    painter->setFont(font_);
    painter->setPen(color_);
    // Runs of other characters are drawn whole, so that they keep their kerning and shaping.
    qsizetype run = 0;
    // Goes one step past the end so that a last run without a digit after it is drawn too. For
    // "a12b", index 1 draws "a" and "1", index 2 draws "2", and index 4, the end, draws "b".
    for (qsizetype index = 0; index <= shown.size(); ++index) {
        const bool end = index == shown.size();
        if (!end && !isDigit(shown.at(index)))
            continue;
        if (index > run)
            painter->drawText(QPointF(left + cells.starts[run], baseline), shown.mid(run, index - run));
        if (!end) {
            // Half of the cell's spare width goes on each side: a digit 6 wide in a cell of 10 is
            // moved in by 2.
            const qreal inset = (cell - cells.advances[index]) / 2;
            painter->drawText(QPointF(left + cells.starts[index] + inset, baseline), QString(shown.at(index)));
        }
        run = index + 1;
    }
}

} // namespace tessary::ui::quick
