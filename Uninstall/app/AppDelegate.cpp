#include "Uninstall/app/AppDelegate.h"

#include "TessaryKit/config/OwnerConfig.h"
#include "TessaryKit/look/AccentPair.h"
#include "TessaryKit/permissions/FullDiskAccess.h"
#include "TessaryKit/testing/TestHost.h"
#include "TessaryKit/text/Formatting.h"
#include "TessaryUI/MacCalls/LoginItem.h"
#include "TessaryUI/notices/DesktopNotifier.h"
#include "Uninstall/app/DesktopFiles.h"
#include "Uninstall/app/DesktopUpdateNotices.h"
#include "Uninstall/app/FeedUpdates.h"
#include "Uninstall/live/Environments.h"
#include "Uninstall/views/Launch/FormattingLocale.h"
#include "UninstallCore/helper/HelperProtocol.h"
#include "UninstallCore/resources/CoreBundle.h"
#include "UninstallCore/roots/Roots.h"
#include "platform/resources/MainBundle.h"
#include "platform/resources/StringTable.h"
#include "platform/system/ProcessInfo.h"
#include "platform/text/URL.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>

namespace uninstall::app {

namespace {

std::string bundleID()
{
    if (const auto information = platform::mainBundleInformation())
        if (auto found = information->find("CFBundleIdentifier"); found != information->end())
            if (const std::string* id = found->second.string(); id && !id->empty())
                return *id;
    return AppDelegate::fallbackID;
}

// The languages the application has texts for: English, in which its texts are written, and every
// language its string tables translate them into.
std::vector<std::string> localisations()
{
    std::vector<std::string> languages{"en"};
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(uninstall::BundleFinder::coreBundle().folder(), error))
        if (entry.path().extension() == ".lproj")
            languages.push_back(entry.path().stem().string());
    return languages;
}

// The home of the "--roots" Mac when the model will work on one: its journal and settings lie there, so
// runs on different Macs keep different logs, and none touches the user's own.
std::optional<std::filesystem::path> macHome(const std::vector<std::string>& arguments)
{
    if (!Places::testsAllowed || tessary::TestHost::isActive)
        return std::nullopt;
    const auto roots = Environments::switchValue(arguments, "--roots");
    if (!roots)
        return std::nullopt;
    const auto folder = Environments::rootsFolder(*roots, Environments::fixtureCache());
    if (!folder)
        return std::nullopt;
    return std::filesystem::path(Roots::under(*folder).home.string());
}

// The folder of the Mac of "--roots", as the program's start names it to the desktop's files.
std::optional<std::string> macFolderOf(const std::vector<std::string>& arguments)
{
    if (const auto roots = Environments::switchValue(arguments, "--roots"))
        if (const auto folder = Environments::rootsFolder(*roots, Environments::fixtureCache()))
            return folder->string();
    return std::nullopt;
}

} // namespace

void waitUntilIdle(MainExecutor& main, std::function<bool()> idle, std::function<void()> then, double limit)
{
    constexpr double step = 0.05;
    if (idle() || limit <= 0) {
        then();
        return;
    }
    main.after(step, [&main, idle = std::move(idle), then = std::move(then), limit]() mutable {
        waitUntilIdle(main, std::move(idle), std::move(then), limit - step);
    });
}

AppDelegate::AppDelegate(std::vector<std::string> arguments, std::shared_ptr<MainExecutor> main)
    : arguments_(std::move(arguments)), main_(std::move(main))
{
    context_ =
        tessary::ui::AppContext::make(bundleID(), tessary::AccentPair::uninstall(), tessary::OwnerConfig::mainBundle(),
                                      arguments_, false, macHome(arguments_));
    tessary::Formatting::setLocale(views::formattingLocale(
        views::userLocale(), views::interfaceLanguage(platform::preferredLanguages(), localisations())));
}

AppDelegate::~AppDelegate() = default;

