#pragma once

#include "TessaryUI/SettingsTabs/GeneralTabModel.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tessary::ui::quick {

/// The General tab's login item for its view: the model over the system calls of the view's
/// environment (`Environment.macCalls` of the parent item, as it is when the view is complete), and the
/// tab's texts. Made anew with each tab, so the status starts unread. Main thread only.
class GeneralTabState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool offersLoginItem READ offersLoginItem WRITE setOffersLoginItem NOTIFY changed)
    Q_PROPERTY(bool switchOn READ switchOn NOTIFY changed)
    Q_PROPERTY(bool showsApproval READ showsApproval NOTIFY changed)
    Q_PROPERTY(QString loginError READ loginError NOTIFY changed)
    Q_PROPERTY(QString openAtLoginText READ openAtLoginText CONSTANT)
    Q_PROPERTY(QString approvalText READ approvalText CONSTANT)
    Q_PROPERTY(QString openLoginItemsText READ openLoginItemsText CONSTANT)
    Q_PROPERTY(QString updatesText READ updatesText CONSTANT)
    Q_PROPERTY(QString checkForUpdatesText READ checkForUpdatesText CONSTANT)

public:
    explicit GeneralTabState(QObject* parent = nullptr);

    bool offersLoginItem() const { return offersLoginItem_; }
    void setOffersLoginItem(bool offers);
    bool switchOn() const { return model_ && model_->switchOn(); }
    bool showsApproval() const { return model_ && model_->showsApproval(); }
    /// Empty while no change failed.
    QString loginError() const;

    static QString openAtLoginText();
    static QString approvalText();
    static QString openLoginItemsText();
    static QString updatesText();
    static QString checkForUpdatesText();

    /// The tab came into view.
    Q_INVOKABLE void shown();
    Q_INVOKABLE void setSwitch(bool on);
    Q_INVOKABLE void openLoginItems();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    void makeModel();

    bool offersLoginItem_ = false;
    bool complete_ = false;
    std::optional<GeneralTabModel> model_;
};

} // namespace tessary::ui::quick
