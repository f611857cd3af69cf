#pragma once

// The main window's content over a model of a small Mac in memory, on Qt's event loop, with a Full Disk
// Access state whose answer the test sets and whose System Settings page it records. The program's desk is
// one that counts the quits asked of it.

#include "TessaryKit/defaults/Defaults.h"
#include "TessaryUI/AppContext/AppContext.h"
#include "TessaryUI/FlowShell/Pasteboard.h"
#include "TessaryUI/MacCalls/Desk.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/Access/Access.h"
#include "Uninstall/quick/Executor/QtMainExecutor.h"
#include "Uninstall/quick/MainView/MainWindowModel.h"
#include "testsupport/TempFolder.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quicktests {

class MainViewScene : public QObject {
    Q_OBJECT
    Q_PROPERTY(uninstall::quick::MainWindowModel* window READ window NOTIFY sceneChanged)
    Q_PROPERTY(uninstall::quick::Access* access READ access NOTIFY sceneChanged)
    Q_PROPERTY(int loads READ loads NOTIFY counted)
    Q_PROPERTY(int confirmed READ confirmed NOTIFY counted)
    Q_PROPERTY(int undone READ undone NOTIFY counted)
    Q_PROPERTY(bool asked READ asked NOTIFY counted)
    Q_PROPERTY(QStringList opened READ opened NOTIFY counted)
    Q_PROPERTY(bool hasMessage READ hasMessage NOTIFY counted)
    Q_PROPERTY(bool hasConfirm READ hasConfirm NOTIFY counted)
    Q_PROPERTY(bool hasUndo READ hasUndo NOTIFY counted)
    /// The quits asked of the desk, as the Quit command asks.
    Q_PROPERTY(int quits READ quits NOTIFY counted)
    /// Where pictures of the window go (UNINSTALL_PICTURES); empty for none.
    Q_PROPERTY(QString pictures READ pictures CONSTANT)

public:
    MainViewScene();
    ~MainViewScene() override;

    uninstall::quick::MainWindowModel* window() const { return window_.get(); }
    uninstall::quick::Access* access() const { return access_.get(); }
    int loads() const { return loads_->load(); }
    int confirmed() const { return confirmed_; }
    int undone() const { return undone_; }
    int quits() const { return desk_->quits; }
    bool asked() const;
    QStringList opened() const { return opened_; }
    bool hasMessage() const;
    bool hasConfirm() const;
    bool hasUndo() const;
    const std::shared_ptr<uninstall::UninstallModel>& model() const { return model_; }

    /// A new model and access state: the permission's answer now, whether the sheet was answered in an
    /// earlier run and whether the permission was seen on then.
    Q_INVOKABLE void reset(bool granted, bool asked, bool seenBefore);
    /// The same on a Mac holding /Applications/Foo.app, for this reset and the later ones.
    Q_INVOKABLE void resetWithFoo(bool granted, bool asked, bool seenBefore)
    {
        withFoo_ = true;
        moreApps_ = 0;
        reset(granted, asked, seenBefore);
    }
    /// The same on a Mac that also holds Foo's cache and what two removed apps left: Notesmith's sure
    /// leftovers, ticked from the start, and two files of another that are not.
    Q_INVOKABLE void resetWithLeftovers(bool granted, bool asked, bool seenBefore)
    {
        withFoo_ = true;
        withLeftovers_ = true;
        moreApps_ = 0;
        reset(granted, asked, seenBefore);
    }
    /// The same on a Mac that also holds `count` apps more, "App 1" and on, for this reset and the later ones
    /// until another of these: a list longer than its view.
    Q_INVOKABLE void resetWithApps(int count, bool granted, bool asked, bool seenBefore)
    {
        withFoo_ = true;
        moreApps_ = count;
        reset(granted, asked, seenBefore);
    }
    /// Turns the event loop until the search for leftovers has answered.
    Q_INVOKABLE bool waitForLeftovers();
    /// Pretends the search for leftovers runs again, then that it answered as before: the leftovers area
    /// shows its pulse, then its list anew.
    Q_INVOKABLE void searchLeftoversAgain();
    Q_INVOKABLE void answerLeftovers();
    /// Chooses Foo; true once its files are found.
    Q_INVOKABLE bool chooseFoo();
    /// Turns the event loop until the model's first load has published.
    Q_INVOKABLE bool waitForLoad();
    /// Switches the permission; the monitor hears it at its next ask.
    Q_INVOKABLE void setGranted(bool granted) { *granted_ = granted; }
    Q_INVOKABLE void say(const QString& message);
    /// The quit question, as the quit rule asks it while a move runs.
    Q_INVOKABLE void askToQuit(bool asking);
    Q_INVOKABLE bool askingToQuit() const;
    QString pictures() const { return qEnvironmentVariable("UNINSTALL_PICTURES"); }
    /// The model asks to confirm an action on `count` items; `confirmed` counts its runs.
    Q_INVOKABLE void askToConfirm(int count);
    /// Sets the model's question as the model itself does, for one item too.
    Q_INVOKABLE void askAsTheModel(int count);
    /// The model offers to undo a step; `undone` counts its runs.
    Q_INVOKABLE void offerUndo(const QString& text);
    /// Tells the view of whatever changed in the model now.
    Q_INVOKABLE void refresh();

signals:
    void sceneChanged();
    void counted();

private:
    class QuitCountingDesk : public tessary::ui::Desk {
    public:
        int quits = 0;
        std::function<void()> onQuit;
        void quit() override
        {
            ++quits;
            onQuit();
        }
        std::vector<platform::URL> openPanel(const tessary::ui::OpenAsk&) override { return {}; }
        std::optional<platform::URL> savePanel(const tessary::ui::SaveAsk&) override { return std::nullopt; }
        tessary::ui::Pasteboard& pasteboard() override { return pasteboard_; }
        bool showItems(const std::vector<platform::URL>&) override { return false; }

    private:
        tessary::ui::RecordingPasteboard pasteboard_;
    };

    testsupport::TempFolder state_;
    std::shared_ptr<QuitCountingDesk> desk_ = std::make_shared<QuitCountingDesk>();
    bool withFoo_ = false;
    bool withLeftovers_ = false;
    int moreApps_ = 0;
    std::optional<std::vector<uninstall::Match>> heldLeftovers_;
    // Made with the scene and gone with it, before the application object.
    std::shared_ptr<uninstall::quick::QtMainExecutor> main_;
    std::shared_ptr<const tessary::ui::AppContext> context_;
    std::shared_ptr<tessary::MemoryDefaults> defaults_;
    std::shared_ptr<bool> granted_ = std::make_shared<bool>(false);
    std::shared_ptr<std::atomic<int>> loads_ = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<uninstall::UninstallModel> model_;
    std::unique_ptr<uninstall::quick::MainWindowModel> window_;
    std::unique_ptr<uninstall::quick::Access> access_;
    int confirmed_ = 0;
    int undone_ = 0;
    QStringList opened_;
};

} // namespace quicktests
