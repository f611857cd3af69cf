#include "TessaryUI/quick/MotionPieces/StateSymbolStyle.h"

#include "TessaryUI/quick/Glue/Conversions.h"
#include "TessaryUI/quick/LoopLayerView/LayerPlayer.h"
#include "TessaryUI/quick/Motion/MotionTokens.h"

#include <cmath>

namespace tessary::ui::quick {

namespace {

struct FaceName {
    const char* name;
    StateFace::Kind kind;
};

constexpr FaceName faceNames[] = {
    {"found", StateFace::Kind::found},
    {"waiting", StateFace::Kind::waiting},
    {"working", StateFace::Kind::working},
    {"done", StateFace::Kind::done},
    {"needsAction", StateFace::Kind::needsAction},
    {"off", StateFace::Kind::off},
};

QString formName(StateSymbol::Form form)
{
    using Form = StateSymbol::Form;
    switch (form) {
    case Form::count:
        return QStringLiteral("count");
    case Form::ring:
        return QStringLiteral("ring");
    case Form::dashedRing:
        return QStringLiteral("dashedRing");
    case Form::turningRing:
        return QStringLiteral("turningRing");
    case Form::drawnCheck:
        return QStringLiteral("drawnCheck");
    case Form::check:
        return QStringLiteral("check");
    case Form::action:
        return QStringLiteral("action");
    case Form::offRing:
        return QStringLiteral("offRing");
    }
    return QStringLiteral("ring");
}

} // namespace

StateSymbolStyle::StateSymbolStyle(QObject* parent) : MotionStyle(parent) {}

void StateSymbolStyle::setFace(const QString& face)
{
    // An unknown name shows waiting.
    StateFace next = StateFace::waiting();
    for (const FaceName& known : faceNames)
        if (face == QLatin1String(known.name))
            next.kind = known.kind;
    next.count = face_.count;
    name_ = face;
    faceChanged(next);
}

void StateSymbolStyle::setCount(int count)
{
    StateFace next = face_;
    next.count = count;
    faceChanged(next);
}

void StateSymbolStyle::faceChanged(const StateFace& face)
{
    const StateFace old = face_;
    face_ = face;
    const bool changed = !(old == face) || old.count != face.count;
    // The first face shown draws nothing with motion; later changes decide anew.
    if (complete_ && !(old == face))
        drawDone_ = StateSymbol::drawDoneAfter(old, face);
    if (changed) {
        refresh();
        emit inputsChanged();
    }
}

void StateSymbolStyle::setSize(double size)
{
    if (size == size_)
        return;
    size_ = size;
    refresh();
    emit inputsChanged();
}

QVariant StateSymbolStyle::turnLoop() const { return QVariant::fromValue(StateSymbol::turnLoop()); }

void StateSymbolStyle::componentComplete()
{
    MotionStyle::componentComplete();
    complete_ = true;
}

QVariantMap StateSymbolStyle::build(const StyleContext& context) const
{
    QVariantMap look = MotionStyle::build(context);
    const ColorScheme scheme = context.scheme;
    const double drawn = std::isfinite(size_) && size_ > 0 ? size_ : 0;
    const double ring = StateSymbol::ringWidth(drawn);
    look.insert(QVariantMap{
        {QStringLiteral("form"), formName(StateSymbol::form(face_, drawDone_, context.offscreen))},
        {QStringLiteral("size"), drawn},
        {QStringLiteral("ringWidth"), ring},
        {QStringLiteral("dashLength"), StateSymbol::dashLength(drawn, ring)},
        {QStringLiteral("countText"), QString::number(face_.count)},
        {QStringLiteral("countFont"),
         toQFont({StateSymbol::countFontSize(face_.count, drawn), FontWeight::bold, FontDesign::rounded})},
        {QStringLiteral("checkSize"), StateSymbol::checkSymbolShare * drawn},
        {QStringLiteral("keySize"), StateSymbol::keySymbolShare * drawn},
        {QStringLiteral("offBarWidth"), StateSymbol::offBarShare * drawn},
        {QStringLiteral("primary"), toQColor(Ink::primary(), scheme)},
        {QStringLiteral("tertiary"), toQColor(Ink::tertiary(), scheme)},
        {QStringLiteral("danger"), toQColor(Ink::danger(), scheme)},
        {QStringLiteral("onAccent"), toQColor(Ink::onAccent(), scheme)},
        {QStringLiteral("countInk"), toQColor(Surface::windowBottom(), scheme)},
        {QStringLiteral("faceAnimation"),
         QVariant::fromValue(motionAnimation(StateSymbol::faceAnimation(context.reduceMotion)))},
    });
    return look;
}

} // namespace tessary::ui::quick
