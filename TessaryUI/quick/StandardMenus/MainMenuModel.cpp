/*
 * Turns a MainMenu into value lists a menu bar can draw, and runs the line the bar reports back.
 * `publish` fills `lines_` with the real items and `menus_` with their drawn form in one pass, so
 * that a menu and line number means the same in both; `trigger` uses that pair to find the item
 * again. Alongside, the window's focus is followed, because a text command has to reach the item
 * that was focused before a menu opened.
 */
#include "TessaryUI/quick/StandardMenus/MainMenuModel.h"

#include "TessaryUI/StandardMenus/StandardMenus.h"
#include "TessaryUI/quick/FieldPieces/StandardMenus.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <QGuiApplication>

namespace tessary::ui::quick {

namespace {

// Pop-ups (menus, dialogs drawn in the window) lie on the window's overlay.
bool onOverlay(const QQuickItem* item)
{
    for (; item; item = item->parentItem())
        if (item->inherits("QQuickOverlay"))
            return true;
    return false;
}

bool answers(QQuickItem* item, Responder command)
{
    // indexOfMethod wants the full signature: a name `copy` is looked up as `copy()`, so a method
    // that takes arguments does not answer.
    const QByteArray signature = QByteArray(answeredBy(command).data(), answeredBy(command).size()) + "()";
    return item->metaObject()->indexOfMethod(signature.constData()) >= 0;
}

} // namespace

MainMenuModel::MainMenuModel(QObject* parent) : QObject(parent)
{
    makeStandard();
    FindRequest::shared().holdMenu(true);
}

MainMenuModel::~MainMenuModel() { FindRequest::shared().holdMenu(false); }

QFont MainMenuModel::font() const { return toQFont(Font::bodyText); }

void MainMenuModel::setApplicationName(const QString& name)
{
    if (applicationName_ == name)
        return;
    applicationName_ = name;
    // Handlers of this signal still see the old menus; the rebuild comes after.
    emit applicationNameChanged();
    makeStandard();
}

void MainMenuModel::setHasHelp(bool hasHelp)
{
    if (hasHelp_ == hasHelp)
        return;
    hasHelp_ = hasHelp;
    emit hasHelpChanged();
    makeStandard();
}

void MainMenuModel::makeStandard()
{
    // Nothing sets the flag back, so after one `setMenu` a new name or Help no longer touches the
    // menu.
    if (ownMenu_)
        return;
    // The actions live in menu items that can be copied and outlive the model, hence the guard.
    const QPointer<MainMenuModel> self = this;
    // Left empty, it tells `make` to leave Help out.
    std::function<void()> help;
    if (hasHelp_)
        help = [self] {
            if (self)
                emit self->helpRequested();
        };
    MainMenu menu = ui::StandardMenus::make(
        applicationName_.toStdString(),
        [self] {
            if (self)
                emit self->settingsRequested();
        },
        std::move(help));
    menu_ = std::move(menu);
    publish();
}

void MainMenuModel::publish()
{
    // The items are taken anew whatever is drawn: their actions are new.
    lines_.clear();
    QList<MenuHead> menus;
    QStringList titles;
    // Numbers count the shown menus: with File, an empty Edit and View, View is menu 1.
    const std::vector<Menu> shown = menu_.shown();
    for (int index = 0; index < static_cast<int>(shown.size()); ++index) {
        MenuHead head{.title = QString::fromStdString(shown[index].title), .lines = {}};
        const std::vector<MenuItem>& items = lines_.emplace_back(shown[index].items());
        for (int at = 0; at < static_cast<int>(items.size()); ++at) {
            const MenuItem& item = items[at];
            head.lines.append(MenuLine{
                .title = QString::fromStdString(item.title),
                .shortcut = item.key ? QString::fromStdString(item.key->portableText()) : QString(),
                .separator = item.isSeparator(),
                .enabled = item.enabled,
                .checkable = item.checked.has_value(),
                .checked = item.checked.value_or(false),
                .menu = index,
                .line = at,
            });
        }
        titles.append(head.title);
        menus.append(std::move(head));
    }
    // The bar makes a menu for each title and its lines for each change of them: what did not change is
    // not said. The titles go first, so that the menus the bar keeps read lines that are there.
    const bool menusMoved = menus != menus_;
    // A changed check mark alone alters the menus but not the titles, so only `menusChanged` is
    // emitted.
    const bool titlesMoved = titles != titles_;
    // Both are stored before either signal, so a handler never reads one new and one old.
    menus_ = std::move(menus);
    titles_ = std::move(titles);
    if (titlesMoved)
        emit titlesChanged();
    if (menusMoved)
        emit menusChanged();
}

void MainMenuModel::setMenu(MainMenu menu)
{
    ownMenu_ = true;
    menu_ = std::move(menu);
    publish();
}

void MainMenuModel::setWindow(QQuickWindow* window)
{
    if (window_ == window)
        return;
    disconnect(focusWatch_);
    window_ = window;
    // The remembered item belongs to the old window.
    focus_ = nullptr;
    if (window) {
        focusWatch_ = connect(window, &QQuickWindow::activeFocusItemChanged, this, &MainMenuModel::focusMoved);
        // The signal tells of later changes only; the present focus is taken here.
        focusMoved();
    }
    emit windowChanged();
}

void MainMenuModel::focusMoved()
{
    QQuickItem* item = window_ ? window_->activeFocusItem() : nullptr;
    // No focus, or focus on a pop-up, leaves the last item in place for `send`.
    if (item && !onOverlay(item))
        focus_ = item;
}

const MenuItem* MainMenuModel::itemAt(int menu, int line) const
{
    if (menu < 0 || menu >= static_cast<int>(lines_.size()))
        return nullptr;
    const std::vector<MenuItem>& items = lines_[menu];
    if (line < 0 || line >= static_cast<int>(items.size()))
        return nullptr;
    // Points into `lines_`: the next `publish` makes it dangle.
    return &items[line];
}

void MainMenuModel::trigger(int menu, int line) { trigger(menu, line, QGuiApplication::focusWindow(), window_); }

void MainMenuModel::trigger(int menu, int line, QWindow* keyWindow, QWindow* eventWindow)
{
    const MenuItem* found = itemAt(menu, line);
    if (!found || !found->enabled)
        return;
    // Each is run from a copy: what it does may change the menu.
    if (const auto* foundAction = std::get_if<MenuItem::Action>(&found->does)) {
        const MenuItem::Action action = *foundAction;
        if (action)
            action();
    } else if (const auto* command = std::get_if<Responder>(&found->does)) {
        send(*command);
    } else if (const auto* foundOnWindow = std::get_if<MenuItem::OnWindow>(&found->does)) {
        const MenuItem::OnWindow onWindow = *foundOnWindow;
        QWindow* target = windowFor(onWindow.window, keyWindow, eventWindow);
        switch (onWindow.command) {
        case WindowCommand::find:
            // Posted even with no target, unlike the commands below, which need a window.
            FindRequest::shared().post(target);
            break;
        case WindowCommand::minimize:
            if (target)
                target->showMinimized();
            break;
        case WindowCommand::close:
            if (target)
                target->close();
            break;
        }
    }
}

void MainMenuModel::send(Responder command)
{
    // The present focus wins; the remembered item steps in when there is none or a pop-up holds
    // it.
    QQuickItem* start = window_ ? window_->activeFocusItem() : nullptr;
    if (!start || onOverlay(start))
        start = focus_;
    std::vector<QQuickItem*> chain;
    for (QQuickItem* item = start; item; item = item->parentItem())
        chain.push_back(item);
    // The chain runs from the focused item outwards, so the nearest one that answers is taken.
    const auto responder = responderFor(chain, [command](QQuickItem* item) { return answers(item, command); });
    if (!responder)
        return;
    const std::string_view method = answeredBy(command);
    // invokeMethod wants the bare name, without the parentheses `answers` adds.
    QMetaObject::invokeMethod(*responder, QByteArray(method.data(), method.size()).constData());
}

} // namespace tessary::ui::quick
