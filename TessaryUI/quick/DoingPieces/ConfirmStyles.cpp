/*
 * Holds at most one confirmation for QML to show, and builds the looks of its card and of the
 * danger button. A request enters through ask or present, waits in pending_, and leaves through
 * cancel or confirm; changed tells watchers to read the properties again. The action given to ask
 * is a script function that may ask again or destroy this object, so the code that follows it
 * checks a QPointer before touching any member.
 */
#include "TessaryUI/quick/DoingPieces/ConfirmStyles.h"

#include "TessaryUI/quick/Glue/Conversions.h"

#include <QPointer>
#include <QtGlobal>

namespace tessary::ui::quick {

namespace {

// The member pointer picks the field, so title, line and button share one rule: an empty string
// while nothing is pending.
QString text(const std::optional<CountedConfirm>& pending, std::string CountedConfirm::*field)
{
    return pending ? QString::fromStdString((*pending).*field) : QString();
}

} // namespace

PendingConfirm::PendingConfirm(QObject* parent) : QObject(parent) {}

QString PendingConfirm::identifier() const
{
    return pending_ ? QString::fromStdString(pending_->id.string()) : QString();
}

QString PendingConfirm::title() const { return text(pending_, &CountedConfirm::title); }
QString PendingConfirm::line() const { return text(pending_, &CountedConfirm::line); }
QStringList PendingConfirm::paragraphs() const
{
    QStringList paragraphs;
    if (!pending_)
        return paragraphs;
    const std::vector<std::string> each = confirmParagraphs(pending_->line);
    paragraphs.reserve(static_cast<qsizetype>(each.size()));
    for (const std::string& paragraph : each)
        paragraphs.push_back(QString::fromStdString(paragraph));
    return paragraphs;
}

QString PendingConfirm::button() const { return text(pending_, &CountedConfirm::button); }

void PendingConfirm::ask(qint64 count, const QString& title, const QString& line, const QString& button,
                         bool returnConfirms, const QJSValue& run)
{
    QPointer<PendingConfirm> self(this);
    // The lambda holds its own copy of run but only a weak pointer to this object, so the script
    // function can still be called once the object is gone, just without the signal.
    auto action = [self, run]() mutable {
        // Whoever watches the pending value sees it cleared before a confirmed action starts.
        if (self && self->confirming_) {
            // The flag is up only during confirm, so an action run at any other time sends no
            // signal from here.
            self->confirming_ = false;
            emit self->changed();
        }
        if (!run.isCallable())
            return;
        // The engine reports nothing of an error thrown by a function called from C++.
        const QJSValue result = run.call();
        if (result.isError())
            qWarning("PendingConfirm: the confirmed action failed: %s", qPrintable(result.toString()));
    };
    // Kept for the comparison below: when one pending confirm replaces another, shown() can stay
    // the same, and only the identifier tells them apart.
    const bool wasShown = shown();
    const QString before = identifier();
    CountedConfirm(count, title.toStdString(), line.toStdString(), button.toStdString(), returnConfirms,
                   std::move(action))
        .ask(pending_);
    // self comes first because an action that runs during ask may have destroyed this object, and
    // shown() would then read freed memory.
    if (self && (shown() != wasShown || identifier() != before))
        emit changed();
}

void PendingConfirm::cancel()
{
    if (!pending_)
        return;
    ConfirmCount::cancel(pending_);
    emit changed();
}

void PendingConfirm::confirm()
{
    if (!pending_)
        return;
    QPointer<PendingConfirm> self(this);
    // With an action made by ask, the order is: flag raised, pending_ cleared, flag lowered and
    // changed emitted by the action, script function called, changed emitted again below.
    confirming_ = true;
    ConfirmCount::confirm(pending_);
    if (!self)
        return;
    // An action that came through present lacks the wrapper made in ask, so the flag may still be
    // up here.
    confirming_ = false;
    // The action may have asked again: the card follows whatever is pending now.
    emit changed();
}

void PendingConfirm::present(std::optional<CountedConfirm> confirm)
{
    const bool wasShown = shown();
    const QString before = identifier();
    // An empty optional takes the card away. The old state has to be read before this move, or the
    // comparison below would find no difference.
    pending_ = std::move(confirm);
    if (shown() != wasShown || identifier() != before)
        emit changed();
}

bool PendingConfirm::returnPressed()
{
    // The result tells the caller whether Return was used; when it is false, nothing has been
    // confirmed.
    if (!returnConfirms())
        return false;
    confirm();
    return true;
}

ConfirmCardStyle::ConfirmCardStyle(QObject* parent) : Style(parent) {}

ConfirmCardStyleLook ConfirmCardStyle::build(const StyleContext& context) const
{
    const ConfirmCardSpec card = confirmCardSpec();
    const ColorScheme scheme = context.scheme;
    return {
        .width = card.width,
        .padding = card.padding,
        .spacing = card.spacing,
        .buttonRowTop = card.buttonRowTop,
        .buttonSpacing = card.buttonSpacing,
        .titleFont = toQFont(card.titleFont),
        .titleColor = toQColor(card.titleColor, scheme),
        .lineFont = toQFont(card.lineFont),
        .lineColor = toQColor(card.lineColor, scheme),
        .cancelTitle = QString::fromStdString(card.cancelTitle),
        .radius = card.shape.radius,
        .edge = toQColor(card.edge, scheme),
        .edgeWidth = card.edgeWidth,
        .shadowColor = toQColor(card.shadow.color, scheme),
        .shadowRadius = card.shadow.radius,
        .shadowX = card.shadow.x,
        .shadowY = card.shadow.y,
        .scrim = toQColor(card.scrim, scheme),
    };
}

qreal ConfirmCardStyle::lineHeight(qreal room, qreal titleHeight, qreal lineHeight, qreal buttonHeight) const
{
    // The caller supplies the measured heights; the fit uses the same spec as build, so it reckons
    // with the padding and spacing the card is drawn with.
    return fitConfirmLine(confirmCardSpec(), room, titleHeight, lineHeight, buttonHeight).height;
}

bool ConfirmCardStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

DangerStyle::DangerStyle(QObject* parent) : PillStyle(parent) {}

PillStyleLook DangerStyle::build(const StyleContext& context) const
{
    // Only the spec differs from other pills: it comes from DangerButton for the current enabled
    // and pressed state, and pillLook turns it into the common look type.
    return pillLook(DangerButton().spec(enabled(), pressed(), context.reduceMotion), context.scheme);
}

} // namespace tessary::ui::quick
