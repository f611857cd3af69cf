/*
 * Drives a Qt Quick window's opacity and its content's scale with QVariantAnimations kept by key.
 * Fade ticks pass through showOpacity into presented_, and apply multiplies that by alpha_ for the
 * window; grow ticks set the content item's scale directly. The fade added last owns the opacity,
 * and fadeKey_ names it. Adding an animation first drops the one under the same key, and removing
 * the owning fade brings model_ back.
 */
#include "TessaryUI/quick/PanelMotion/PanelWindowHost.h"

#include "TessaryUI/Motion/Motion.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantAnimation>

namespace tessary::ui::quick {

PanelWindowHost::PanelWindowHost(QQuickWindow* window, QObject* parent) : QObject(parent), window_(window) {}

PanelWindowHost::~PanelWindowHost()
{
    // The animations are also children of this object. Deleting them here takes them off the child
    // list, so QObject's destructor does not free them a second time.
    for (auto& [key, animation] : animations_)
        delete animation;
}

bool PanelWindowHost::hasContent() const { return window_ && window_->contentItem(); }

bool PanelWindowHost::isVisible() const { return window_ && window_->isVisible(); }

Size PanelWindowHost::contentSize() const
{
    if (!hasContent())
        return {};
    // The content item fills the window, and follows a resize only once the window has taken it.
    return {static_cast<double>(window_->width()), static_cast<double>(window_->height())};
}

void PanelWindowHost::setWindowOpacity(double opacity)
{
    alpha_ = opacity;
    apply();
}

void PanelWindowHost::orderFront(bool makeKey)
{
    if (!window_)
        return;
    window_->show();
    window_->raise();
    if (makeKey)
        window_->requestActivate();
    // presented_ is empty until a first show, fade or settle; a value that a fade set before the
    // window came up is kept.
    if (!presented_)
        presented_ = model_;
}

void PanelWindowHost::orderOut()
{
    if (window_)
        window_->hide();
}

void PanelWindowHost::settle()
{
    model_ = 1;
    if (hasContent())
        window_->contentItem()->setScale(1);
    // A fade that runs or holds its end keeps the opacity, and model_ shows once that fade is
    // removed.
    if (fadeKey_.empty())
        showOpacity(model_);
}

bool PanelWindowHost::hasAnimation(const std::string& key) const { return animations_.contains(key); }

void PanelWindowHost::addFade(const std::string& key, const PanelFade& fade)
{
    removeAnimation(key);
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(fade.from);
    animation->setEndValue(fade.to);
    const Animation timing = Animation::of(fade.timing);
    animation->setDuration(durationMilliseconds(timing));
    animation->setEasingCurve(easingCurve(timing));
    connect(animation, &QVariantAnimation::valueChanged, this, [this, key](const QVariant& value) {
        // A fade overtaken by one under another key keeps ticking but no longer draws.
        if (fadeKey_ == key)
            showOpacity(value.toDouble());
    });
    // A holding fade stays in animations_ with its end value showing until it is removed by key or
    // replaced.
    if (!fade.holds)
        connect(animation, &QVariantAnimation::finished, this, [this, key] { removeAnimation(key); });
    animations_[key] = animation;
    fadeKey_ = key;
    // Shown before the first tick, since removeAnimation above may just have put model_ back on
    // the window.
    showOpacity(fade.from);
    animation->start();
}

void PanelWindowHost::addGrow(const std::string& key, const PanelGrow& grow)
{
    removeAnimation(key);
    if (!hasContent())
        return;
    QQuickItem* content = window_->contentItem();
    content->setTransformOriginPoint(QPointF(grow.anchor.x, grow.anchor.y));
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(grow.from);
    animation->setEndValue(1.0);
    const Animation spring = Animation::of(grow.spring);
    animation->setDuration(durationMilliseconds(spring));
    animation->setEasingCurve(easingCurve(spring));
    QPointer<QQuickItem> item = content;
    connect(animation, &QVariantAnimation::valueChanged, this, [item](const QVariant& value) {
        if (item)
            item->setScale(value.toDouble());
    });
    connect(animation, &QVariantAnimation::finished, this, [this, key] { removeAnimation(key); });
    animations_[key] = animation;
    content->setScale(grow.from);
    animation->start();
}

void PanelWindowHost::removeAnimation(const std::string& key)
{
    const auto found = animations_.find(key);
    if (found == animations_.end())
        return;
    QVariantAnimation* animation = found->second;
    animations_.erase(found);
    // This can run inside the animation's own finished signal, so the object is freed later, not
    // here. Cutting its connections first keeps further ticks from reaching the host meanwhile.
    animation->disconnect(this);
    animation->stop();
    animation->deleteLater();
    // Without its animation a property shows its own value again.
    if (fadeKey_ == key) {
        fadeKey_.clear();
        showOpacity(model_);
    } else if (hasContent() && key == PanelMotion::growKey) {
        window_->contentItem()->setScale(1);
    }
}

double PanelWindowHost::contentScale() const { return hasContent() ? window_->contentItem()->scale() : 1; }

void PanelWindowHost::showOpacity(double opacity)
{
    presented_ = opacity;
    apply();
}

void PanelWindowHost::apply()
{
    // With alpha_ at 0.5 and a fade at 0.4 the window gets 0.2. Before anything is presented,
    // model_ stands in.
    if (window_)
        window_->setOpacity(alpha_ * presented_.value_or(model_));
}

} // namespace tessary::ui::quick
