#pragma once

#include "Uninstall/quick/AppsArea/AppRowsModel.h"
#include "Uninstall/quick/AppsArea/AppsAreaData.h"
#include "Uninstall/quick/Executor/FieldWatch.h"
#include "UninstallCore/applist/AppList.h"
#include "UninstallCore/removal/Protection.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

namespace uninstall {
class UninstallModel;
}

namespace uninstall::quick {

/// What the apps area's sidebar binds to: the body it shows, the find field's text, the Show and Sort
/// menus, the tick line and the rows; and the user's acts on them, each one model operation or one
/// write of the list. The model's change notices are folded into one refresh per turn of the event
/// loop.
class AppsAreaModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window makes the apps area's model.")
    Q_PROPERTY(uninstall::quick::AppRowsModel* rows READ rows CONSTANT)
    /// "loading", "nothing" or "list".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    /// The last removal's result screen stands in the area's place.
    Q_PROPERTY(bool showsResult READ showsResult NOTIFY changed)
    Q_PROPERTY(QString search READ search NOTIFY changed)
    Q_PROPERTY(bool tickLineShown READ tickLineShown NOTIFY changed)
    Q_PROPERTY(QString tickCount READ tickCount NOTIFY changed)
    Q_PROPERTY(bool tickAllShownOffered READ tickAllShownOffered NOTIFY changed)
    Q_PROPERTY(QList<uninstall::quick::ShowSectionData> showSections READ showSections NOTIFY menusChanged)
    /// The label of each choice, the current one's included.
    Q_PROPERTY(QList<uninstall::quick::ChoiceLabelData> showLabels READ showLabels NOTIFY menusChanged)
    Q_PROPERTY(QString showSelection READ showSelection NOTIFY changed)
    Q_PROPERTY(QStringList sortChoices READ sortChoices CONSTANT)
    Q_PROPERTY(QList<uninstall::quick::ChoiceLabelData> sortLabels READ sortLabels CONSTANT)
    Q_PROPERTY(QString sortSelection READ sortSelection NOTIFY changed)
    /// The chosen app's path; empty for none.
    Q_PROPERTY(QString selectionPath READ selectionPath NOTIFY changed)
    /// The row the list's keys stand on, by its place among the rows; -1 for none.
    Q_PROPERTY(int keyRow READ keyRow NOTIFY changed)
    Q_PROPERTY(uninstall::quick::AppsAreaTexts texts READ texts CONSTANT)
    /// A way in asked for the keyboard in the find field, which takes it once it can be seen.
    Q_PROPERTY(bool findWanted READ findWanted NOTIFY changed)

public:
    explicit AppsAreaModel(std::shared_ptr<UninstallModel> model, QObject* parent = nullptr);

    AppRowsModel* rows() { return &rows_; }
    QString body() const { return body_; }
    bool showsResult() const { return showsResult_; }
    QString search() const { return search_; }
    bool tickLineShown() const { return tickLineShown_; }
    QString tickCount() const { return tickCount_; }
    bool tickAllShownOffered() const { return tickAllShownOffered_; }
    QList<ShowSectionData> showSections() const { return showSections_; }
    QList<ChoiceLabelData> showLabels() const { return showLabels_; }
    QString showSelection() const { return showSelection_; }
    QStringList sortChoices() const;
    QList<ChoiceLabelData> sortLabels() const;
    QString sortSelection() const { return sortSelection_; }
    QString selectionPath() const { return selectionPath_; }
    int keyRow() const { return keyRow_; }
    AppsAreaTexts texts() const;
    bool findWanted() const { return findWanted_; }

    Q_INVOKABLE void setSearch(const QString& text);
    Q_INVOKABLE void chooseShow(const QString& id);
    Q_INVOKABLE void chooseSort(const QString& id);
    Q_INVOKABLE void clearSearch();
    Q_INVOKABLE void tickAllShown();
    Q_INVOKABLE void untickAll();
    /// A key of Qt's with its modifiers, pressed in the focused list; true when the list took it.
    Q_INVOKABLE bool pressKey(int key, int modifiers);
    /// A click on a row with the modifiers held; Control stands for Command.
    Q_INVOKABLE void clickRow(const QString& path, int modifiers);
    Q_INVOKABLE void toggleTick(const QString& path);
    Q_INVOKABLE void openApp(const QString& path);
    Q_INVOKABLE void revealApp(const QString& path);
    Q_INVOKABLE void hideApp(const QString& path);
    /// The find field took the keyboard it was asked to.
    Q_INVOKABLE void findTaken();

    /// Reads the model now.
    void refresh();

signals:
    void changed();
    void menusChanged();

private:
    void refreshMenus(const AppList& list);

    std::shared_ptr<UninstallModel> model_;
    FieldWatch watch_;
    AppRowsModel rows_;
    QString body_;
    bool showsResult_ = false;
    QString search_;
    bool tickLineShown_ = false;
    QString tickCount_;
    bool tickAllShownOffered_ = false;
    QList<ShowSectionData> showSections_;
    QList<ChoiceLabelData> showLabels_;
    QString showSelection_;
    QString sortSelection_;
    QString selectionPath_;
    int keyRow_ = -1;
    bool findWanted_ = false;
    // What the Show menu was last built from; it is built again only when one of them changed.
    struct MenuBasis {
        std::shared_ptr<const std::vector<AppRow>> rows;
        std::set<std::string> ignored;
        bool showApple = false;
        AppList::PathSet open;
        platform::Date now;
    };
    std::optional<MenuBasis> menuBasis_;
    // Whether each app may be ticked, as the protection of these hidden apps answered it.
    struct Allowed {
        std::set<std::string> hidden;
        Protection protection;
        std::unordered_map<ItemPath, std::optional<std::pair<AppIdentity, bool>>> byApp;
    };
    std::optional<Allowed> allowedFor_;
};

} // namespace uninstall::quick
