/*
 * Builds an UninstallModel whose disk, Trash and helper live in memory and whose main queue is one
 * the test runs by hand, and gives two wrappers that stop background work at a chosen point. A
 * test takes the parts from a scene, may swap some for a wrapper, and makes the model from them.
 * Both wrappers block the thread that asks until the test opens them, so the opening has to come
 * from another thread, and a question left shut never returns.
 */
#pragma once

// A model on a small Mac in memory, with its application folder and settings in a folder on the disk.

#include "TessaryKit/look/AccentPair.h"
#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "UninstallCore/filesystem/ForwardingFileSystem.h"
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/trash/MemoryTrash.h"
#include "testsupport/TempFolder.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace modeltests {

/// The helper's registration as a test sets it, and what was asked of it.
struct HelperRecord {
    uninstall::HelperAccess::Status status = uninstall::HelperAccess::Status::off;
    bool unregisterFails = false;
    int statusAsked = 0;
    int unregistered = 0;
};

/// A Trash that holds every question whether it can take an item, below `gated` (all when empty),
/// until opened, and counts them.
class GatedTrash final : public uninstall::Trash {
public:
    explicit GatedTrash(uninstall::TrashRef inner, std::string gated = {})
        : inner_(std::move(inner)), gated_(std::move(gated))
    {
    }
    bool canTrash(const uninstall::ItemPath& path) const override
    {
        // `gated_` does not change after construction, so it is read without the lock; a path
        // outside it neither waits nor counts.
        if (path.string().starts_with(gated_)) {
            std::unique_lock held(lock_);
            // Counted before the wait, so awaitAsked() returns while this question is still held.
            // Once opened, a question passes at once but is still counted.
            ++asked_;
            // One condition variable serves awaitAsked() and the held questions: waking a single
            // waiter could pick another held question and leave the test asleep.
            changed_.notify_all();
            changed_.wait(held, [&] { return open_; });
        }
        return inner_->canTrash(path);
    }
    platform::Result<uninstall::ItemPath> move(const uninstall::ItemPath& path) override { return inner_->move(path); }
    platform::Result<void> putBack(const uninstall::ItemPath& trashed, const uninstall::ItemPath& original) override
    {
        return inner_->putBack(trashed, original);
    }
    std::optional<uninstall::ItemPath> folderFor(const uninstall::ItemPath& path) const override
    {
        return inner_->folderFor(path);
    }
    /// Until the first question waits.
    void awaitAsked() const
    {
        std::unique_lock held(lock_);
        // Tests the count and not the wake-up, so a question that came before this call ends it at
        // once.
        changed_.wait(held, [&] { return asked_ > 0; });
    }
    void open()
    {
        const std::lock_guard held(lock_);
        // Opening is for good: no method shuts the gate again.
        open_ = true;
        changed_.notify_all();
    }
    /// The questions held so far.
    int asked() const
    {
        const std::lock_guard held(lock_);
        return asked_;
    }

private:
    uninstall::TrashRef inner_;
    std::string gated_;
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    mutable int asked_ = 0;
    bool open_ = false;
};

