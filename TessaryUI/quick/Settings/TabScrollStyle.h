#pragma once

#include "TessaryUI/quick/Environment/Style.h"

#include <QList>
#include <QMetaObject>

namespace tessary::ui::quick {

/// What `TabScrollStyle` offers its QML file as `look`.
struct TabScrollStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(tabScrollStyleLook)
    Q_PROPERTY(qreal budget MEMBER budget)
    Q_PROPERTY(bool overflows MEMBER overflows)
    Q_PROPERTY(qreal bottomPadding MEMBER bottomPadding)
    Q_PROPERTY(bool scrollEnabled MEMBER scrollEnabled)
    Q_PROPERTY(bool indicators MEMBER indicators)
    Q_PROPERTY(qreal height MEMBER height)
    Q_PROPERTY(qreal fade MEMBER fade)

public:
    qreal budget = 0;
    bool overflows = false;
    qreal bottomPadding = 0;
    bool scrollEnabled = false;
    bool indicators = false;
    qreal height = 0;
    qreal fade = 0;

    friend bool operator==(const TabScrollStyleLook&, const TabScrollStyleLook&) = default;
};

/// The layout of a settings tab's scroll container for its content's measured height, within the budget
/// the attached screens allow: budget, overflows, bottomPadding, scrollEnabled, indicators, height and
/// fade. It follows screens as they come, go or change their available area.
class TabScrollStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::TabScrollStyleLook look READ look NOTIFY lookChanged)
    /// The content's height, without the padding below it.
    Q_PROPERTY(qreal contentHeight READ contentHeight WRITE setContentHeight NOTIFY inputsChanged)

public:
    explicit TabScrollStyle(QObject* parent = nullptr);
    TabScrollStyleLook look() const { return look_; }
    ~TabScrollStyle() override;

    qreal contentHeight() const { return contentHeight_; }
    void setContentHeight(qreal height);

    /// The budget for the screens attached now.
    static double screenBudget();

protected:
    bool choose(const StyleContext& context) override;
    TabScrollStyleLook build(const StyleContext& context) const;

private:
    void watchScreens();

    qreal contentHeight_ = 0;
    QList<QMetaObject::Connection> watches_;
    TabScrollStyleLook look_;
};

} // namespace tessary::ui::quick
