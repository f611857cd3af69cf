#include "TessaryUI/quick/Symbols/SymbolImage.h"

#include "TessaryUI/Symbols/Symbols.h"
#include "TessaryUI/quick/Glue/Conversions.h"
#include "TessaryUI/quick/Glue/DrawnScale.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace tessary::ui::quick {

namespace {

/// The widest a line of the drawing may be drawn, in its units: the `data-widest-stroke` attribute of a
/// drawing whose openings would close under heavier lines.
std::optional<double> widestStroke(const QByteArray& drawing)
{
    static const QByteArray attribute = QByteArrayLiteral("data-widest-stroke=\"");
    const qsizetype at = drawing.indexOf(attribute);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at + attribute.size();
    bool number = false;
    const double widest = drawing.mid(start, drawing.indexOf('"', start) - start).toDouble(&number);
    return number ? std::optional(widest) : std::nullopt;
}

/// The drawing with every line as wide as `weight` draws it: each line takes its width from a
/// stroke-width attribute, on the drawing or on the shape.
QByteArray thickened(const QByteArray& drawing, FontWeight weight)
{
    static const QByteArray attribute = QByteArrayLiteral("stroke-width=\"");
    const std::optional<double> widest = widestStroke(drawing);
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
        out +=
            number ? QByteArray::number(Symbols::strokeWidth(weight, width, widest)) : drawing.mid(start, end - start);
        done = end;
    }
    out += drawing.mid(done);
    return out;
}

/// A drawing ready to render, with the bounds of what it inks at the regular weight, in its units.
struct Drawing {
    std::shared_ptr<QSvgRenderer> renderer;
    QRectF inked;
};

/// Where `renderer` inks its view box, found on a fine grid.
QRectF inkedBounds(QSvgRenderer& renderer)
{
    const QRectF box = renderer.viewBoxF();
    constexpr int perUnit = 8;
    QImage image(qCeil(box.width() * perUnit), qCeil(box.height() * perUnit), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter draw(&image);
        draw.setRenderHint(QPainter::Antialiasing);
        renderer.render(&draw, QRectF(image.rect()));
    }
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) > 64) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
    }
    if (right < 0)
        return box;
    const QRect inked(QPoint(left, top), QPoint(right, bottom));
    return QRectF(box.x() + inked.x() / double(perUnit), box.y() + inked.y() / double(perUnit),
                  inked.width() / double(perUnit), inked.height() / double(perUnit));
}

/// Each drawing is parsed once per weight and kept for the life of the process; the set is small.
const Drawing* drawingFor(const QString& path, FontWeight weight)
{
    static QHash<QString, Drawing> drawings;
    const QString key = path + QLatin1Char('@') + QString::number(static_cast<int>(weight));
    auto found = drawings.find(key);
    if (found == drawings.end()) {
        QFile file(path);
        const QByteArray drawing = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        Drawing made{std::make_shared<QSvgRenderer>(thickened(drawing, weight)), {}};
        if (made.renderer->isValid()) {
            QSvgRenderer regular(drawing);
            made.inked = inkedBounds(regular);
        }
        found = drawings.insert(key, made);
    }
    return found.value().renderer->isValid() ? &found.value() : nullptr;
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
    const Drawing* drawing = path.isEmpty() ? nullptr : drawingFor(path, fontWeight(weight_));
    if (!drawing || pointSize_ <= 0)
        return;
    const qreal scale = std::max<qreal>(1, painter->deviceTransform().m11());
    const int pixels = static_cast<int>(std::ceil(pointSize_ * scale));
    // The glyph stands as tall as capitals of its size, centred in its square.
    const QRectF inked = drawing->inked;
    const qreal unit = Symbols::glyphScale(pointSize_, inked.width(), inked.height()) * scale;
    // The drawing is rendered once in black and then takes the colour wherever it covers.
    QImage symbol(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    symbol.fill(Qt::transparent);
    {
        QPainter draw(&symbol);
        draw.setRenderHint(QPainter::Antialiasing);
        draw.translate(pixels / 2.0, pixels / 2.0);
        draw.scale(unit, unit);
        draw.translate(-inked.center());
        drawing->renderer->render(&draw, drawing->renderer->viewBoxF());
        draw.resetTransform();
        draw.setCompositionMode(QPainter::CompositionMode_SourceIn);
        draw.fillRect(symbol.rect(), color_);
    }
    symbol.setDevicePixelRatio(scale);
    painter->drawImage(QPointF((width() - pointSize_) / 2, (height() - pointSize_) / 2), symbol);
}

} // namespace tessary::ui::quick
