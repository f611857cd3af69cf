#pragma once

#include "TessaryUI/quick/Glue/PaintedView.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

/// Draws a symbol of the kit's set by name, in one colour, fitted into a square of `pointSize` points
/// centred in the item, its lines as heavy as text of the font weight `weight` (`Font.Normal`...). An
/// unknown name draws nothing and takes no room.
class SymbolImage : public tessary::ui::quick::PaintedView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal pointSize READ pointSize WRITE setPointSize NOTIFY pointSizeChanged)
    Q_PROPERTY(int weight READ weight WRITE setWeight NOTIFY weightChanged)
    Q_PROPERTY(bool known READ known NOTIFY nameChanged)

public:
    explicit SymbolImage(QQuickItem* parent = nullptr);

    QString name() const { return name_; }
    void setName(const QString& name);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    qreal pointSize() const { return pointSize_; }
    void setPointSize(qreal size);
    int weight() const { return weight_; }
    void setWeight(int weight);
    /// Whether the name is one of the set.
    bool known() const;

    /// The resource holding the symbol's drawing; empty for an unknown name.
    static QString resourcePath(const QString& name);

    void paint(QPainter* painter) override;

signals:
    void nameChanged();
    void colorChanged();
    void pointSizeChanged();
    void weightChanged();

private:
    void updateImplicitSize();

    QString name_;
    QColor color_ = Qt::black;
    qreal pointSize_ = 13;
    int weight_ = QFont::Normal;
};

} // namespace tessary::ui::quick
