#include "Uninstall/model/removal/MoveArea.h"

#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/words/Words.h"
#include "platform/log/Log.h"

#include <utility>

namespace uninstall {

void MoveArea::removeSelf()
{
    const auto own = ownBundle();
    if (!own)
        return;
    const BundleReader reader{.fs = env_.fs(), .signatures = env_.signatures(), .roots = env_.roots()};
    const auto identity = reader.read(*own);
    if (!identity)
        return;

    if (fields_.area() != Area::apps)
        setArea(Area::apps);
    AppList next = fields_.list();
    next.ticks().selectNone();
    next.prune();
    publishList(std::move(next));
    if (fields_.selection())
        fields_.selection.set(std::nullopt);
    fields_.removingSelf.set(true);
    const std::int64_t token = files_.nextPlanToken();

    const std::weak_ptr<MoveArea> weak = self_;
    files_.setFindingTask(
        Task::start(Priority::userInitiated, [weak, token, app = *identity, matcher = makeMatcher(env_.fs()),
                                              main = main_](std::stop_token) {
            auto found = matcher.search(app, {}, [] { return false; });
            main->post([weak, token, found = std::move(found)] {
                const auto moves = weak.lock();
                if (!moves || moves->files_.planToken() != token)
                    return;
                moves->fields_.findings.set(found);
                moves->fields_.plan.set(Plan::forFindings(found));
                const auto approval = moves->approve(*moves->fields_.plan());
                if (!approval)
                    return;
                const auto count = static_cast<std::int64_t>(approval->preview().moving().size());
                const std::string& name = found.app.title();
                moves->fields_.confirming.set(tessary::ui::CountedConfirm(
                    count, Words::self::confirmTitle(name), Words::sure::line(approval->preview().movingSize()),
                    Words::entries::action::uninstallApp(name), true, [weak, approval = *approval] {
                        const auto self = weak.lock();
                        // A move that runs keeps this one from starting: nothing is taken for it.
                        if (!self || self->fields_.working())
                            return;
                        const Places& env = self->env_;
                        // What the application registered goes only once the user said yes, and comes
                        // back when its bundle stays.
                        const platform::Logger log(self->context_->bundleId, "self");
                        self->selfTaken_ = SelfTaken{};
                        if (!env.isFixture()) {
                            if (const auto done = env.unregisterHelper(); !done)
                                log.error("The helper could not be unregistered: " + done.error().description);
                            self->selfTaken_->watcher = env.watcherIsOn();
                            if (const auto done = env.watcherLogin(false); !done)
                                log.error("The Trash watcher's login item could not be switched off: " +
                                          done.error().description);
                        }
                        // The desktop's files name the program wherever it wrote them, a Mac in a folder
                        // too: they would start one in the Trash. A put back writes them again at its
                        // next start.
                        if (const auto done = env.removeDesktopFiles(); !done)
                            log.error("The desktop's files could not all be taken away: " + done.error().description);
                        // The move is the removal of the application itself, whatever ended since the
                        // question came: another app's move ending meanwhile took the flag down.
                        self->fields_.removingSelf.set(true);
                        self->move(approval, Area::apps);
                    }));
            });
        }));
}

void MoveArea::giveBackSelfTaken()
{
    const auto taken = std::exchange(selfTaken_, std::nullopt);
    if (!taken)
        return;
    // The helper stays unregistered: the application only ever unregisters it.
    env_.writeDesktopFiles();
    if (taken->watcher)
        if (const auto done = env_.watcherLogin(true); !done)
            platform::Logger(context_->bundleId, "self")
                .error("The Trash watcher's login item could not be switched on again: " + done.error().description);
}

} // namespace uninstall
