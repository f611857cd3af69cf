/*
 * Connects the rules of an `UndoLine` to the owner's JavaScript note and to QML properties. A note
 * set before the component is complete waits in `given_`; after that, `show` turns it into an
 * `UndoNote` and passes it on. The `UndoLine` is made when first needed, so the getters also
 * answer while there is none. Its changes come back as `lineChanged`, preceded by `cleared` when
 * it dropped a note the owner still holds.
 */
#include "TessaryUI/quick/DoingPieces/UndoLineStyle.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryUI/quick/Glue/Conversions.h"
#include "TessaryUI/quick/LoopLayerView/TimerScheduler.h"

namespace tessary::ui::quick {

namespace {

bool isNote(const QJSValue& value) { return value.isObject(); }

} // namespace

UndoLineStyle::UndoLineStyle(QObject* parent) : Style(parent) {}

UndoLineStyle::~UndoLineStyle()
{
    // The line's timer lives on the clock, which may go first.
    line_.reset();
}

UndoLine& UndoLineStyle::line()
{
    if (!line_) {
        if (!clock_)
            clock_ = std::make_shared<TimerScheduler>();
        // The settings stored so far go in here; later changes reach the line through their
        // setters.
        line_ = std::make_unique<UndoLine>(clock_, commandZ_, reserves_);
        line_->onChange([this] {
            // The line let the note go by itself: the owner's note is stale until it stores null.
            if (!line_->note() && isNote(given_))
                emit cleared();
            emit lineChanged();
        });
    }
    return *line_;
}

void UndoLineStyle::setScheduler(std::shared_ptr<Scheduler> clock)
{
    // The line was built on the old clock, so it goes first, and the next call to `line` makes one
    // on the new clock. A note showing at that moment is not shown again by this call.
    line_.reset();
    clock_ = std::move(clock);
}

void UndoLineStyle::setNote(const QJSValue& note)
{
    // Null and undefined both mean no note, so going from one to the other is no change. The same
    // object set again is ignored too, even if its text differs by now.
    if (given_.strictlyEquals(note) || (!isNote(given_) && !isNote(note)))
        return;
    // Stored before `show`, because the change callback looks at `given_`: when the owner itself
    // sets null, the callback finds no note there and does not send `cleared`.
    given_ = note;
    emit noteChanged();
    // Notes given while the view is being made wait for it, and for its environment (offscreen or not).
    if (complete_)
        show();
}

void UndoLineStyle::show()
{
    UndoLine& rules = line();
    if (!isNote(given_)) {
        rules.setNote(std::nullopt);
        return;
    }
    // The action keeps both values, so it still calls this note's function, with the note as
    // `this`, after `given_` has moved on to another.
    QJSValue undo = given_.property(QStringLiteral("undo"));
    QJSValue owner = given_;
    // Set before the note, since the note's arrival is what the screen reader may announce.
    rules.setOffscreen(context().offscreen);
    rules.setNote(UndoNote(given_.property(QStringLiteral("text")).toString().toStdString(), [undo, owner]() mutable {
        if (undo.isCallable())
            undo.callWithInstance(owner);
    }));
}

void UndoLineStyle::componentComplete()
{
    Style::componentComplete();
    complete_ = true;
    if (isNote(given_))
        show();
}

void UndoLineStyle::setCommandZ(bool commandZ)
{
    if (commandZ_ == commandZ)
        return;
    commandZ_ = commandZ;
    if (line_)
        line_->setCommandZ(commandZ);
    emit settingsChanged();
    // `answersCommandZ` has `lineChanged` as its signal, so its bindings are read again here too.
    emit lineChanged();
}

void UndoLineStyle::setReserves(bool reserves)
{
    if (reserves_ == reserves)
        return;
    reserves_ = reserves;
    if (line_)
        line_->setReserves(reserves);
    emit settingsChanged();
    emit lineChanged();
}

bool UndoLineStyle::shown() const { return line_ && line_->note().has_value(); }

QString UndoLineStyle::text() const { return shown() ? QString::fromStdString(line_->note()->text) : QString(); }

bool UndoLineStyle::answersCommandZ() const { return line_ && line_->answersCommandZ(); }

qreal UndoLineStyle::contentBottomInset() const { return line_ ? line_->contentBottomInset() : 0; }

void UndoLineStyle::undo()
{
    if (line_)
        line_->undo();
}

bool UndoLineStyle::commandZPressed() { return line_ && line_->commandZPressed(); }

UndoLineStyleLook UndoLineStyle::build(const StyleContext& context) const
{
    const UndoLineCardLook look = undoLineCardLook(context.accent, context.scheme);
    const ColorScheme scheme = context.scheme;
    return {
        .symbol = QString::fromLatin1(UndoLineCardLook::symbol),
        .symbolSize = look.symbolFont.size,
        .symbolWeight = static_cast<int>(toQFontWeight(look.symbolFont.weight)),
        .symbolColor = toQColor(look.symbolColor, scheme),
        .textFont = toQFont(look.textFont),
        .textColor = toQColor(look.textColor, scheme),
        .maxLines = look.maxLines,
        .spacing = look.spacing,
        .minSpacer = look.minSpacer,
        .leadingPadding = look.leadingPadding,
        .trailingPadding = look.trailingPadding,
        .verticalPadding = look.verticalPadding,
        .maxWidth = look.maxWidth,
        .radius = look.shape.radius,
        .continuous = look.shape.corners == Shape::Corners::continuous,
        .fillTop = toQColor(look.fill.top, scheme),
        .fillBottom = toQColor(look.fill.bottom, scheme),
        .stroke = toQColor(look.stroke, scheme),
        .strokeWidth = look.strokeWidth,
        .shadowColor = toQColor(look.shadow.color, scheme),
        .shadowRadius = look.shadow.radius,
        .shadowY = look.shadow.y,
        .margin = look.margin,
        .reservedHeight = UndoLine::reservedHeight,
        .undoTitle = QString::fromStdString(Copy::Doing::undo()),
    };
}

bool UndoLineStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