quick::Access& AppDelegate::access()
{
    if (!access_) {
        std::optional<bool> forced;
        if (Places::testsAllowed)
            if (const auto given = Environments::switchValue(arguments_, "--full-disk-access"))
                if (*given == "on" || *given == "off")
                    forced = *given == "on";
        // A Mac in a folder answers from its own privacy database: the probe files are looked for in it,
        // never on this machine.
        if (!forced && Places::testsAllowed && Environments::switchValue(arguments_, "--roots")) {
            const Roots roots = model()->env().roots();
            auto check = [roots] {
                return tessary::FullDiskAccess::isGranted(
                    [roots](const std::string& path) {
                        const bool system = path == tessary::FullDiskAccess::probePaths().front();
                        return tessary::FullDiskAccess::open(
                            system ? roots.localLibrary.appending("Application Support/com.apple.TCC/TCC.db").string()
                                   : roots.homeLibrary().appending("Safari/CloudTabs.db").string());
                    },
                    false);
            };
            access_ = std::make_unique<quick::Access>(context_->defaults, std::move(check), context_->product.name);
        } else {
            access_ = std::make_unique<quick::Access>(context_->defaults, forced, context_->product.name);
        }
    }
    return *access_;
}

void AppDelegate::becameActive()
{
    access().monitor()->refresh();
    const auto& model = this->model();
    model->updates().applicationActive = true;
    model->appEvents().deliver(AppEvent::becameActive);
    if (model->env().watchesApps()) {
        if (!launchWatch_)
            launchWatch_ = std::make_unique<LaunchWatch>(
                main_, [env = model->env()] { return env.openApps(); }, model->appEvents(), launchWatchInterval);
        launchWatch_->start();
    }
}

void AppDelegate::resignedActive()
{
    model()->updates().applicationActive = false;
    if (launchWatch_)
        launchWatch_->stop();
}

const std::shared_ptr<UninstallModel>& AppDelegate::model()
{
    if (!model_) {
        Places::Parts parts =
            Environments::make(arguments_, Places::testsAllowed, context_->bundleId, tessary::TestHost::isActive);
        // The window shows before a long history is read; the program's tests read it first, as they
        // look at the log as soon as the window shows.
        parts.readsJournalLater = !tessary::TestHost::isActive;
        // What the program's start put in the desktop's folders goes when it removes itself.
        parts.removeDesktopFiles = [id = context_->bundleId] { return removeDesktopFiles(id); };
        // And comes back, as the start wrote it, when the bundle stays.
        parts.writeDesktopFiles = [id = context_->bundleId, name = context_->product.name,
                                   mac = macFolderOf(arguments_)] { writeDesktopFiles(id, name, mac); };
        // Switched off, the watcher's entry goes and the watcher of this Mac's Trash ends, as the
        // settings' switch does it.
        parts.watcherLogin = [this](bool on) { return trashWatcher().set(on); };
        parts.watcherIsOn = [] {
            return tessary::ui::LoginItem::forThisApp(tessary::TestHost::isActive)
                .isOn(views::TrashWatchSection::loginItemID());
        };
        Places env(std::move(parts));
        // The Mac in a folder says its own version; the live system here is no Mac and names itself.
        Environments::tellRunningSystem(
            env.roots(), env.isMacInFolder() ? std::nullopt : std::optional<std::string>("/etc/os-release"));
        model_ = UninstallModel::make(context_, std::move(env), main_);
        notifier_ = std::make_shared<tessary::ui::DesktopNotifier>(QString::fromStdString(context_->product.name));
        model_->updates().updateNotices = std::make_shared<DesktopUpdateNotices>(notifier_, main_);
    }
    return model_;
}

void AppDelegate::finishLaunching()
{
    inbox_->attach(model());
    registerTrashWatcher();
    model()->load();
}

