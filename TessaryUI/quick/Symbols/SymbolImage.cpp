#include "TessaryUI/quick/Symbols/SymbolImage.h"

#include "TessaryUI/Symbols/Symbols.h"
#include "TessaryUI/quick/Glue/Conversions.h"
#include "TessaryUI/quick/Glue/DrawnScale.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tessary::ui::quick {

namespace {

/// The drawing with every line `scale` times as wide: each line takes its width from a stroke-width
/// attribute, on the drawing or on the shape.
QByteArray thickened(const QByteArray& drawing, double scale)
{
    static const QByteArray attribute = QByteArrayLiteral("stroke-width=\"");
    QByteArray out;
    qsizetype done = 0;
    for (qsizetype at = drawing.indexOf(attribute); at >= 0; at = drawing.indexOf(attribute, done)) {
        const qsizetype start = at + attribute.size();
        const qsizetype end = drawing.indexOf('"', start);
        if (end < 0)
            break;
        bool number = false;
        const double width = drawing.mid(start, end - start).toDouble(&number);
        out += drawing.mid(done, start - done);
        out += number ? QByteArray::number(width * scale) : drawing.mid(start, end - start);
        done = end;
    }
    out += drawing.mid(done);
    return out;
}

/// Each drawing is parsed once per weight and kept for the life of the process; the set is small.
QSvgRenderer* rendererFor(const QString& path, FontWeight weight)
{
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    const QString key = path + QLatin1Char('@') + QString::number(static_cast<int>(weight));
    auto found = renderers.find(key);
    if (found == renderers.end()) {
        QFile file(path);
        const QByteArray drawing = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        found = renderers.insert(key, std::make_shared<QSvgRenderer>(thickened(drawing, Symbols::strokeScale(weight))));
    }
    return found.value()->isValid() ? found.value().get() : nullptr;
}

} // namespace

SymbolImage::SymbolImage(QQuickItem* parent) : PaintedView(parent)
{
    new DrawnScale(this);
    updateImplicitSize();
}

QString SymbolImage::resourcePath(const QString& name)
{
    const auto file = Symbols::fileName(name.toStdString());
    return file ? QStringLiteral(":/tessary/symbols/") + QString::fromStdString(*file) : QString();
}

bool SymbolImage::known() const { return !resourcePath(name_).isEmpty(); }

void SymbolImage::setName(const QString& name)
{
    if (name_ == name)
        return;
    name_ = name;
    updateImplicitSize();
    update();
    emit nameChanged();
}

void SymbolImage::setColor(const QColor& color)
{
    if (color_ == color)
        return;
    color_ = color;
    update();
    emit colorChanged();
}

void SymbolImage::setPointSize(qreal size)
{
    if (pointSize_ == size)
        return;
    pointSize_ = size;
    updateImplicitSize();
    update();
    emit pointSizeChanged();
}

void SymbolImage::setWeight(int weight)
{
    if (weight_ == weight)
        return;
    weight_ = weight;
    update();
    emit weightChanged();
}

void SymbolImage::updateImplicitSize()
{
    const qreal side = known() ? pointSize_ : 0;
    setImplicitSize(side, side);
}

void SymbolImage::paint(QPainter* painter)
{
    const QString path = resourcePath(name_);
    QSvgRenderer* renderer = path.isEmpty() ? nullptr : rendererFor(path, fontWeight(weight_));
    if (!renderer || pointSize_ <= 0)
        return;
    const qreal scale = std::max<qreal>(1, painter->deviceTransform().m11());
    const int pixels = static_cast<int>(std::ceil(pointSize_ * scale));
    // The drawing is rendered once in black and then takes the colour wherever it covers.
    QImage symbol(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    symbol.fill(Qt::transparent);
    {
        QPainter draw(&symbol);
        draw.setRenderHint(QPainter::Antialiasing);
        renderer->render(&draw, QRectF(0, 0, pixels, pixels));
        draw.setCompositionMode(QPainter::CompositionMode_SourceIn);
        draw.fillRect(symbol.rect(), color_);
    }
    symbol.setDevicePixelRatio(scale);
    painter->drawImage(QPointF((width() - pointSize_) / 2, (height() - pointSize_) / 2), symbol);
}

} // namespace tessary::ui::quick