struct ModelScene {
    // Declared before `context`, whose arguments read this folder's path while the scene is being
    // built.
    testsupport::TempFolder state;
    std::shared_ptr<const tessary::ui::AppContext> context =
        tessary::ui::AppContext::make("com.example.uninstall.tests", tessary::AccentPair::uninstall(), {},
                                      {"uninstall", "--state-dir", state.string()}, true);
    // The same instant as `now` in places(), so dates do not vary from run to run.
    std::shared_ptr<uninstall::MemoryFileSystem> fs =
        std::make_shared<uninstall::MemoryFileSystem>(platform::Date{1'790'000'000});
    std::shared_ptr<uninstall::ManualExecutor> main = std::make_shared<uninstall::ManualExecutor>();
    std::shared_ptr<HelperRecord> helper = std::make_shared<HelperRecord>();

    /// A fixture environment, or with `live` one that counts as the live system.
    uninstall::Places::Parts places(bool live = false) const
    {
        uninstall::Places::Parts env;
        env.fs = fs;
        env.roots = uninstall::Roots::under(uninstall::ItemPath("/"));
        // Works on the bare `fs`: a test that later wraps `env.fs` does not see the Trash's own
        // calls in its wrapper. Each call makes a new Trash over the same disk.
        env.trash = std::make_shared<uninstall::MemoryTrash>(fs, env.roots.trash());
        env.now = [] { return platform::Date{1'790'000'000}; };
        // The only part `live` changes; the disk, the Trash and the helper stay the scene's.
        env.isFixture = !live;
        env.selfID = "com.example.uninstall";
        env.isOpen = [](const uninstall::Blocker&) { return false; };
        env.close = [](const uninstall::Blocker&, bool) {};
        env.useRecords = [](const std::vector<uninstall::AppIdentity>&) { return uninstall::UseRecords::empty(); };
        env.openApps = [] { return std::unordered_set<uninstall::ItemPath>{}; };
        // Shares the record, so a status the test sets after the model is made is what the next
        // question returns.
        env.helper.status = [record = helper] {
            ++record->statusAsked;
            return record->status;
        };
        env.helper.unregister = [record = helper]() -> platform::Result<void> {
            // Counted before the outcome is chosen, so a refused attempt counts too. Success
            // leaves `status` as it was; a test that needs another sets it.
            ++record->unregistered;
            if (record->unregisterFails)
                return platform::FileError{.code = 1, .description = "Operation not permitted"};
            return {};
        };
        return env;
    }

    std::shared_ptr<uninstall::UninstallModel> make(bool live = false) const
    {
        return uninstall::UninstallModel::make(context, places(live), main);
    }
    std::shared_ptr<uninstall::UninstallModel> make(uninstall::Places env) const
    {
        return uninstall::UninstallModel::make(context, std::move(env), main);
    }
};

/// A file system that holds every listing of one folder while shut, waking the main queue when one waits,
/// and counts the listings that waited.
class ShutFolder : public uninstall::ForwardingFileSystem {
public:
    ShutFolder(uninstall::FileSystemRef base, uninstall::ItemPath folder, std::shared_ptr<uninstall::MainExecutor> main)
        : uninstall::ForwardingFileSystem(std::move(base)), folder_(std::move(folder)), main_(main)
    {
    }
    // The folder starts open, so listings made while a test sets up pass until this is called.
    void shut()
    {
        const std::lock_guard guard(lock_);
        shut_ = true;
    }
    void open()
    {
        {
            const std::lock_guard guard(lock_);
            shut_ = false;
        }
        // The flag changes under the lock, so a listing about to wait cannot miss this wake-up.
        opened_.notify_all();
    }
    // Falls back as listings are let go, while waited() only grows: after two held listings and an
    // open(), this turns false and waited() stays 2.
    bool holding() const { return holding_.load() > 0; }
    int waited() const { return waited_.load(); }

    std::vector<uninstall::Node> children(const uninstall::ItemPath& path) const override
    {
        wait(path);
        return uninstall::ForwardingFileSystem::children(path);
    }
    std::optional<std::vector<uninstall::FolderEntry>> entries(const uninstall::ItemPath& path) const override
    {
        wait(path);
        return uninstall::ForwardingFileSystem::entries(path);
    }

private:
    void wait(const uninstall::ItemPath& path) const
    {
        // Only the folder itself is held; listings of the folders inside it pass.
        if (path != folder_)
            return;
        std::unique_lock guard(lock_);
        if (!shut_)
            return;
        // Raised before the post, so whatever the posted job wakes already finds holding() true.
        ++holding_;
        ++waited_;
        if (const auto main = main_.lock())
            main->post([] {});
        // Checks the flag again on waking: if shut() follows open() quickly, a listing may stay
        // held.
        opened_.wait(guard, [this] { return !shut_; });
        --holding_;
    }

    uninstall::ItemPath folder_;
    // Weak: a job left on the queue may hold this file system.
    std::weak_ptr<uninstall::MainExecutor> main_;
    mutable std::mutex lock_;
    mutable std::condition_variable opened_;
    bool shut_ = false;
    mutable std::atomic<int> holding_ = 0;
    mutable std::atomic<int> waited_ = 0;
};

} // namespace modeltests
