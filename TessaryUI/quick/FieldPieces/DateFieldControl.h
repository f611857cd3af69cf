#pragma once

#include "TessaryUI/FieldPieces/DateField.h"
#include "TessaryUI/quick/Environment/Style.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace tessary::ui::quick {

/// What `DateFieldControl` offers its QML file as `look`.
struct DateFieldControlLook {
    Q_GADGET
    QML_VALUE_TYPE(dateFieldControlLook)
    Q_PROPERTY(qreal horizontalPadding MEMBER horizontalPadding)
    Q_PROPERTY(qreal minHeight MEMBER minHeight)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QColor stroke MEMBER stroke)
    Q_PROPERTY(qreal strokeWidth MEMBER strokeWidth)
    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(QColor ink MEMBER ink)

public:
    qreal horizontalPadding = 0;
    qreal minHeight = 0;
    qreal radius = 0;
    QColor fill;
    QColor stroke;
    qreal strokeWidth = 0;
    QFont font;
    QColor ink;

    friend bool operator==(const DateFieldControlLook&, const DateFieldControlLook&) = default;
};

/// The date control behind a glass date field: the owner's `selection`, `earliest` (a date or
/// undefined) and `time` go in; `text` comes out, the shown date in the current locale's short formats
/// with the year in full, so that no typed date is read in the wrong century. `commit` reads what the
/// user typed; a date it could read, raised to `earliest`, is shown and handed to the owner by `picked`.
/// The look: horizontalPadding, minHeight, radius, fill, stroke, strokeWidth, font, text colour `ink`.
class DateFieldControl : public tessary::ui::quick::Style, public DateControl {
    Q_OBJECT
    QML_NAMED_ELEMENT(DateFieldModel)
    Q_PROPERTY(tessary::ui::quick::DateFieldControlLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY inputsChanged)
    Q_PROPERTY(QDateTime selection READ selection WRITE setSelection NOTIFY inputsChanged)
    Q_PROPERTY(QVariant earliest READ earliest WRITE setEarliest NOTIFY inputsChanged)
    Q_PROPERTY(bool time READ time WRITE setTime NOTIFY inputsChanged)
    Q_PROPERTY(QString text READ text NOTIFY shownChanged)
    Q_PROPERTY(int elements READ elements NOTIFY shownChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY shownChanged)
    Q_PROPERTY(int dateSets READ dateSets NOTIFY shownChanged)

public:
    explicit DateFieldControl(QObject* parent = nullptr);
    DateFieldControlLook look() const { return look_; }

    QString title() const { return title_; }
    void setTitle(const QString& title);
    QDateTime selection() const { return selection_; }
    void setSelection(const QDateTime& selection);
    QVariant earliest() const { return earliest_; }
    void setEarliest(const QVariant& earliest);
    bool time() const { return time_; }
    void setTime(bool time);

    QString text() const;
    int elements() const { return static_cast<int>(elements_); }
    QString accessibleName() const { return accessibleName_; }
    /// How often the owner's date was handed to the control.
    int dateSets() const { return dateSets_; }

    /// Reads typed text; false, and nothing changes, when it is no date in the shown format.
    Q_INVOKABLE bool commit(const QString& text);

    Date date() const override { return shown_; }
    void setDate(Date date) override;
    void setElements(std::uint32_t elements) override;
    void setMinimum(std::optional<Date> minimum) override;
    void setAccessibilityLabel(const std::string& label) override;

signals:
    void shownChanged();
    void picked(const QDateTime& date);

protected:
    bool choose(const StyleContext& context) override;
    DateFieldControlLook build(const StyleContext& context) const;

private:
    QString format() const;
    void sync();

    DateFieldModel model_;
    QString title_;
    QDateTime selection_;
    QVariant earliest_;
    bool time_ = false;
    Date shown_{};
    std::uint32_t elements_ = 0;
    std::optional<Date> minimum_;
    QString accessibleName_;
    int dateSets_ = 0;
    DateFieldControlLook look_;
};

} // namespace tessary::ui::quick
