/*
 * Paints a band of white light that sweeps across the item when its trigger changes. The band
 * object decides whether a change starts a sweep and supplies a layer; the player runs that layer
 * and reports new values, each report asking for a repaint. Painting then turns the player's
 * current locations into a horizontal gradient.
 */
#include "TessaryUI/quick/MotionPieces/ShimmerView.h"

#include "TessaryUI/quick/Environment/Environment.h"

#include <QLinearGradient>
#include <QPainter>

namespace tessary::ui::quick {

ShimmerView::ShimmerView(QQuickItem* parent) : PaintedView(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    connect(&player_, &LayerPlayer::valuesChanged, this, [this] {
        update();
        emit shownChanged();
    });
    connect(&player_, &LayerPlayer::finished, this, [this] {
        if (band_) {
            // The band has to learn of the end first, so that the player is synced with the layer
            // as it stands afterwards.
            band_->finished();
            player_.sync(band_->layer());
        }
    });
}

bool ShimmerView::reduceMotion() const { return Environment::of(const_cast<ShimmerView*>(this))->reduceMotion(); }

bool ShimmerView::offscreen() const { return Environment::of(const_cast<ShimmerView*>(this))->offscreen(); }

void ShimmerView::componentComplete()
{
    PaintedView::componentComplete();
    // Keeps a band that setTrigger has already made, and with it the sweep count.
    if (!band_)
        band_ = std::make_unique<Shimmer::Band<QVariant>>(trigger_, reduceMotion());
    player_.sync(band_->layer());
}

void ShimmerView::setTrigger(const QVariant& trigger)
{
    trigger_ = trigger;
    // Made from code, the first value set is the one it starts with.
    if (!band_ && isComponentComplete()) {
        band_ = std::make_unique<Shimmer::Band<QVariant>>(trigger_, reduceMotion());
        player_.sync(band_->layer());
    } else if (band_ && !offscreen() && band_->update(trigger, reduceMotion())) {
        player_.sync(band_->layer());
    }
    emit triggerChanged();
}

void ShimmerView::paint(QPainter* painter)
{
    if (offscreen() || !player_.playing())
        return;
    const std::vector<double> locations = player_.value("locations");
    // Locations and opacities are paired by index, so a list of another length, or an empty one,
    // can't be drawn.
    if (locations.size() != Shimmer::bandOpacities.size())
        return;
    QLinearGradient band(0, 0, width(), 0);
    // Stops beyond the edges fall outside 0…1, where a gradient takes none: the colour between two
    // stops is placed where the line crosses each edge instead.
    auto colourAt = [&](double at) {
        // With stops at -0.2 and 0.2 of opacity 0 and 0.5, the edge at 0 gets a share of 0.5 and
        // so an opacity of 0.25. Outside all stops it stays 0, and the end > start test avoids
        // dividing by zero between coinciding stops.
        double opacity = 0;
        for (std::size_t index = 0; index + 1 < locations.size(); ++index) {
            const double start = locations[index], end = locations[index + 1];
            if (at >= start && at <= end && end > start) {
                const double share = (at - start) / (end - start);
                opacity = Shimmer::bandOpacities[index] +
                          share * (Shimmer::bandOpacities[index + 1] - Shimmer::bandOpacities[index]);
            }
        }
        return QColor::fromRgbF(1, 1, 1, static_cast<float>(opacity));
    };
    band.setColorAt(0, colourAt(0));
    for (std::size_t index = 0; index < locations.size(); ++index)
        if (locations[index] > 0 && locations[index] < 1)
            band.setColorAt(locations[index],
                            QColor::fromRgbF(1, 1, 1, static_cast<float>(Shimmer::bandOpacities[index])));
    band.setColorAt(1, colourAt(1));
    painter->fillRect(QRectF(0, 0, width(), height()), band);
}

} // namespace tessary::ui::quick
