#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// The words of the menu-bar icon card for the application named `app`: switchTitle, switchDetail and
/// quitTitle.
class MenuBarIconCardStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString app READ app WRITE setApp NOTIFY inputsChanged)

public:
    explicit MenuBarIconCardStyle(QObject* parent = nullptr);

    QString app() const { return app_; }
    void setApp(const QString& app) { change(app_, app); }

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    QString app_;
};

} // namespace tessary::ui::quick
