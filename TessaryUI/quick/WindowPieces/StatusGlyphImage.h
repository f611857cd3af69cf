#pragma once

#include "TessaryUI/WindowPieces/StatusGlyph.h"

#include <QIcon>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tessary::ui::quick {

/// The menu-bar image of `base` with the badge of `mark` cut into its lower right corner, the same size
/// and pixel ratio; `base` itself, shared, without a mark. The glyph's own colours are kept: a template
/// glyph is black on clear.
QImage statusGlyph(const QImage& base, std::optional<StatusGlyph::Mark> mark);

/// The same glyph as a template icon, which a system tray tints to its own colours.
QIcon statusGlyphIcon(const QImage& base, std::optional<StatusGlyph::Mark> mark);

/// A kit symbol drawn as a menu-bar glyph, `size` points high, with a `mark` ("paused", "attention" or
/// none) and tinted `color` as a menu bar would. Screen readers read `description` with its mark.
class StatusGlyphView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString symbol READ symbol WRITE setSymbol NOTIFY glyphChanged)
    Q_PROPERTY(QString mark READ mark WRITE setMark NOTIFY glyphChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY glyphChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY glyphChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY glyphChanged)
    Q_PROPERTY(QString spokenText READ spokenText NOTIFY glyphChanged)

public:
    explicit StatusGlyphView(QQuickItem* parent = nullptr);

    QString symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    QString mark() const { return mark_; }
    void setMark(const QString& mark);
    qreal size() const { return size_; }
    void setSize(qreal size);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    QString description() const { return description_; }
    void setDescription(const QString& description);
    /// The description with the mark, as screen readers read the glyph.
    QString spokenText() const;

    void paint(QPainter* painter) override;

signals:
    void glyphChanged();

private:
    std::optional<StatusGlyph::Mark> parsedMark() const;
    void changed();

    QString symbol_;
    QString mark_;
    qreal size_ = 18;
    QColor color_ = Qt::black;
    QString description_;
};

} // namespace tessary::ui::quick
