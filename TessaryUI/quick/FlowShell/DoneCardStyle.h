#pragma once

#include "TessaryUI/FlowShell/DoneCard.h"
#include "TessaryUI/quick/Environment/Style.h"
#include "TessaryUI/quick/Motion/MotionTokens.h"

#include <QAbstractItemModel>
#include <QJSValue>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace tessary::ui::quick {

/// What `DoneCardStyle` offers its QML file as `look`.
struct DoneCardStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(doneCardStyleLook)
    Q_PROPERTY(qreal target MEMBER target)
    Q_PROPERTY(QString startText MEMBER startText)
    Q_PROPERTY(QString targetText MEMBER targetText)
    Q_PROPERTY(QFont numberFont MEMBER numberFont)
    Q_PROPERTY(QColor numberColor MEMBER numberColor)
    Q_PROPERTY(QFont lineFont MEMBER lineFont)
    Q_PROPERTY(QColor lineColor MEMBER lineColor)
    Q_PROPERTY(QFont rowFont MEMBER rowFont)
    Q_PROPERTY(QColor rowColor MEMBER rowColor)
    Q_PROPERTY(QFont wayBackFont MEMBER wayBackFont)
    Q_PROPERTY(QColor wayBackColor MEMBER wayBackColor)
    Q_PROPERTY(QFont putBackFont MEMBER putBackFont)
    Q_PROPERTY(QColor putBackColor MEMBER putBackColor)
    Q_PROPERTY(qreal wayBackSpacing MEMBER wayBackSpacing)
    Q_PROPERTY(bool wayBackVisible MEMBER wayBackVisible)
    Q_PROPERTY(bool showsSkipped MEMBER showsSkipped)
    Q_PROPERTY(QString skippedHeader MEMBER skippedHeader)
    Q_PROPERTY(QStringList rows MEMBER rows)
    Q_PROPERTY(QString changedMind MEMBER changedMind)
    Q_PROPERTY(QString putBackTitle MEMBER putBackTitle)
    Q_PROPERTY(QString copyTitle MEMBER copyTitle)
    Q_PROPERTY(QString nextTitle MEMBER nextTitle)
    Q_PROPERTY(qreal maxWidth MEMBER maxWidth)
    Q_PROPERTY(qreal padding MEMBER padding)
    Q_PROPERTY(qreal spacing MEMBER spacing)
    Q_PROPERTY(qreal checkSize MEMBER checkSize)
    Q_PROPERTY(qreal checkGap MEMBER checkGap)
    Q_PROPERTY(qreal skippedGap MEMBER skippedGap)
    Q_PROPERTY(qreal nextGap MEMBER nextGap)
    Q_PROPERTY(qreal skippedPadding MEMBER skippedPadding)
    Q_PROPERTY(qreal skippedSpacing MEMBER skippedSpacing)

public:
    qreal target = 0;
    QString startText;
    QString targetText;
    QFont numberFont;
    QColor numberColor;
    QFont lineFont;
    QColor lineColor;
    QFont rowFont;
    QColor rowColor;
    QFont wayBackFont;
    QColor wayBackColor;
    QFont putBackFont;
    QColor putBackColor;
    qreal wayBackSpacing = 0;
    bool wayBackVisible = false;
    bool showsSkipped = false;
    QString skippedHeader;
    QStringList rows;
    QString changedMind;
    QString putBackTitle;
    QString copyTitle;
    QString nextTitle;
    qreal maxWidth = 0;
    qreal padding = 0;
    qreal spacing = 0;
    qreal checkSize = 0;
    qreal checkGap = 0;
    qreal skippedGap = 0;
    qreal nextGap = 0;
    qreal skippedPadding = 0;
    qreal skippedSpacing = 0;

    friend bool operator==(const DoneCardStyleLook&, const DoneCardStyleLook&) = default;
};

/// The done card's rules for its QML file, and its look: target (the number the counter reaches),
/// startText and targetText (the number written at 0 and at the target),
/// numberFont, numberColor, lineFont, lineColor, rowFont, rowColor, wayBackFont, wayBackColor,
/// putBackFont, putBackColor, wayBackSpacing, wayBackVisible, showsSkipped, skippedHeader, rows,
/// changedMind, putBackTitle, copyTitle, nextTitle and the card's measures (maxWidth, padding, spacing,
/// checkSize, checkGap, skippedGap, nextGap, skippedPadding, skippedSpacing).
///
/// Inputs as the owner gives them: `text` a function from a number to its text, `skipped` a list of
/// `{ name, reason }`, or `skippedModel` a list model of the rows' lines in place of it, `skippedAll`
/// `{ count, copy }` or null, `putBack` a function or null, `next`
/// `{ title, run }`. Copy writes to the system's pasteboard unless a test gives its own.
class DoneCardStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::DoneCardStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY inputsChanged)
    Q_PROPERTY(QJSValue text READ text WRITE setText NOTIFY inputsChanged)
    Q_PROPERTY(QString line READ line WRITE setLine NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList skipped READ skipped WRITE setSkipped NOTIFY inputsChanged)
    Q_PROPERTY(QJSValue skippedAll READ skippedAll WRITE setSkippedAll NOTIFY inputsChanged)
    Q_PROPERTY(QAbstractItemModel* skippedModel READ skippedModel WRITE setSkippedModel NOTIFY inputsChanged)
    Q_PROPERTY(QJSValue putBack READ putBack WRITE setPutBack NOTIFY inputsChanged)
    Q_PROPERTY(QJSValue next READ next WRITE setNext NOTIFY inputsChanged)
    Q_PROPERTY(tessary::ui::quick::MotionAnimation counter READ counter NOTIFY lookChanged)

public:
    explicit DoneCardStyle(QObject* parent = nullptr);
    DoneCardStyleLook look() const { return look_; }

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
    QAbstractItemModel* skippedModel() const { return skippedModel_; }
    void setSkippedModel(QAbstractItemModel* skippedModel);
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
    bool choose(const StyleContext& context) override;
    DoneCardStyleLook build(const StyleContext& context) const;

private:
    DoneCard card() const;
    void changed();

    qreal value_ = 0;
    QJSValue text_;
    QString line_;
    QVariantList skipped_;
    QJSValue skippedAll_;
    QPointer<QAbstractItemModel> skippedModel_;
    QJSValue putBack_;
    QJSValue next_;
    std::shared_ptr<Pasteboard> pasteboard_;
    DoneCardStyleLook look_;
};

} // namespace tessary::ui::quick
