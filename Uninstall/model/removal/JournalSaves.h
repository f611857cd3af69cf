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

/// The journal's saves, off the main queue. The queue keeps a journal of its own that follows every
/// change of the published one: each change is handed over with what it needs, then applied and saved
/// on a serial queue, one save at a time in the order asked, so that the main queue never copies,
/// encodes nor writes the whole journal, however many items its runs hold.
class JournalSaves {
public:
    using Change = std::function<void(Journal&)>;
    /// What follows a save on the queue, there: the save's result.
    using Saved = std::function<void(const platform::Result<void>&)>;

    JournalSaves(std::shared_ptr<JournalFile> store, std::shared_ptr<MainExecutor> main,
                 std::shared_ptr<SerialQueue> queue);
    JournalSaves(const JournalSaves&) = delete;
    JournalSaves& operator=(const JournalSaves&) = delete;

    /// The queue later changes and saves run on; a test holds them on a queue it runs itself.
    void setQueue(std::shared_ptr<SerialQueue> queue) { queue_ = std::move(queue); }

    /// Changes the queue's journal as the published one was just changed, after every change and save
    /// asked before. `change` runs on the queue and owns what it holds.
    void change(Change change);
    /// Runs `read` on the queue with its journal as the changes asked so far leave it: what grows with
    /// the items is copied there, not on the main queue.
    void read(std::function<void(const Journal&)> read);
    /// Saves the queue's journal as the changes asked so far leave it. `saved` runs on the queue right
    /// after the save, `done` on the main queue once it has ended. Main queue only.
    void save(Saved saved, std::function<void(bool)> done);
    /// Saves asked and not ended. Main queue only.
    std::size_t pending() const { return pending_; }
    /// Runs `then` on the main queue once every save asked so far has ended, at once when none is
    /// pending. Main queue only.
    void afterSaves(std::function<void()> then);
    /// The queue's journal, for tests once the queue is idle.
    const Journal& copy() const { return *copy_; }

private:
    void ended(bool saved, const std::function<void(bool)>& done);

    std::shared_ptr<JournalFile> store_;
    std::shared_ptr<MainExecutor> main_;
    std::shared_ptr<SerialQueue> queue_;
    /// Touched only by the queue's jobs, one at a time.
    std::shared_ptr<Journal> copy_ = std::make_shared<Journal>();
    /// Lets a save that ends after the model went end without it.
    std::shared_ptr<JournalSaves*> self_ = std::make_shared<JournalSaves*>(this);
    std::size_t pending_ = 0;
    std::vector<std::function<void()>> after_;
};

} // namespace uninstall
