#pragma once

#include "TessaryKit/catalog/QorCatalog.h"
#include "TessaryUI/AppContext/AppContext.h"
#include "TessaryUI/SettingsTabs/AboutTab.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tessary::ui::quick {

/// The About tab for its view: its texts and blocks for the current application context, the family's
/// other apps, loaded off the main thread each time the tab shows, and the links opened through the
/// system calls of the view's environment. Main thread only.
class AboutTabState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString aboutLine READ aboutLine WRITE setAboutLine NOTIFY changed)
    /// The application's privacy line; undefined or null for the kit's.
    Q_PROPERTY(QVariant privacyLine READ privacyLine WRITE setPrivacyLine NOTIFY changed)
    Q_PROPERTY(bool showsOtherApps READ showsOtherApps WRITE setShowsOtherApps NOTIFY changed)
    /// Owner settings shown in place of the running application's, as a preview shows another
    /// application; empty for the application's own.
    Q_PROPERTY(QVariantMap information READ information WRITE setInformation NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString version READ version NOTIFY changed)
    Q_PROPERTY(QString privacy READ privacy NOTIFY changed)
    Q_PROPERTY(QString maker READ maker NOTIFY changed)
    Q_PROPERTY(bool hasSite READ hasSite NOTIFY changed)
    Q_PROPERTY(QString siteLink READ siteLink NOTIFY changed)
    Q_PROPERTY(bool hasSupport READ hasSupport NOTIFY changed)
    Q_PROPERTY(QString supportAddress READ supportAddress NOTIFY changed)
    Q_PROPERTY(QString supportLine READ supportLine NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(QString reportButton READ reportButton NOTIFY changed)
    Q_PROPERTY(QString otherAppsTitle READ otherAppsTitle NOTIFY changed)
    Q_PROPERTY(QString download READ download NOTIFY changed)
    /// The other apps in the catalog's order, each {id, name, line, url}.
    Q_PROPERTY(QVariantList others READ others NOTIFY othersChanged)

public:
    explicit AboutTabState(QObject* parent = nullptr);
    ~AboutTabState() override;

    /// How the catalog is fetched, for every About tab made after; none fetches nothing, so the kit's
    /// own catalog file answers. The application passes one over its network layer.
    static void setCatalogGet(QorCatalog::Get get);

    QString aboutLine() const { return aboutLine_; }
    void setAboutLine(const QString& line);
    QVariant privacyLine() const { return privacyLine_; }
    void setPrivacyLine(const QVariant& line);
    bool showsOtherApps() const { return showsOtherApps_; }
    void setShowsOtherApps(bool shows);
    QVariantMap information() const { return information_; }
    void setInformation(const QVariantMap& information);

    QString name() const { return text(tab_.name); }
    QString version() const { return text(tab_.version); }
    QString privacy() const { return text(tab_.privacy); }
    QString maker() const { return text(tab_.maker); }
    bool hasSite() const { return tab_.site.has_value(); }
    QString siteLink() const { return text(tab_.siteLink.value_or("")); }
    bool hasSupport() const { return tab_.supportMail.has_value(); }
    QString supportAddress() const { return text(tab_.supportAddress); }
    QString supportLine() const { return text(tab_.supportLine); }
    QString caption() const { return text(tab_.caption); }
    QString reportButton() const { return text(tab_.reportButton); }
    QString otherAppsTitle() const { return text(tab_.otherAppsTitle); }
    QString download() const { return text(tab_.download); }
    QVariantList others() const;

    /// The tab came into view: loads the other apps again, when it shows them.
    Q_INVOKABLE void shown();
    Q_INVOKABLE void openSite() const;
    Q_INVOKABLE void openSupportMail() const;
    /// Opens the download page of the other app at that place of `others`.
    Q_INVOKABLE void openApp(int index) const;
    /// A new report of the application with its fields, each a list of a label and a value.
    Q_INVOKABLE QString makeReport(const QVariantList& fields) const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();
    void othersChanged();

private:
    static QString text(const std::string& value) { return QString::fromStdString(value); }
    void remake();
    void open(const std::optional<platform::URL>& url) const;

    QString aboutLine_;
    QVariant privacyLine_;
    bool showsOtherApps_ = false;
    QVariantMap information_;
    OwnerConfig config_;
    std::string bundleId_;
    bool complete_ = false;
    std::shared_ptr<AppContext> context_;
    AboutTab tab_;
    std::vector<QorCatalog::App> others_;
    CatalogLoads loads_;
};

} // namespace tessary::ui::quick
