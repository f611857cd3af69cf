/*
 * Joins the QML-facing picker to the AreaSelector that runs a pick. `pick` hands over the look and
 * a callback; the selector works the screens through `Screens`, whose windows send presses, drags,
 * releases and cancels back to it, and the callback turns the result into signals. Points and
 * rectangles pass through macPoint, macRect and qtRect wherever they cross between Qt and the
 * selector. `Screens` holds a plain pointer to its owner, which therefore has to outlive it.
 */
#include "TessaryUI/quick/AreaSelector/AreaSelectorItem.h"

#include "TessaryUI/quick/AreaSelector/SelectionView.h"
#include "TessaryUI/quick/AreaSelector/X11ActiveWindow.h"
#include "TessaryUI/quick/Glue/ScreenCoordinates.h"
#include "TessaryUI/quick/LoopLayerView/TimerScheduler.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QPointer>
#include <QQuickWindow>
#include <QScreen>

#include <string>

namespace tessary::ui::quick {

/// The screens as the selector drives them: one frameless window in front of everything per screen.
class AreaSelectorItem::Screens : public SelectionScreens {
public:
    explicit Screens(AreaSelectorItem* owner) : owner_(owner) {}
    ~Screens() override { close(); }

    std::vector<tessary::Rect> frames() const override
    {
        std::vector<tessary::Rect> frames;
        for (const QScreen* screen : QGuiApplication::screens())
            frames.push_back(macRect(screen->geometry()));
        return frames;
    }

    tessary::Point pointer() const override { return macPoint(QCursor::pos()); }

    void open(const std::vector<SelectionPanel>& panels, const AreaLook& look) override
    {
        // Closing first keeps a second open from stacking windows and override cursors on those of
        // the first.
        close();
        // Read before the panels are shown, so it names the window that had the focus and not a
        // panel. It is null when no window of this program had it.
        previous_ = QGuiApplication::focusWindow();
        const QList<QScreen*> screens = QGuiApplication::screens();
        const tessary::Point at = pointer();
        // A screen that shows nothing through a window would show the panels black: they draw what it
        // showed as the pick began, taken before they cover it.
        const bool blends = X11ActiveWindow::screenBlends();
        QQuickWindow* key = nullptr;
        // Panels and screens are paired by index, in the order `frames` lists them. Should the
        // number of screens have changed since, the loop stops at the shorter list.
        for (std::size_t index = 0; index < panels.size() && index < std::size_t(screens.size()); ++index) {
            auto* window = new QQuickWindow;
            window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::BypassWindowManagerHint);
            window->setColor(Qt::transparent);
            window->setScreen(screens[qsizetype(index)]);
            window->setGeometry(qtRect(panels[index].frame).toRect());
            auto* view = new SelectionView(window->contentItem());
            view->setSize(window->size());
            view->setLook(look);
            view->setPanel(panels[index]);
            if (!blends)
                view->setScreenPicture(screens[qsizetype(index)]->grabWindow(0).toImage());
            view->onDown = [this](tessary::Point point) { selector()->begin(point); };
            view->onDrag = [this](tessary::Point point) { selector()->update(point); };
            view->onUp = [this](tessary::Point point) { selector()->end(point); };
            view->onCancel = [this] { selector()->cancel(); };
            // Gives the view the focus within its window, so that key presses reach it once the
            // window is active.
            view->setFocus(true);
            windows_.push_back(window);
            views_.push_back(view);
            const tessary::Rect& frame = panels[index].frame;
            // The far edges are left out, so neighbouring screens never both claim the pointer:
            // with frames from 0 to 1920 and from 1920 to 3840, x = 1920 belongs to the second.
            if (!key && frame.minX() <= at.x && at.x < frame.maxX() && frame.minY() <= at.y && at.y < frame.maxY())
                key = window;
        }
        for (QQuickWindow* window : windows_)
            window->show();
        // With the pointer on none of the panels, the first window takes the keys.
        if (!key && !windows_.empty())
            key = windows_.front();
        if (key) {
            key->requestActivate();
            // In front of everything, whichever program is active: the panels take the keys from it.
            X11ActiveWindow::takeKeys(key->winId());
        }
        QGuiApplication::setOverrideCursor(Qt::CrossCursor);
        cursor_ = true;
        // Escape cancels wherever the keys go in this program.
        QCoreApplication::instance()->installEventFilter(owner_);
    }

