#pragma once

#include "TessaryUI/quick/Environment/Style.h"

#include <QEasingCurve>

namespace tessary::ui::quick {

/// The step dots of a flow: `dots` (each `{ width, height, fillTop, fillBottom, current }`), spacing,
/// label (how screen readers read the row), and the animation of a change of step: animates, duration
/// and easing.
class StepDotsStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY inputsChanged)
    Q_PROPERTY(int current READ current WRITE setCurrent NOTIFY inputsChanged)

public:
    explicit StepDotsStyle(QObject* parent = nullptr);

    int count() const { return count_; }
    void setCount(int count) { change(count_, count); }
    int current() const { return current_; }
    void setCurrent(int current) { change(current_, current); }

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    int count_ = 0;
    int current_ = 0;
};

/// The padding of a glass window's content for `topRule` and `inset`: horizontal, top, bottom, rule
/// (whether the hairline shows) and ruleColor.
class WindowInsetsStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool topRule READ topRule WRITE setTopRule NOTIFY inputsChanged)
    Q_PROPERTY(qreal inset READ inset WRITE setInset NOTIFY inputsChanged)

public:
    explicit WindowInsetsStyle(QObject* parent = nullptr);

    bool topRule() const { return topRule_; }
    void setTopRule(bool rule) { change(topRule_, rule); }
    qreal inset() const { return inset_; }
    void setInset(qreal inset) { change(inset_, inset); }

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    bool topRule_ = false;
    qreal inset_ = 0;
};

} // namespace tessary::ui::quick
