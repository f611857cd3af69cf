/*
 * Joins a QML window, a status item and a content item to a MenuBarPanel, which is handed what it
 * needs through small adapters. The panel is built on the first show() after a window is set, and
 * dropped when the window or the content is replaced, so the next show() builds it anew on the
 * current ones. While it lives, a loss of the window's activation and changes of the content's
 * implicit size are passed on to it. Its closing comes back through onClose and leaves as signals.
 */
#include "TessaryUI/quick/MenuBarPanel/MenuBarPanelControl.h"

#include "TessaryUI/GlassWindow/GlassWindow.h"
#include "TessaryUI/quick/Environment/SystemSettings.h"
#include "TessaryUI/quick/Glue/ScreenCoordinates.h"
#include "TessaryUI/quick/LoopLayerView/TimerScheduler.h"
#include "TessaryUI/quick/MenuBarPanel/X11DesktopSwitches.h"
#include "TessaryUI/quick/PanelMotion/PanelWindowHost.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace tessary::ui::quick {

namespace {

// The status item of a control: the button while the item is there and tells one.
class StatusItemOf : public StatusItem {
public:
    explicit StatusItemOf(QPointer<StatusItemObject> item) : item_(std::move(item)) {}

    std::optional<tessary::Rect> buttonFrame() const override
    {
        // A QRectF is valid when its width and height are both above zero, so a rect that was
        // never set counts as no button.
        if (!item_ || !item_->available() || !item_->buttonRect().isValid())
            return std::nullopt;
        return macRect(item_->buttonRect());
    }

    std::optional<tessary::Rect> visibleFrame() const override
    {
        const QScreen* screen = nullptr;
        // An unset rect has its centre at (0, 0), so the screen at that point is tried. When the
        // centre lies on no screen, the primary screen and then the first of the list stand in.
        if (item_)
            screen = QGuiApplication::screenAt(item_->buttonRect().center().toPoint());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen && !QGuiApplication::screens().isEmpty())
            screen = QGuiApplication::screens().first();
        if (!screen)
            return std::nullopt;
        return macRect(screen->availableGeometry());
    }

private:
    // Becomes null when the QML object is destroyed, so a panel that outlives its status item
    // finds no button.
    QPointer<StatusItemObject> item_;
};

// The panel's window, placed by the controller and sized by its content.
class MenuPanelWindowHost : public PanelWindowHost, public MenuPanelWindow {
public:
    MenuPanelWindowHost(QQuickWindow* window, QPointer<QQuickItem> content)
        : PanelWindowHost(window), window_(window), content_(std::move(content))
    {
    }

    tessary::Size wantedSize() const override
    {
        // The content item may be destroyed before the window; the panel then asks for its minimum
        // size.
        if (!content_)
            return HostedPanel::minimumSize;
        return HostedPanel::fittingSize({content_->implicitWidth(), content_->implicitHeight()});
    }
    tessary::Rect frame() const override { return window_ ? macRect(window_->geometry()) : tessary::Rect(); }
    void setFrame(const tessary::Rect& frame) override
    {
        // toRect rounds to whole numbers, so frame() may differ by a fraction from the frame that
        // was set.
        if (window_)
            window_->setGeometry(qtRect(frame).toRect());
    }

    // These forwards name PanelWindowHost outright: an unqualified call would reach the same
    // override again and recurse without end.
    bool hasContent() const override { return PanelWindowHost::hasContent(); }
    bool isVisible() const override { return PanelWindowHost::isVisible(); }
    Size contentSize() const override { return PanelWindowHost::contentSize(); }
    double modelOpacity() const override { return PanelWindowHost::modelOpacity(); }
    std::optional<double> presentedOpacity() const override { return PanelWindowHost::presentedOpacity(); }
    void setWindowOpacity(double opacity) override { PanelWindowHost::setWindowOpacity(opacity); }
    void orderFront(bool makeKey) override { PanelWindowHost::orderFront(makeKey); }
    void orderOut() override { PanelWindowHost::orderOut(); }
    void settle() override { PanelWindowHost::settle(); }
    bool hasAnimation(const std::string& key) const override { return PanelWindowHost::hasAnimation(key); }
    void addFade(const std::string& key, const PanelFade& fade) override { PanelWindowHost::addFade(key, fade); }
    void addGrow(const std::string& key, const PanelGrow& grow) override { PanelWindowHost::addGrow(key, grow); }
    void removeAnimation(const std::string& key) override { PanelWindowHost::removeAnimation(key); }

private:
    QPointer<QQuickWindow> window_;
    QPointer<QQuickItem> content_;
};

} // namespace