    void update(std::size_t index, const SelectionPanel& panel) override
    {
        if (index < views_.size() && views_[index])
            views_[index]->setPanel(panel);
    }

    void close() override
    {
        // The destructor also comes through here, possibly when the application object is already
        // gone.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(owner_);
        // Qt stacks override cursors, so a restore without a matching set would remove one set
        // elsewhere in the program. The flag also makes closing twice harmless.
        if (cursor_)
            QGuiApplication::restoreOverrideCursor();
        cursor_ = false;
        for (const QPointer<QQuickWindow>& window : windows_)
            if (window) {
                // Hidden at once but deleted later: the close may be running inside a mouse or key
                // handler of one of these windows, which must still exist when that handler
                // returns.
                window->hide();
                window->deleteLater();
            }
        windows_.clear();
        views_.clear();
    }

    std::optional<FrontProgram> frontmost() const override { return X11ActiveWindow::front(); }

    std::optional<std::string> ownIdentifier() const override
    {
        return std::to_string(QCoreApplication::applicationPid());
    }

    void activate(const FrontProgram& program) override { X11ActiveWindow::activate(program.window); }

    void giveBackFocus() override
    {
        if (previous_)
            previous_->requestActivate();
    }

    QList<QObject*> windows() const
    {
        QList<QObject*> shown;
        // A window destroyed meanwhile stays in the list as null, so the other indexes keep
        // matching their screens.
        for (const QPointer<QQuickWindow>& window : windows_)
            shown.append(window.data());
        return shown;
    }

private:
    AreaSelector* selector() const { return owner_->selector_.get(); }

    AreaSelectorItem* owner_;
    std::vector<QPointer<QQuickWindow>> windows_;
    std::vector<QPointer<SelectionView>> views_;
    QPointer<QWindow> previous_;
    bool cursor_ = false;
};

// The selector is built from `screens_`, so `screens_` must stay declared before it in the class.
// The selector does not exist yet while `Screens` is constructed, which is why `Screens` looks it
// up through the owner on each use.
AreaSelectorItem::AreaSelectorItem(QObject* parent)
    : QObject(parent),
      screens_(std::make_shared<Screens>(this)),
      selector_(std::make_unique<AreaSelector>(screens_, std::make_shared<TimerScheduler>()))
{
}

AreaSelectorItem::~AreaSelectorItem()
{
    // The selector tells a waiting caller while this object still can; after that nobody listens.
    selector_.reset();
}

// In the destructor, `reset` empties the pointer before it destroys the selector, so a listener
// told of the end at that moment reads false here.
bool AreaSelectorItem::picking() const { return selector_ && selector_->isPicking(); }

void AreaSelectorItem::pick(const QColor& accent, const QString& hint)
{
    AreaLook look;
    // The red, green and blue bits and the opacity travel apart: 0x80FF0000 becomes 0xFF0000 with
    // an alpha of about 0.5. An invalid colour leaves the look's default.
    if (accent.isValid())
        look.accent = Color(accent.rgb() & 0xFFFFFF, accent.alphaF());
    look.hint = hint.toStdString();
    QPointer<AreaSelectorItem> self(this);
    // The state is compared across the call because a pick asked for while one runs changes
    // nothing, and then no change is signalled here.
    const bool was = picking();
    selector_->pick(look, [self](std::optional<tessary::Rect> area) {
        if (!self)
            return;
        emit self->pickingChanged();
        // A variant holding nullptr arrives in QML as null, where an empty QVariant would arrive
        // as undefined.
        emit self->picked(area ? QVariant(qtRect(*area)) : QVariant::fromValue(nullptr));
    });
    if (picking() != was)
        emit pickingChanged();
}

void AreaSelectorItem::cancel() { selector_->cancel(); }

QList<QObject*> AreaSelectorItem::windows() const { return screens_->windows(); }

bool AreaSelectorItem::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the application, this filter sees events for objects all over the program, so
    // it takes Escape only during a pick. Returning true stops the key there, and the view's own
    // Escape handling does not cancel a second time.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && picking()) {
        selector_->cancel();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tessary::ui::quick
