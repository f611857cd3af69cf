#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// What `MenuBarIconCardStyle` offers its QML file as `look`.
struct MenuBarIconCardStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(menuBarIconCardStyleLook)
    Q_PROPERTY(QString switchTitle MEMBER switchTitle)
    Q_PROPERTY(QString switchDetail MEMBER switchDetail)
    Q_PROPERTY(QString quitTitle MEMBER quitTitle)

public:
    QString switchTitle;
    QString switchDetail;
    QString quitTitle;

    friend bool operator==(const MenuBarIconCardStyleLook&, const MenuBarIconCardStyleLook&) = default;
};

/// The words of the menu-bar icon card for the application named `app`: switchTitle, switchDetail and
/// quitTitle.
class MenuBarIconCardStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::MenuBarIconCardStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(QString app READ app WRITE setApp NOTIFY inputsChanged)

public:
    explicit MenuBarIconCardStyle(QObject* parent = nullptr);
    MenuBarIconCardStyleLook look() const { return look_; }

    QString app() const { return app_; }
    void setApp(const QString& app) { change(app_, app); }

protected:
    bool choose(const StyleContext& context) override;
    MenuBarIconCardStyleLook build(const StyleContext& context) const;

private:
    QString app_;
    MenuBarIconCardStyleLook look_;
};

} // namespace tessary::ui::quick
