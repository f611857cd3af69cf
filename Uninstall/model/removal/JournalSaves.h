#pragma once

#include "Uninstall/model/executor/MainExecutor.h"
#include "Uninstall/model/executor/SerialQueue.h"
#include "UninstallCore/journal/JournalFile.h"
#include "platform/base/Error.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace uninstall {

/// The journal's saves, off the main queue. A save takes the published journal as it stands when asked
/// and writes it on a serial queue, one save at a time in the order asked. What it takes shares every
/// run's items with the published journal (a run's lists are shared by its copies), so the main queue
/// copies none of them and the journal is held once; the taken journal goes once its save has ended.
class JournalSaves {
public:
    /// What follows a save on the queue, there: the save's result.
    using Saved = std::function<void(const platform::Result<void>&)>;

    /// `published` gives the journal a save takes, on the main queue.
    JournalSaves(std::shared_ptr<JournalFile> store, std::shared_ptr<MainExecutor> main,
                 std::shared_ptr<SerialQueue> queue, std::function<const Journal&()> published);
    JournalSaves(const JournalSaves&) = delete;
    JournalSaves& operator=(const JournalSaves&) = delete;

    /// The queue later saves run on; a test holds them on a queue it runs itself.
    void setQueue(std::shared_ptr<SerialQueue> queue) { queue_ = std::move(queue); }

    /// Saves the published journal as it stands now. `saved` runs on the queue right after the save,
    /// `done` on the main queue once it has ended. Main queue only.
    void save(Saved saved, std::function<void(bool)> done);
    /// Saves asked and not ended. Main queue only.
    std::size_t pending() const { return pending_; }
    /// Runs `then` on the main queue once every save asked so far has ended, at once when none is
    /// pending. Main queue only.
    void afterSaves(std::function<void()> then);
    /// The journal the newest save asked writes, while a save is pending; nothing otherwise. Main queue
    /// only.
    const Journal* saving() const { return newest_.get(); }

private:
    void ended(bool saved, const std::function<void(bool)>& done);

    std::shared_ptr<JournalFile> store_;
    std::shared_ptr<MainExecutor> main_;
    std::shared_ptr<SerialQueue> queue_;
    std::function<const Journal&()> published_;
    /// Lets a save that ends after the model went end without it.
    std::shared_ptr<JournalSaves*> self_ = std::make_shared<JournalSaves*>(this);
    std::size_t pending_ = 0;
    std::shared_ptr<const Journal> newest_;
    std::vector<std::function<void()>> after_;
};

} // namespace uninstall
