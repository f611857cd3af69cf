/*
 * Keeps a date field's shown date in step with its owner's inputs and with typed text. Inwards,
 * each setter that sees a change runs `sync`, which hands all inputs to the model together with
 * this object as the control to drive. Outwards, `commit` parses the text, stores the date and
 * tells the model, whose callback emits `picked`. The `DateControl` overrides only store values;
 * `sync` signals for them once the update is over.
 */
#include "TessaryUI/quick/FieldPieces/DateFieldControl.h"

#include "TessaryUI/quick/Glue/Conversions.h"

#include <QLocale>
#include <QRegularExpression>

namespace tessary::ui::quick {

namespace {

// An invalid moment becomes the epoch, 0 milliseconds, since `Date` has no state for "no date".
Date toDate(const QDateTime& moment)
{
    return Date(std::chrono::milliseconds(moment.isValid() ? moment.toMSecsSinceEpoch() : 0));
}

QDateTime toQDateTime(Date date) { return QDateTime::fromMSecsSinceEpoch(date.time_since_epoch().count()); }

} // namespace

DateFieldControl::DateFieldControl(QObject* parent) : Style(parent) {}

void DateFieldControl::setTitle(const QString& title)
{
    if (title_ == title)
        return;
    title_ = title;
    sync();
}

void DateFieldControl::setSelection(const QDateTime& selection)
{
    // Validity is compared too, so that a change between no date and a date counts as a change.
    if (selection_ == selection && selection_.isValid() == selection.isValid())
        return;
    selection_ = selection;
    sync();
}

void DateFieldControl::setEarliest(const QVariant& earliest)
{
    if (earliest_ == earliest)
        return;
    earliest_ = earliest;
    sync();
}

void DateFieldControl::setTime(bool time)
{
    if (time_ == time)
        return;
    time_ = time;
    sync();
}

void DateFieldControl::sync()
{
    DateFieldInputs inputs;
    inputs.title = title_.toStdString();
    inputs.selection = toDate(selection_);
    const QDateTime earliest = earliest_.toDateTime();
    // An undefined `earliest` converts to an invalid moment and leaves the input as it was
    // constructed.
    if (earliest.isValid())
        inputs.earliest = toDate(earliest);
    inputs.time = time_;
    model_.update(*this, inputs, [this](Date date) { emit picked(toQDateTime(date)); });
    // Both signals come after the update, so bindings that read the text or the elements now find
    // the new state.
    emit inputsChanged();
    emit shownChanged();
}

QString DateFieldControl::format() const
{
    const QLocale locale;
    QString date = locale.dateFormat(QLocale::ShortFormat);
    // A short format such as "M/d/yy" becomes "M/d/yyyy"; the check keeps a year already in full
    // from being doubled.
    if (!date.contains(QLatin1String("yyyy")))
        date.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    if (!(elements_ & DateElements::hourMinute))
        return date;
    // Hours and minutes only, where a locale's short time carries seconds too.
    QString time = locale.timeFormat(QLocale::ShortFormat);
    // The separator goes with the seconds: "HH:mm:ss" becomes "HH:mm", with no colon left at the
    // end.
    time.remove(QRegularExpression(QStringLiteral("[:.,]?s+|[:.,]?z+")));
    return date + QLatin1Char(' ') + time;
}

QString DateFieldControl::text() const { return QLocale().toString(toQDateTime(shown_), format()); }

bool DateFieldControl::commit(const QString& text)
{
    // Parsed with the very format that `text` writes, so a shown date can be read back.
    QDateTime typed = QLocale().toDateTime(text.trimmed(), format());
    if (!typed.isValid())
        return false;
    // Without the time shown, the typed day keeps the shown time of day.
    if (!(elements_ & DateElements::hourMinute))
        typed = QDateTime(typed.date(), toQDateTime(shown_).time());
    Date date = toDate(typed);
    // The bound includes its time of day: with a minimum of 10 May 12:00, a typed 10 May 09:00
    // becomes 12:00.
    if (minimum_ && date < *minimum_)
        date = *minimum_;
    // Stored before the model is told, because `date` answers with `shown_`.
    shown_ = date;
    emit shownChanged();
    // A date equal to the owner's selection is shown but not reported, and the commit still
    // succeeds.
    if (date != toDate(selection_))
        model_.changed(*this);
    return true;
}

void DateFieldControl::setDate(Date date)
{
    // No signal here: a caller outside `sync` would have to announce the change itself.
    shown_ = date;
    ++dateSets_;
}

void DateFieldControl::setElements(std::uint32_t elements) { elements_ = elements; }

void DateFieldControl::setMinimum(std::optional<Date> minimum) { minimum_ = minimum; }

void DateFieldControl::setAccessibilityLabel(const std::string& label)
{
    accessibleName_ = QString::fromStdString(label);
}

DateFieldControlLook DateFieldControl::build(const StyleContext& context) const
{
    const GlassDatePickerLook look = glassDatePickerLook();
    const ColorScheme scheme = context.scheme;
    return {
        .horizontalPadding = look.horizontalPadding,
        .minHeight = look.minHeight,
        .radius = look.radius,
        .fill = toQColor(look.fill, scheme),
        .stroke = toQColor(look.stroke, scheme),
        .strokeWidth = look.strokeWidth,
        .font = toQFont(look.font),
        .ink = toQColor(look.text, scheme),
    };
}

bool DateFieldControl::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
