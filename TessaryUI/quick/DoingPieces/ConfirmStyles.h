#pragma once

#include "TessaryUI/DoingPieces/CountedConfirm.h"
#include "TessaryUI/quick/Environment/Style.h"
#include "TessaryUI/quick/Glass/PillStyle.h"

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tessary::ui::quick {

/// The owner's pending counted confirmation: none, or the one a `ConfirmCount` shows. The owner asks
/// through it and may clear it; the card confirms or cancels through it.
///     PendingConfirm { id: confirming }
///     confirming.ask(items.length, title, line, "Move to Trash", true, function () { ... })
class PendingConfirm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    /// The confirmation's identifier; empty while none is pending.
    Q_PROPERTY(QString identifier READ identifier NOTIFY changed)
    Q_PROPERTY(qint64 count READ count NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString line READ line NOTIFY changed)
    /// The line's paragraphs, which the card lays out as they scroll into view.
    Q_PROPERTY(QStringList paragraphs READ paragraphs NOTIFY changed)
    Q_PROPERTY(QString button READ button NOTIFY changed)
    Q_PROPERTY(bool returnConfirms READ returnConfirms NOTIFY changed)

public:
    explicit PendingConfirm(QObject* parent = nullptr);

    bool shown() const { return pending_.has_value(); }
    QString identifier() const;
    qint64 count() const { return pending_ ? pending_->count : 0; }
    QString title() const;
    QString line() const;
    QStringList paragraphs() const;
    QString button() const;
    bool returnConfirms() const { return pending_ && pending_->returnConfirms; }

    /// Runs `run` at once for one item or none; otherwise shows the card and waits.
    Q_INVOKABLE void ask(qint64 count, const QString& title, const QString& line, const QString& button,
                         bool returnConfirms, const QJSValue& run);
    /// Cancel, Escape, or the owner taking the question back.
    Q_INVOKABLE void cancel();
    /// The confirm button: none is pending by the time the action starts.
    Q_INVOKABLE void confirm();
    /// Return on the card; whether it confirmed.
    Q_INVOKABLE bool returnPressed();

    /// An owner that keeps the pending value itself shows it here, or none; the card follows. Its action
    /// runs as given, once, when the card confirms it.
    void present(std::optional<CountedConfirm> confirm);

signals:
    void changed();

private:
    std::optional<CountedConfirm> pending_;
    /// Set while the card's confirm clears the pending value and starts its action.
    bool confirming_ = false;
};

/// What `ConfirmCardStyle` offers its QML file as `look`.
struct ConfirmCardStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(confirmCardStyleLook)
    Q_PROPERTY(qreal width MEMBER width)
    Q_PROPERTY(qreal padding MEMBER padding)
    Q_PROPERTY(qreal spacing MEMBER spacing)
    Q_PROPERTY(qreal buttonRowTop MEMBER buttonRowTop)
    Q_PROPERTY(qreal buttonSpacing MEMBER buttonSpacing)
    Q_PROPERTY(QFont titleFont MEMBER titleFont)
    Q_PROPERTY(QColor titleColor MEMBER titleColor)
    Q_PROPERTY(QFont lineFont MEMBER lineFont)
    Q_PROPERTY(QColor lineColor MEMBER lineColor)
    Q_PROPERTY(QString cancelTitle MEMBER cancelTitle)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(QColor edge MEMBER edge)
    Q_PROPERTY(qreal edgeWidth MEMBER edgeWidth)
    Q_PROPERTY(QColor shadowColor MEMBER shadowColor)
    Q_PROPERTY(qreal shadowRadius MEMBER shadowRadius)
    Q_PROPERTY(qreal shadowX MEMBER shadowX)
    Q_PROPERTY(qreal shadowY MEMBER shadowY)
    Q_PROPERTY(QColor scrim MEMBER scrim)

public:
    qreal width = 0;
    qreal padding = 0;
    qreal spacing = 0;
    qreal buttonRowTop = 0;
    qreal buttonSpacing = 0;
    QFont titleFont;
    QColor titleColor;
    QFont lineFont;
    QColor lineColor;
    QString cancelTitle;
    qreal radius = 0;
    QColor edge;
    qreal edgeWidth = 0;
    QColor shadowColor;
    qreal shadowRadius = 0;
    qreal shadowX = 0;
    qreal shadowY = 0;
    QColor scrim;

    friend bool operator==(const ConfirmCardStyleLook&, const ConfirmCardStyleLook&) = default;
};

/// The look of a confirmation card: width, padding, spacing, buttonRowTop, buttonSpacing, titleFont,
/// titleColor, lineFont, lineColor, cancelTitle; in place: radius, edge, edgeWidth, shadowColor,
/// shadowRadius, shadowX, shadowY and scrim.
class ConfirmCardStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::ConfirmCardStyleLook look READ look NOTIFY lookChanged)

public:
    explicit ConfirmCardStyle(QObject* parent = nullptr);
    ConfirmCardStyleLook look() const { return look_; }

    /// The height the card shows its line in, given the room the window leaves the card and what the
    /// title, the whole line and the taller button take; less than the line's when the line scrolls.
    Q_INVOKABLE qreal lineHeight(qreal room, qreal titleHeight, qreal lineHeight, qreal buttonHeight) const;

protected:
    bool choose(const StyleContext& context) override;
    ConfirmCardStyleLook build(const StyleContext& context) const;

private:
    ConfirmCardStyleLook look_;
};

/// The look of a destructive action's button, with the same keys as `PillStyle`.
class DangerStyle : public tessary::ui::quick::PillStyle {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit DangerStyle(QObject* parent = nullptr);

protected:
    PillStyleLook build(const StyleContext& context) const override;
};

} // namespace tessary::ui::quick
