#pragma once

#include "TessaryUI/FlowShell/DoneCard.h"
#include "TessaryUI/quick/Environment/Style.h"
#include "TessaryUI/quick/Motion/MotionTokens.h"

#include <QJSValue>
#include <QVariantList>

#include <memory>

namespace tessary::ui::quick {

/// The done card's rules for its QML file, and its look: target (the number the counter reaches),
/// startText and targetText (the number written at 0 and at the target),
/// numberFont, numberColor, lineFont, lineColor, rowFont, rowColor, wayBackFont, wayBackColor,
/// putBackFont, putBackColor, wayBackSpacing, wayBackVisible, showsSkipped, skippedHeader, rows,
/// changedMind, putBackTitle, copyTitle, nextTitle and the card's measures (maxWidth, padding, spacing,
/// checkSize, checkGap, skippedGap, nextGap, skippedPadding, skippedSpacing).
///
/// Inputs as the owner gives them: `text` a function from a number to its text, `skipped` a list of
/// `{ name, reason }`, `skippedAll` `{ count, copy }` or null, `putBack` a function or null, `next`
/// `{ title, run }`. Copy writes to the system's pasteboard unless a test gives its own.
class DoneCardStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY inputsChanged)
    Q_PROPERTY(QJSValue text READ text WRITE setText NOTIFY inputsChanged)
    Q_PROPERTY(QString line READ line WRITE setLine NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList skipped READ skipped WRITE setSkipped NOTIFY inputsChanged)
    Q_PROPERTY(QJSValue skippedAll READ skippedAll WRITE setSkippedAll NOTIFY inputsChanged)
    Q_PROPERTY(QJSValue putBack READ putBack WRITE setPutBack NOTIFY inputsChanged)
    Q_PROPERTY(QJSValue next READ next WRITE setNext NOTIFY inputsChanged)
    Q_PROPERTY(tessary::ui::quick::MotionAnimation counter READ counter NOTIFY lookChanged)

public:
    explicit DoneCardStyle(QObject* parent = nullptr);

    qreal value() const { return value_; }
    void setValue(qreal value);
    QJSValue text() const { return text_; }
    void setText(const QJSValue& text);
    QString line() const { return line_; }
    void setLine(const QString& line);
    QVariantList skipped() const { return skipped_; }
    void setSkipped(const QVariantList& skipped);
    QJSValue skippedAll() const { return skippedAll_; }
    void setSkippedAll(const QJSValue& skippedAll);
    QJSValue putBack() const { return putBack_; }
    void setPutBack(const QJSValue& putBack);
    QJSValue next() const { return next_; }
    void setNext(const QJSValue& next);
    MotionAnimation counter() const;

    /// The Copy button.
    Q_INVOKABLE void copy() const;
    /// The Put Back link; nothing without a way back.
    Q_INVOKABLE void takeBack() const;
    /// The button that moves on, Return and Escape.
    Q_INVOKABLE void moveOn() const;

    void setPasteboard(std::shared_ptr<Pasteboard> pasteboard);

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    DoneCard card() const;
    void changed();

    qreal value_ = 0;
    QJSValue text_;
    QString line_;
    QVariantList skipped_;
    QJSValue skippedAll_;
    QJSValue putBack_;
    QJSValue next_;
    std::shared_ptr<Pasteboard> pasteboard_;
};

} // namespace tessary::ui::quick