void AppDelegate::registerTrashWatcher()
{
    if (trashWatcher_)
        return;
    // Binsentry lies in the application as on the Mac: Contents/Library/LoginItems/Binsentry.app.
    const std::filesystem::path contents =
        std::filesystem::path(platform::process::executablePath()).parent_path().parent_path();
    std::vector<std::string> watcherArguments;
    // On a Mac in a folder it watches that Mac's Trash, not the user's own.
    if (model()->env().isMacInFolder())
        watcherArguments = {"--watch", model()->env().roots().trash().string()};
    trashWatcher_ = std::make_unique<TrashWatcher>(
        tessary::ui::LoginItem::forThisApp(tessary::TestHost::isActive), views::TrashWatchSection::loginItemID(),
        contents / "Library/LoginItems/Binsentry.app/Contents/MacOS/Binsentry", std::move(watcherArguments),
        context_->bundleId);
}

TrashWatcher& AppDelegate::trashWatcher()
{
    if (!trashWatcher_)
        registerTrashWatcher();
    return *trashWatcher_;
}

views::OpenRequest AppDelegate::open(const std::vector<std::string>& items)
{
    inbox_->attach(model());
    views::OpenRequest request = views::openRequest(items);
    std::vector<platform::URL> apps;
    for (const auto& file : request.files)
        apps.push_back(platform::URL::fileURL(file.string()));
    // The files are taken before any way in starts, as one drop; each way in then goes its own way on
    // the model, in the order given.
    if (!apps.empty())
        inbox_->run([apps = std::move(apps)](UninstallModel& model) { model.take(apps); });
    for (const auto& wayIn : request.wayIns)
        inbox_->run([wayIn](UninstallModel& model) { (void)model.open(wayIn); });
    for (const auto& intent : request.intents)
        std::visit([this](const auto& asked) { asked.perform(*inbox_); }, intent);
    return request;
}

void AppDelegate::quitAnywayNow(std::function<void()> quit, double limit)
{
    pendingQuit().quitAnyway();
    const auto& model = this->model();
    model->stopMove();
    waitUntilIdle(
        *main_, [model] { return !model->working(); }, std::move(quit), limit);
}

PendingQuit& AppDelegate::pendingQuit()
{
    if (!pendingQuit_) {
        const std::shared_ptr<UninstallModel> model = this->model();
        PendingQuit::Work work{
            .working = [model = model.get()] { return model->working(); },
            .owesSave = [model = model.get()] { return model->moves().owesSave(); },
            .afterOwedSave =
                [model = model.get()](std::function<void()> then) { model->moves().afterOwedSave(std::move(then)); },
            // The hub speaks before each write: what it started is looked at after the step.
            .watchWork = [model = model.get(), main = main_](std::function<void()> look) -> std::function<void()> {
                const std::size_t listener = model->fields().listen([main, look](Field field) {
                    if (field == Field::working)
                        main->post(look);
                });
                return [model, listener] { model->fields().ignore(listener); };
            },
            .ask = [model = model.get()](bool asking) { model->askingToQuit.set(asking); },
            .asking = [model = model.get()] { return model->askingToQuit(); },
            .quit =
                [model = model.get()] {
                    if (model->env().calls().quit)
                        model->env().calls().quit();
                },
        };
        pendingQuit_ = std::make_unique<PendingQuit>(std::move(work), main_, savingAskAfter);
        pendingQuit_->onGoingOn = [this] {
            if (onQuitAfterSave)
                onQuitAfterSave();
        };
        pendingQuit_->onDropped = [this] {
            if (onQuitDropped)
                onQuitDropped();
        };
    }
    return *pendingQuit_;
}

bool AppDelegate::shouldTerminate() { return pendingQuit().request(); }

void AppDelegate::keepGoing() { pendingQuit().keepGoing(); }

const std::shared_ptr<Updater>& AppDelegate::updater()
{
    if (!updater_) {
        const auto config = tessary::OwnerConfig::mainBundle();
        FeedUpdates framework(config, main_, [this](std::string sentence) {
            if (onUpdateSentence)
                onUpdateSentence(std::move(sentence));
        });
        updater_ = Updater::make(config, framework, main_);
    }
    return updater_;
}

} // namespace uninstall::app
