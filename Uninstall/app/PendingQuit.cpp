#include "Uninstall/app/PendingQuit.h"

#include <utility>

namespace uninstall::app {

PendingQuit::PendingQuit(Work work, std::shared_ptr<MainExecutor> main, double askAfter)
    : work_(std::move(work)), main_(std::move(main)), askAfter_(askAfter)
{
}

PendingQuit::~PendingQuit()
{
    *self_ = nullptr;
    if (stopWatching_)
        stopWatching_();
}

bool PendingQuit::request()
{
    if (anyway_)
        return true;
    if (work_.working()) {
        wanted_ = true;
        work_.ask(true);
        waitForWork();
        return false;
    }
    // Ended now, the program would leave the run of a removal that ended while the journal was read to
    // its move log, which the next start takes in only once it has read the whole journal.
    if (work_.owesSave()) {
        wanted_ = true;
        waitForSave();
        return false;
    }
    return true;
}

void PendingQuit::keepGoing()
{
    wanted_ = false;
    work_.ask(false);
    if (onDropped)
        onDropped();
}

void PendingQuit::quitAnyway()
{
    anyway_ = true;
    wanted_ = false;
    work_.ask(false);
}

void PendingQuit::waitForWork()
{
    if (stopWatching_)
        return;
    // Looked at once the step that wrote has ended, when a move that follows the quit flow may have
    // started already.
    stopWatching_ = work_.watchWork([self = self_] {
        PendingQuit* wait = *self;
        if (!wait || wait->work_.working())
            return;
        const auto stop = std::exchange(wait->stopWatching_, nullptr);
        if (wait->wanted_ && !wait->anyway_)
            wait->goOn();
        if (stop)
            stop();
    });
}

void PendingQuit::waitForSave()
{
    if (std::exchange(waitsForSave_, true)) {
        // Asked again once the question was answered: it asks again, now.
        if (savingAsked_ && !work_.asking())
            work_.ask(true);
        return;
    }
    (void)main_->after(askAfter_, [self = self_] {
        PendingQuit* wait = *self;
        if (wait && wait->waitsForSave_ && wait->wanted_ && !wait->anyway_ && wait->work_.owesSave() &&
            !wait->work_.working()) {
            wait->savingAsked_ = true;
            wait->work_.ask(true);
        }
    });
    work_.afterOwedSave([self = self_] {
        PendingQuit* wait = *self;
        if (!wait)
            return;
        wait->waitsForSave_ = false;
        wait->savingAsked_ = false;
        if (wait->wanted_ && !wait->anyway_)
            wait->goOn();
    });
}

void PendingQuit::goOn()
{
    // Still owed (a new move started, or the save is owed now): the rule says what waits, and the wish
    // stays.
    if (!request())
        return;
    wanted_ = false;
    // Told before the question goes, which would drop a Quit and Reopen that waited on it.
    if (onGoingOn)
        onGoingOn();
    work_.ask(false);
    work_.quit();
}

} // namespace uninstall::app
