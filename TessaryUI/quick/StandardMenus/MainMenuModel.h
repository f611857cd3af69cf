#pragma once

#include "TessaryUI/StandardMenus/MainMenu.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QtQml/qqml.h>

namespace tessary::ui::quick {

/// One line of a menu as the menu bar draws it: an item, or a separator.
class MenuLine {
    Q_GADGET
    QML_VALUE_TYPE(menuLine)
    Q_PROPERTY(QString title MEMBER title)
    /// The keys in Qt's portable text ("Ctrl+Shift+Z"); empty for none.
    Q_PROPERTY(QString shortcut MEMBER shortcut)
    Q_PROPERTY(bool separator MEMBER separator)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(bool checkable MEMBER checkable)
    Q_PROPERTY(bool checked MEMBER checked)
    /// Where the line is: the menu's place in the bar and the line's in the menu, for `trigger`.
    Q_PROPERTY(int menu MEMBER menu)
    Q_PROPERTY(int line MEMBER line)

public:
    QString title;
    QString shortcut;
    bool separator = false;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    int menu = 0;
    int line = 0;

    friend bool operator==(const MenuLine&, const MenuLine&) = default;
};

struct MenuLineList {
    Q_GADGET
    QML_FOREIGN(QList<tessary::ui::quick::MenuLine>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(tessary::ui::quick::MenuLine)
};

/// One menu of the bar: its title and its lines.
class MenuHead {
    Q_GADGET
    QML_VALUE_TYPE(menuHead)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QList<tessary::ui::quick::MenuLine> lines MEMBER lines)

public:
    QString title;
    QList<MenuLine> lines;

    friend bool operator==(const MenuHead&, const MenuHead&) = default;
};

struct MenuHeadList {
    Q_GADGET
    QML_FOREIGN(QList<tessary::ui::quick::MenuHead>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(tessary::ui::quick::MenuHead)
};

/// A main menu as a window's menu bar draws it (`MainMenuModel`): the standard menus of
/// `applicationName`, with Help when `hasHelp`, unless a program sets a menu of its own. Choosing a line
/// runs it: an action is called; a text command goes to the item that had the keyboard focus before the
/// menu took it, or the first of its parents that answers it; Find, Minimize and Close go to the key
/// window (the application's focus window), or for the scene's commands to the window whose menu was
/// used. Main thread only.
class MainMenuModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString applicationName READ applicationName WRITE setApplicationName NOTIFY applicationNameChanged)
    Q_PROPERTY(bool hasHelp READ hasHelp WRITE setHasHelp NOTIFY hasHelpChanged)
    /// The window whose bar draws the menu; its focus is followed.
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    /// The menus drawn, those with a line.
    Q_PROPERTY(QList<tessary::ui::quick::MenuHead> menus READ menus NOTIFY menusChanged)
    /// The drawn menus' titles, which change far less often than their lines.
    Q_PROPERTY(QStringList titles READ titles NOTIFY titlesChanged)
    /// The font of the titles and lines: the body text's.
    Q_PROPERTY(QFont font READ font CONSTANT)

public:
    explicit MainMenuModel(QObject* parent = nullptr);
    ~MainMenuModel() override;

    QString applicationName() const { return applicationName_; }
    void setApplicationName(const QString& name);
    bool hasHelp() const { return hasHelp_; }
    void setHasHelp(bool hasHelp);
    QQuickWindow* window() const { return window_; }
    void setWindow(QQuickWindow* window);
    QList<MenuHead> menus() const { return menus_; }
    QStringList titles() const { return titles_; }
    QFont font() const;

    /// Draws `menu` in place of the standard menus.
    void setMenu(MainMenu menu);

    /// Runs the line of the drawn menus, if it is an item.
    Q_INVOKABLE void trigger(int menu, int line);
    /// The same with the key window and the window of the event given.
    void trigger(int menu, int line, QWindow* keyWindow, QWindow* eventWindow);

signals:
    void applicationNameChanged();
    void hasHelpChanged();
    void windowChanged();
    void menusChanged();
    void titlesChanged();
    /// The standard menus' Settings item was chosen.
    void settingsRequested();
    /// The standard menus' Help item was chosen.
    void helpRequested();

private:
    void makeStandard();
    void publish();
    void focusMoved();
    void send(Responder command);
    const MenuItem* itemAt(int menu, int line) const;

    QString applicationName_;
    bool hasHelp_ = false;
    bool ownMenu_ = false;
    MainMenu menu_;
    /// The items drawn, menu by menu.
    std::vector<std::vector<MenuItem>> lines_;
    QList<MenuHead> menus_;
    QStringList titles_;
    QPointer<QQuickWindow> window_;
    QMetaObject::Connection focusWatch_;
    /// The item that had the focus last outside the window's pop-ups (the menus among them).
    QPointer<QQuickItem> focus_;
};

} // namespace tessary::ui::quick