StatusItemObject::StatusItemObject(QObject* parent) : QObject(parent) {}

void StatusItemObject::setButtonRect(const QRectF& rect)
{
    // An equal rect sends no signal, so bindings to it are not run for nothing.
    if (buttonRect_ == rect)
        return;
    buttonRect_ = rect;
    emit buttonRectChanged();
}

void StatusItemObject::setAvailable(bool available)
{
    if (available_ == available)
        return;
    available_ = available;
    emit availableChanged();
}

// The size of 1 by 1 makes the rect valid, which buttonFrame() requires; a bare point would count
// as no button. With the pointer at (1200, 10) the button is the rect (1200, 10, 1, 1).
void StatusItemObject::placeAtPointer() { setButtonRect(QRectF(QCursor::pos(), QSizeF(1, 1))); }

MenuBarPanelControl::MenuBarPanelControl(QObject* parent) : QObject(parent) {}

MenuBarPanelControl::~MenuBarPanelControl() = default;

void MenuBarPanelControl::setWindow(QQuickWindow* window)
{
    if (window_ == window)
        return;
    // The panel's host was built around the former window, so the panel goes with it and the next
    // show() builds another.
    panel_.reset();
    window_ = window;
    emit windowChanged();
}

void MenuBarPanelControl::setContent(QQuickItem* content)
{
    if (content_ == content)
        return;
    panel_.reset();
    content_ = content;
    emit windowChanged();
}

bool MenuBarPanelControl::isShown() const { return panel_ && panel_->isShown(); }

MenuBarPanel* MenuBarPanelControl::panel()
{
    // Gives the panel there is, or null when there is no window to build one on.
    if (panel_ || !window_)
        return panel_.get();
    // The connections of an earlier panel are still in place after setWindow() or setContent().
    // Left there, a content item that stayed the same would report each resize twice.
    for (const QMetaObject::Connection& watch : std::as_const(watches_))
        disconnect(watch);
    watches_.clear();
    auto host = std::make_shared<MenuPanelWindowHost>(window_, content_);
    // Reduced motion is passed as a function, so the setting is read when the panel asks for it
    // and not fixed at building.
    panel_ = std::make_unique<MenuBarPanel>(std::make_shared<StatusItemOf>(statusItem_), host,
                                            std::make_shared<X11DesktopSwitches>(), std::make_shared<TimerScheduler>(),
                                            [] { return SystemSettings::shared().reduceMotion(); });
    // shownChanged goes out before closed, so bindings to isShown are told before the handlers of
    // closed run.
    panel_->onClose = [this] {
        emit shownChanged();
        emit closed();
    };
    // Another window took the keys. A tray tells nothing of clicks on its icon, so the pointer says
    // whether it was pressed on the status item's button, whose own click then decides.
    watches_ << connect(window_, &QWindow::activeChanged, this, [this] {
        // activeChanged comes on gaining the keys as well as on losing them; the test of isActive
        // leaves the loss alone.
        if (panel_ && window_ && !window_->isActive() && panel_->isShown())
            panel_->lostFocus(x11FocusLoss(statusItem_ ? statusItem_->buttonRect() : QRectF()));
    });
    if (content_) {
        watches_ << connect(content_, &QQuickItem::implicitHeightChanged, this, &MenuBarPanelControl::contentResized)
                 << connect(content_, &QQuickItem::implicitWidthChanged, this, &MenuBarPanelControl::contentResized);
    }
    return panel_.get();
}

void MenuBarPanelControl::show()
{
    if (MenuBarPanel* shown = panel()) {
        // The panel may be shown already or may stay hidden, for instance without a button, so the
        // signal follows a comparison and not the call.
        const bool was = shown->isShown();
        shown->show();
        if (was != shown->isShown())
            emit shownChanged();
    }
}

void MenuBarPanelControl::hide()
{
    // Uses panel_ and not panel(), so hiding never builds a panel. The signals come from onClose.
    if (panel_)
        panel_->hide();
}

void MenuBarPanelControl::dismiss()
{
    if (panel_)
        panel_->dismiss();
}

void MenuBarPanelControl::contentResized()
{
    // The content's connections outlast a panel dropped by setWindow(), so a resize can arrive
    // with no panel to tell.
    if (panel_)
        panel_->contentResized();
}

} // namespace tessary::ui::quick
