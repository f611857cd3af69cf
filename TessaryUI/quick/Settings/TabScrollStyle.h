#pragma once

#include "TessaryUI/quick/Environment/Style.h"

#include <QList>
#include <QMetaObject>

namespace tessary::ui::quick {

/// The layout of a settings tab's scroll container for its content's measured height, within the budget
/// the attached screens allow: budget, overflows, bottomPadding, scrollEnabled, indicators, height and
/// fade. It follows screens as they come, go or change their available area.
class TabScrollStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    /// The content's height, without the padding below it.
    Q_PROPERTY(qreal contentHeight READ contentHeight WRITE setContentHeight NOTIFY inputsChanged)

public:
    explicit TabScrollStyle(QObject* parent = nullptr);
    ~TabScrollStyle() override;

    qreal contentHeight() const { return contentHeight_; }
    void setContentHeight(qreal height);

    /// The budget for the screens attached now.
    static double screenBudget();

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    void watchScreens();

    qreal contentHeight_ = 0;
    QList<QMetaObject::Connection> watches_;
};

} // namespace tessary::ui::quick
