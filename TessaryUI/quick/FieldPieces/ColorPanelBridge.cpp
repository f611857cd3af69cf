/*
 * Joins one process-wide colour panel, whose state QML can show, to the colour wells that take
 * turns using it. A pick by the user enters through `userPicked`, which stores the colour and
 * calls the observers; a colour set from code only updates the panel's state. Each well owns a
 * link to the panel, and at most one link is current. Whenever a handle's call changes that, every
 * live well is told to read `current` again.
 */
#include "TessaryUI/quick/FieldPieces/ColorPanelBridge.h"

#include "TessaryUI/quick/Glue/Conversions.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QSet>

namespace tessary::ui::quick {

ColorPanelBridge& ColorPanelBridge::shared()
{
    static ColorPanelBridge* panel = new ColorPanelBridge;
    return *panel;
}

ColorPanelBridge* ColorPanelBridge::create(QQmlEngine*, QJSEngine*)
{
    ColorPanelBridge* panel = &shared();
    // Every engine of the process shares it; none may delete it.
    QJSEngine::setObjectOwnership(panel, QJSEngine::CppOwnership);
    return panel;
}

void ColorPanelBridge::userPicked(const QColor& color)
{
    // Only the signal depends on a new colour: picking the same colour again still reaches the
    // observers below.
    if (color != color_) {
        color_ = color;
        emit colorChanged();
    }
    // A change may add or remove observers: tell those there were.
    const auto observers = observers_;
    for (const auto& [token, changed] : observers)
        changed();
}

void ColorPanelBridge::setShowsAlpha(bool shows)
{
    if (showsAlpha_ == shows)
        return;
    showsAlpha_ = shows;
    emit showsAlphaChanged();
}

void ColorPanelBridge::setColor(const RGBA& color)
{
    // Compared after conversion, so colours that become the same QColor count as unchanged.
    // Observers are not called here, as they hear only of picks by the user.
    const QColor next = toQColor(color);
    if (next == color_)
        return;
    color_ = next;
    emit colorChanged();
}

RGBA ColorPanelBridge::color() const { return {color_.redF(), color_.greenF(), color_.blueF(), color_.alphaF()}; }

void ColorPanelBridge::orderFront() { emit orderedFront(); }

ColorPanel::Token ColorPanelBridge::observe(std::function<void()> changed)
{
    // The counter only goes up, so a removed observer's token is not handed out again.
    observers_.emplace(++last_, std::move(changed));
    return last_;
}

void ColorPanelBridge::removeObserver(Token token) { observers_.erase(token); }

namespace {

/// The wells alive, all on the main thread.
QSet<ColorLinkHandle*>& handles()
{
    static QSet<ColorLinkHandle*> alive;
    return alive;
}

} // namespace

ColorLinkHandle::ColorLinkHandle(QObject* parent)
    : Style(parent), link_(std::make_shared<ColorLink>(ColorPanelBridge::shared()))
{
    handles().insert(this);
}

ColorLinkHandle::~ColorLinkHandle()
{
    // Taken out first, so the round of signals below does not reach a handle that is being
    // destroyed.
    handles().remove(this);
    const bool was = current();
    link_->detach();
    if (was)
        currentMoved();
}

void ColorLinkHandle::currentMoved()
{
    // Goes to all wells because the one that lost its place gets no other notice from here.
    for (ColorLinkHandle* handle : handles())
        emit handle->currentChanged();
}

void ColorLinkHandle::open(const QColor& color, bool opacity)
{
    // Read before the link opens, since opening may change the answer; a well that was already
    // current causes no signals.
    const bool was = current();
    // The callback holds this handle's address, so the link must be detached before the handle
    // goes away.
    link_->open({color.redF(), color.greenF(), color.blueF(), color.alphaF()}, opacity,
                [this](const RGBA& picked) { emit this->picked(toQColor(picked)); });
    if (!was)
        currentMoved();
}

void ColorLinkHandle::detach()
{
    const bool was = current();
    link_->detach();
    if (was)
        currentMoved();
}

// With no current link the lock gives null, which never equals `link_`, made in the constructor.
bool ColorLinkHandle::current() const { return ColorLink::current().lock() == link_; }

ColorLinkHandleLook ColorLinkHandle::build(const StyleContext& context) const
{
    const GlassColorWellLook look = glassColorWellLook();
    const ColorScheme scheme = context.scheme;
    return {
        .swatch = look.swatch,
        .swatchStroke = toQColor(look.swatchStroke, scheme),
        .padding = look.padding,
        .fill = toQColor(look.fill, scheme),
        .stroke = toQColor(look.stroke, scheme),
        .strokeWidth = look.strokeWidth,
    };
}

bool ColorLinkHandle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
