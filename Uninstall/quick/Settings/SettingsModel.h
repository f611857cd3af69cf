#pragma once

#include "TessaryUI/quick/SettingsTabs/UpdatesStateObject.h"
#include "Uninstall/quick/Executor/FieldWatch.h"
#include "Uninstall/quick/Settings/HiddenRowData.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace uninstall {
class UninstallModel;
}

namespace uninstall::quick {

/// What the settings window binds to: the selected tab, kept in the settings store; the hidden apps and
/// the Apple switch, read from the model once per loop turn; and the General tab's Updates row, the state
/// of the application's own updates, which the program hands in.
class SettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The program makes the settings window's model over its one model.")
    /// "general" or "about".
    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY tabChanged)
    /// { id, title } per hidden app, in the order of their identifiers.
    Q_PROPERTY(QList<uninstall::quick::HiddenRowData> hiddenRows READ hiddenRows NOTIFY changed)
    Q_PROPERTY(bool showApple READ showApple WRITE setShowApple NOTIFY changed)
    Q_PROPERTY(QString hiddenTitle READ hiddenTitle CONSTANT)
    Q_PROPERTY(QString noneHidden READ noneHidden CONSTANT)
    Q_PROPERTY(QString showTitle READ showTitle CONSTANT)
    Q_PROPERTY(QString showAppleTitle READ showAppleTitle CONSTANT)
    Q_PROPERTY(QString aboutLine READ aboutLine CONSTANT)
    /// The General tab's Updates row.
    Q_PROPERTY(tessary::ui::quick::UpdatesStateObject* updates READ updates CONSTANT)

public:
    /// The settings store's key of the selected tab.
    static constexpr const char* tabKey = "settings.tab";

    explicit SettingsModel(std::shared_ptr<UninstallModel> model, QObject* parent = nullptr);

    QString tab() const { return tab_; }
    /// Stores the tab; a name of no tab is taken as General.
    void setTab(const QString& tab);
    QList<HiddenRowData> hiddenRows() const { return hiddenRows_; }
    bool showApple() const { return showApple_; }
    /// Flips the list's Apple switch to `show` and stores the list back.
    void setShowApple(bool show);
    QString hiddenTitle() const;
    QString noneHidden() const;
    QString showTitle() const;
    QString showAppleTitle() const;
    QString aboutLine() const;
    tessary::ui::quick::UpdatesStateObject* updates() const { return updates_; }

    /// A row's Show: the app of that identifier is hidden no more.
    Q_INVOKABLE void show(const QString& id);
    /// The own updates' state as the program reads it from its updater, and the check it starts.
    void setUpdates(bool configured, bool canCheck, std::function<void()> check);

    /// Reads the model now.
    void refresh();

signals:
    void tabChanged();
    void changed();

private:
    std::shared_ptr<UninstallModel> model_;
    QString tab_;
    QList<HiddenRowData> hiddenRows_;
    bool showApple_ = false;
    tessary::ui::quick::UpdatesStateObject* updates_;
    FieldWatch watch_;
};

} // namespace uninstall::quick
