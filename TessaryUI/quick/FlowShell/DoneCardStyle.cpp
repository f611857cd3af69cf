/*
 * Gathers values and JavaScript functions set from QML into a DoneCard, and turns that card into
 * the texts, fonts, colours and measures QML draws. A setter of a QML input stores a value that
 * differs and then goes through changed(). No card is kept: card() assembles one afresh from the
 * stored inputs for build() and for copy(), takeBack() and moveOn(), so a click acts on the inputs
 * as they stand at that moment.
 */
#include "TessaryUI/quick/FlowShell/DoneCardStyle.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryUI/quick/FlowShell/ClipboardPasteboard.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <QStringList>

#include <cmath>

namespace tessary::ui::quick {

namespace {

// Wraps a JavaScript function, or gives an empty std::function when `run` is not callable, so null
// and undefined both mean no action. With an object as `owner` the function is called as its
// method: a `run` inside `next` can read `this.title`.
std::function<void()> action(QJSValue run, QJSValue owner = QJSValue())
{
    if (!run.isCallable())
        return nullptr;
    return [run, owner]() mutable {
        if (owner.isObject())
            run.callWithInstance(owner);
        else
            run.call();
    };
}

// A count from outside that is not a whole number in range reads as 0 rather than overflowing.
std::int64_t countOf(const QJSValue& value)
{
    const double number = value.toNumber();
    // The range is tested before the cast, since casting NaN or a double too large for the integer
    // is undefined in C++. Undefined reads as NaN and gives 0; so does 1e15 itself, as the bound
    // is strict.
    return std::isfinite(number) && std::fabs(number) < 1e15 ? static_cast<std::int64_t>(number) : 0;
}

// Without the test a missing title would be written out as the word "undefined", and a null one as
// "null".
QString textOf(const QJSValue& value) { return value.isUndefined() || value.isNull() ? QString() : value.toString(); }

} // namespace

DoneCardStyle::DoneCardStyle(QObject* parent) : Style(parent), pasteboard_(std::make_shared<ClipboardPasteboard>()) {}

// Also the slot for the list model's signals, so an added row has the same effect as a newly set
// input.
void DoneCardStyle::changed()
{
    refresh();
    emit inputsChanged();
}

void DoneCardStyle::setValue(qreal value)
{
    if (value_ == value)
        return;
    value_ = value;
    changed();
}

void DoneCardStyle::setText(const QJSValue& text)
{
    // The same function object set again is no change, but a new closure with the same body is
    // another object and counts as one.
    if (text_.strictlyEquals(text))
        return;
    text_ = text;
    changed();
}

void DoneCardStyle::setLine(const QString& line)
{
    if (line_ == line)
        return;
    line_ = line;
    changed();
}

void DoneCardStyle::setSkipped(const QVariantList& skipped)
{
    if (skipped_ == skipped)
        return;
    skipped_ = skipped;
    changed();
}

void DoneCardStyle::setSkippedAll(const QJSValue& skippedAll)
{
    // Objects are equal here only when they are the same object, so a `count` altered inside the
    // one already set does not pass this test as a change.
    if (skippedAll_.strictlyEquals(skippedAll))
        return;
    skippedAll_ = skippedAll;
    changed();
}

void DoneCardStyle::setSkippedModel(QAbstractItemModel* skippedModel)
{
    if (skippedModel_ == skippedModel)
        return;
    // Cuts every connection from the old model to this object; otherwise its signals would go on
    // calling changed() for a list no longer used.
    if (skippedModel_)
        disconnect(skippedModel_, nullptr, this, nullptr);
    skippedModel_ = skippedModel;
    if (skippedModel_) {
        // The count it shows follows the list's.
        connect(skippedModel_, &QAbstractItemModel::modelReset, this, &DoneCardStyle::changed);
        connect(skippedModel_, &QAbstractItemModel::rowsInserted, this, &DoneCardStyle::changed);
        connect(skippedModel_, &QAbstractItemModel::rowsRemoved, this, &DoneCardStyle::changed);
    }
    changed();
}

void DoneCardStyle::setPutBack(const QJSValue& putBack)
{
    if (putBack_.strictlyEquals(putBack))
        return;
    putBack_ = putBack;
    changed();
}

void DoneCardStyle::setNext(const QJSValue& next)
{
    if (next_.strictlyEquals(next))
        return;
    next_ = next;
    changed();
}

// Neither refreshes nor signals, because nothing in the look comes from the pasteboard; the next
// card() picks it up.
void DoneCardStyle::setPasteboard(std::shared_ptr<Pasteboard> pasteboard) { pasteboard_ = std::move(pasteboard); }

DoneCard DoneCardStyle::card() const
{
    DoneCard card;
    card.value = value_;
    // The closure holds its own copy of the function, so it does not reach back into this object.
    // When `text` is not a function, the card's own default stays.
    if (QJSValue writer = text_; writer.isCallable())
        card.text = [writer](double shown) mutable { return writer.call({QJSValue(shown)}).toString().toStdString(); };
    card.line = line_.toStdString();
    for (const QVariant& item : skipped_) {
        // An item that is not a map, or lacks a key, gives empty strings and still takes its row.
        const QVariantMap row = item.toMap();
        card.skipped.push_back({row.value(QStringLiteral("name")).toString().toStdString(),
                                row.value(QStringLiteral("reason")).toString().toStdString()});
    }
    // Only the number of rows goes to the card, not their lines. A model destroyed elsewhere reads
    // as null through the QPointer, and listRows keeps its default.
    if (skippedModel_)
        card.listRows = skippedModel_->rowCount();
    if (skippedAll_.isObject()) {
        QJSValue all = skippedAll_;
        QJSValue producer = all.property(QStringLiteral("copy"));
        // The count is read now, but the text is produced only when the closure is called, so a
        // long list is not written out for each build. Without a `copy` function the text is
        // empty.
        card.skippedAll = DoneCard::SkippedAll{
            countOf(all.property(QStringLiteral("count"))), [producer, all]() mutable {
                return producer.isCallable() ? producer.callWithInstance(all).toString().toStdString() : std::string();
            }};
    }
    card.pasteboard = pasteboard_;
    card.putBack = action(putBack_);
    if (next_.isObject())
        card.next = {textOf(next_.property(QStringLiteral("title"))).toStdString(),
                     action(next_.property(QStringLiteral("run")), next_)};
    return card;
}

// Reads the context itself, because reduceMotion and offscreen are not carried by the look.
MotionAnimation DoneCardStyle::counter() const
{
    const StyleContext now = context();
    return motionAnimation(DoneCard::counter(now.reduceMotion, now.offscreen));
}

void DoneCardStyle::copy() const { card().copy(); }

void DoneCardStyle::takeBack() const { card().wayBack().click(); }

void DoneCardStyle::moveOn() const { card().moveOn(); }

DoneCardStyleLook DoneCardStyle::build(const StyleContext& context) const
{
    // One card serves the whole build, so the target, its written text and the rows come from the
    // same inputs.
    const DoneCard done = card();
    const DoneCardLook look = doneCardLook(context.accent);
    const ColorScheme scheme = context.scheme;
    QStringList rows;
    for (const std::string& row : done.skippedRows())
        rows.append(QString::fromStdString(row));
    return {
        .target = done.target(),
        .startText = QString::fromStdString(done.numberText(0)),
        .targetText = QString::fromStdString(done.numberText(done.target())),
        .numberFont = toQFont(look.numberFont),
        .numberColor = toQColor(look.numberColor, scheme),
        .lineFont = toQFont(look.lineFont),
        .lineColor = toQColor(look.lineColor, scheme),
        .rowFont = toQFont(look.rowFont),
        .rowColor = toQColor(look.rowColor, scheme),
        .wayBackFont = toQFont(look.wayBackFont),
        .wayBackColor = toQColor(look.wayBackColor, scheme),
        .putBackFont = toQFont(look.putBackFont),
        .putBackColor = toQColor(look.putBackColor, scheme),
        .wayBackSpacing = look.wayBackSpacing,
        .wayBackVisible = done.wayBack().visible(),
        .showsSkipped = done.showsSkipped(),
        .skippedHeader = QString::fromStdString(done.skippedHeader()),
        .rows = rows,
        .changedMind = QString::fromStdString(Copy::Flow::changedMind()),
        .putBackTitle = QString::fromStdString(Copy::Flow::putBack()),
        .copyTitle = QString::fromStdString(Copy::Flow::copy()),
        .nextTitle = QString::fromStdString(done.next.title),
        .maxWidth = DoneCard::maxWidth,
        .padding = DoneCard::padding,
        .spacing = DoneCard::spacing,
        .checkSize = DoneCard::checkSize,
        .checkGap = DoneCard::checkGap,
        .skippedGap = DoneCard::skippedGap,
        .nextGap = DoneCard::nextGap,
        .skippedPadding = DoneCard::skippedPadding,
        .skippedSpacing = DoneCard::skippedSpacing,
    };
}

// build() leaves look_ alone; replacing it is left to keep(), whose answer goes back to the
// caller.
bool DoneCardStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
