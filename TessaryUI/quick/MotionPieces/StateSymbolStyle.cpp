/*
 * Turns a face name, a count and a size from QML into the complete drawing of a state symbol. Each
 * setter updates its input and, on a change, refreshes the style; choose() rebuilds the drawing
 * from the inputs and the context. A flag, decided anew when the face changes, also feeds the
 * choice of form and stays false until the component is complete.
 */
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

// Matched exactly, including case. A kind without an entry here can't be reached by name, and its
// name would show waiting.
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
    // next began as a fresh waiting face, so the count is carried over; without this, setting
    // count before face would lose it.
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
    // The count is compared on its own so that a new number redraws even if the two faces compare
    // equal.
    const bool changed = !(old == face) || old.count != face.count;
    // The first face shown draws nothing with motion; later changes decide anew.
    if (complete_ && !(old == face))
        drawDone_ = StateSymbol::drawDoneAfter(old, face);
    if (changed) {
        // draw() reads face_ and drawDone_, so both are settled before this.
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
    // Set last, so faces assigned while QML creates the object leave drawDone_ false: a symbol
    // declared as "done" starts without it.
    complete_ = true;
}

bool StateSymbolStyle::choose(const StyleContext& context)
{
    const bool motion = MotionStyle::choose(context);
    // keep() stands first because || stops at the first true value; the other way round, a changed
    // look would skip updating the drawing.
    return keep(drawing_, draw(context)) || motion;
}

StateSymbolStyleDrawing StateSymbolStyle::draw(const StyleContext& context) const
{
    const ColorScheme scheme = context.scheme;
    // A size of -3, infinity or NaN is drawn as 0, and the other measures derive from this value,
    // not from size_.
    const double drawn = std::isfinite(size_) && size_ > 0 ? size_ : 0;
    const double ring = StateSymbol::ringWidth(drawn);
    return {
        .form = formName(StateSymbol::form(face_, drawDone_, context.offscreen)),
        .size = drawn,
        .ringWidth = ring,
        .dashLength = StateSymbol::dashLength(drawn, ring),
        .countText = QString::number(face_.count),
        .countFont = toQFont({StateSymbol::countFontSize(face_.count, drawn), FontWeight::bold, FontDesign::rounded}),
        .checkSize = StateSymbol::checkSymbolShare * drawn,
        .keySize = StateSymbol::keySymbolShare * drawn,
        .offBarWidth = StateSymbol::offBarShare * drawn,
        .primary = toQColor(Ink::primary(), scheme),
        .tertiary = toQColor(Ink::tertiary(), scheme),
        .danger = toQColor(Ink::danger(), scheme),
        .onAccent = toQColor(Ink::onAccent(), scheme),
        .countInk = toQColor(Surface::windowBottom(), scheme),
        .faceAnimation = motionAnimation(StateSymbol::faceAnimation(context.reduceMotion)),
    };
}

} // namespace tessary::ui::quick
