/*
 * Declares two styles with the value types they hand to QML: one for the dots that show progress
 * through steps, one for the insets of a window's content. In both, the inline setters pass the
 * new input to the inherited `change`, and `choose` builds a look to compare with the stored one.
 * The dots travel as a list inside their look, which needs a registration of its own besides that
 * of the single dot.
 */
#pragma once

#include "TessaryUI/quick/Environment/Style.h"

#include <QColor>
#include <QEasingCurve>
#include <QList>
#include <QtQml/qqml.h>

namespace tessary::ui::quick {

/// One dot of `StepDotsStyleLook.dots`.
struct StepDotLook {
    // The macro leaves the access private, hence the `public:` below; the braces that fill a dot
    // by member name need public data and no constructor.
    Q_GADGET
    QML_VALUE_TYPE(stepDotLook)
    Q_PROPERTY(qreal width MEMBER width)
    Q_PROPERTY(qreal height MEMBER height)
    Q_PROPERTY(QColor fillTop MEMBER fillTop)
    Q_PROPERTY(QColor fillBottom MEMBER fillBottom)
    Q_PROPERTY(bool current MEMBER current)

public:
    qreal width = 0;
    qreal height = 0;
    QColor fillTop;
    QColor fillBottom;
    bool current = false;

    friend bool operator==(const StepDotLook&, const StepDotLook&) = default;
};

// Registers `QList<StepDotLook>` with QML and carries no data itself. QML_FOREIGN points the
// macros after it at the list type, which cannot hold them; the list gets no name in QML but can
// be used there as a sequence. The element type named here must match the list's.
struct StepDotLookList {
    Q_GADGET
    QML_FOREIGN(QList<tessary::ui::quick::StepDotLook>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(tessary::ui::quick::StepDotLook)
};

/// What `StepDotsStyle` offers its QML file as `look`.
struct StepDotsStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(stepDotsStyleLook)
    Q_PROPERTY(QList<tessary::ui::quick::StepDotLook> dots MEMBER dots)
    Q_PROPERTY(qreal spacing MEMBER spacing)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(bool animates MEMBER animates)
    Q_PROPERTY(int duration MEMBER duration)
    Q_PROPERTY(QEasingCurve easing MEMBER easing)

public:
    // One entry for each dot, in drawing order. The list is compared by its elements, so a change
    // in a single dot makes the whole look differ.
    QList<StepDotLook> dots;
    qreal spacing = 0;
    // Empty while the count is 0 or less, as no label is then asked for.
    QString label;
    // False under reduced motion; duration and easing hold their values regardless, so QML has to
    // check this flag before using them.
    bool animates = false;
    int duration = 0;
    QEasingCurve easing;

    friend bool operator==(const StepDotsStyleLook&, const StepDotsStyleLook&) = default;
};

/// The step dots of a flow: `dots`, spacing,
/// label (how screen readers read the row), and the animation of a change of step: animates, duration
/// and easing.
class StepDotsStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::StepDotsStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY inputsChanged)
    Q_PROPERTY(int current READ current WRITE setCurrent NOTIFY inputsChanged)

public:
    explicit StepDotsStyle(QObject* parent = nullptr);
    StepDotsStyleLook look() const { return look_; }

    int count() const { return count_; }
    // Count and current are stored as given, with no clamping and no check of one against the
    // other.
    void setCount(int count) { change(count_, count); }
    int current() const { return current_; }
    void setCurrent(int current) { change(current_, current); }

protected:
    bool choose(const StyleContext& context) override;
    StepDotsStyleLook build(const StyleContext& context) const;

private:
    int count_ = 0;
    // Goes with `count_` to both the dots and the label, so what is drawn and what is read aloud
    // come from the same pair.
    int current_ = 0;
    StepDotsStyleLook look_;
};

/// What `WindowInsetsStyle` offers its QML file as `look`.
struct WindowInsetsStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(windowInsetsStyleLook)
    Q_PROPERTY(qreal horizontal MEMBER horizontal)
    Q_PROPERTY(qreal top MEMBER top)
    Q_PROPERTY(qreal bottom MEMBER bottom)
    Q_PROPERTY(bool rule MEMBER rule)
    Q_PROPERTY(QColor ruleColor MEMBER ruleColor)

public:
    qreal horizontal = 0;
    qreal top = 0;
    qreal bottom = 0;
    bool rule = false;
    // Invalid when the insets bring no colour; `rule` tells separately whether the line shows.
    QColor ruleColor;

    friend bool operator==(const WindowInsetsStyleLook&, const WindowInsetsStyleLook&) = default;
};

/// The padding of a glass window's content for `topRule` and `inset`: horizontal, top, bottom, rule
/// (whether the hairline shows) and ruleColor.
class WindowInsetsStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::WindowInsetsStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(bool topRule READ topRule WRITE setTopRule NOTIFY inputsChanged)
    Q_PROPERTY(qreal inset READ inset WRITE setInset NOTIFY inputsChanged)

public:
    explicit WindowInsetsStyle(QObject* parent = nullptr);
    WindowInsetsStyleLook look() const { return look_; }

    bool topRule() const { return topRule_; }
    void setTopRule(bool rule) { change(topRule_, rule); }
    qreal inset() const { return inset_; }
    void setInset(qreal inset) { change(inset_, inset); }

protected:
    bool choose(const StyleContext& context) override;
    WindowInsetsStyleLook build(const StyleContext& context) const;

private:
    // Both inputs go together into `WindowInsets::of`, which decides the three paddings and the
    // rule, so neither is applied to the look directly.
    bool topRule_ = false;
    qreal inset_ = 0;
    WindowInsetsStyleLook look_;
};

} // namespace tessary::ui::quick
