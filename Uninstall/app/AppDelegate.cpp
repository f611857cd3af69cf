#include "Uninstall/app/AppDelegate.h"

#include "TessaryKit/config/OwnerConfig.h"
#include "TessaryKit/look/AccentPair.h"
#include "TessaryKit/testing/TestHost.h"
#include "Uninstall/live/Environments.h"
#include "platform/resources/MainBundle.h"
#include "platform/text/URL.h"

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
    context_ = tessary::ui::AppContext::make(bundleID(), tessary::AccentPair::uninstall(),
                                             tessary::OwnerConfig::mainBundle(), arguments_, false);
}

const std::shared_ptr<UninstallModel>& AppDelegate::model()
{
    if (!model_) {
        Places env =
            Environments::make(arguments_, Places::testsAllowed, context_->bundleId, tessary::TestHost::isActive);
        model_ = UninstallModel::make(context_, std::move(env), main_);
    }
    return model_;
}

void AppDelegate::finishLaunching()
{
    inbox_->attach(model());
    model()->load();
}

views::OpenRequest AppDelegate::open(const std::vector<std::string>& items)
{
    inbox_->attach(model());
    views::OpenRequest request = views::openRequest(items);
    std::vector<platform::URL> apps;
    for (const auto& file : request.files)
        apps.push_back(platform::URL::fileURL(file.string()));
    for (const auto& wayIn : request.wayIns)
        if (const auto* app = std::get_if<WayIn::Path>(&wayIn.value()))
            apps.push_back(platform::URL::fileURL(app->path.string()));
    if (!apps.empty())
        inbox_->run([apps = std::move(apps)](UninstallModel& model) { model.take(apps); });
    return request;
}

void AppDelegate::quitAnywayNow(std::function<void()> quit, double limit)
{
    quitAnyway = true;
    const auto& model = this->model();
    model->askingToQuit.set(false);
    model->moveStop->set(true);
    waitUntilIdle(
        *main_, [model] { return !model->working(); }, std::move(quit), limit);
}

bool AppDelegate::shouldTerminate()
{
    if (quitAnyway)
        return true;
    if (model()->working()) {
        model()->askingToQuit.set(true);
        return false;
    }
    return true;
}

} // namespace uninstall::app
