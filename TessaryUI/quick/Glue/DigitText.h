#pragma once

#include "TessaryUI/quick/Glue/PaintedView.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tessary::ui::quick {

/// Where each character of `text` starts and how wide the whole is, in `font`, with every decimal digit
/// centred in a cell as wide as the font's widest digit, so that a number keeps its width as its digits
/// change ("1111" as wide as "0000"). The font draws its own figures in proportion; this lays them out
/// as tabular ones.
struct DigitCells {
    std::vector<qreal> starts;
    /// Each character's own advance, by which a digit is centred in its cell.
    std::vector<qreal> advances;
    qreal width = 0;
};
DigitCells digitCells(const QString& text, const QFont& font);

/// One line of text with tabular digits (`digitCells`): `text` in `font` and `color`, at the left, the
/// right or the centre of the item (`horizontalAlignment`, Qt's alignment flags) after `leftPadding`;
/// with `elide`, a text wider than the item ends in an ellipsis. It reads as its text to screen readers
/// unless told otherwise.
class DigitText : public tessary::ui::quick::PaintedView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(
        int horizontalAlignment READ horizontalAlignment WRITE setHorizontalAlignment NOTIFY horizontalAlignmentChanged)
    Q_PROPERTY(bool elide READ elide WRITE setElide NOTIFY elideChanged)
    Q_PROPERTY(qreal leftPadding READ leftPadding WRITE setLeftPadding NOTIFY leftPaddingChanged)
    Q_PROPERTY(qreal contentWidth READ contentWidth NOTIFY layoutChanged)

public:
    explicit DigitText(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    QString text() const { return text_; }
    void setText(const QString& text);
    QFont font() const { return font_; }
    void setFont(const QFont& font);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    int horizontalAlignment() const { return alignment_; }
    void setHorizontalAlignment(int alignment);
    bool elide() const { return elide_; }
    void setElide(bool elide);
    qreal leftPadding() const { return leftPadding_; }
    void setLeftPadding(qreal padding);
    qreal contentWidth() const { return cells_.width; }

signals:
    void textChanged();
    void fontChanged();
    void colorChanged();
    void horizontalAlignmentChanged();
    void elideChanged();
    void leftPaddingChanged();
    void layoutChanged();

private:
    void relayout();

    QString text_;
    QFont font_;
    QColor color_ = Qt::black;
    int alignment_ = Qt::AlignLeft;
    bool elide_ = false;
    qreal leftPadding_ = 0;
    DigitCells cells_;
};

} // namespace tessary::ui::quick
