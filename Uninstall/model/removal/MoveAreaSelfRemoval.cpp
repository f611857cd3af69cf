#include "Uninstall/model/removal/MoveArea.h"

#include "Uninstall/model/executor/Disposal.h"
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
                std::string line = Words::sure::line(approval->preview().movingSize());
                moves->fields_.confirming.set(tessary::ui::CountedConfirm(
                    count, Words::self::confirmTitle(name), std::move(line), Words::entries::action::uninstallApp(name),
                    true, [weak, approval = disposal::share<const Approval>(std::move(*approval))] {
                        if (const auto self = weak.lock())
                            self->removeItself(approval);
                    }));
            });
        }));
}

void MoveArea::removeItself(std::shared_ptr<const Approval> approval)
{
    // Another move that runs keeps this one from starting now: the answer is kept until that move has
    // ended, and nothing is taken from the desktop for it until then.
    if (fields_.working()) {
        keepRemovalOfItself(std::move(approval));
        return;
    }
    // What the application registered goes only once the user said yes, and comes back when its bundle
    // stays.
    const platform::Logger log(context_->bundleId, "self");
    selfTaken_ = SelfTaken{};
    if (!env_.isFixture()) {
        if (const auto done = env_.unregisterHelper(); !done)
            log.error("The helper could not be unregistered: " + done.error().description);
        selfTaken_->watcher = env_.watcherIsOn();
        if (const auto done = env_.watcherLogin(false); !done)
            log.error("The Trash watcher's login item could not be switched off: " + done.error().description);
    }
    // The desktop's files name the program wherever it wrote them, a Mac in a folder too: they would start
    // one in the Trash. A put back writes them again at its next start.
    if (const auto done = env_.removeDesktopFiles(); !done)
        log.error("The desktop's files could not all be taken away: " + done.error().description);
    // The move is the removal of the application itself, whatever ended since the question came: another
    // app's move ending meanwhile took the flag down.
    fields_.removingSelf.set(true);
    move(std::move(approval), Area::apps);
}

void MoveArea::keepRemovalOfItself(std::shared_ptr<const Approval> approval)
{
    const std::int64_t number = ++removalsOfItselfKept_;
    const auto listener = std::make_shared<std::optional<std::size_t>>();
    const std::weak_ptr<MoveArea> weak = self_;
    // The hub speaks before each write of `working`: whether the work ended is looked at once the write
    // and the job that made it are done, when a move that follows at once has begun.
    *listener = fields_.fields().listen([weak, main = main_, listener, approval, number](Field field) {
        if (field != Field::working)
            return;
        main->post([weak, listener, approval, number] {
            const auto self = weak.lock();
            if (!self || !*listener || self->fields_.working())
                return;
            self->fields_.fields().ignore(**listener);
            listener->reset();
            // A later answer took this one's place.
            if (self->removalsOfItselfKept_ == number)
                self->removeItself(approval);
        });
    });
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
