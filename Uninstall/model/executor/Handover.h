#pragma once

#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

namespace uninstall {

/// What a background job hands to the main queue a piece at a time, folded: pieces that arrive while an
/// earlier one still waits on the queue join it, so that a main queue that falls behind takes them all
/// in one turn, and one that keeps up takes each as it comes. Any thread puts; the main queue takes.
template <typename T>
class Handover {
public:
    /// Adds the pieces after those put before; true when no take waits on the queue, and the caller
    /// must post one.
    bool put(std::vector<T> pieces)
    {
        const std::lock_guard held(lock_);
        waiting_.insert(waiting_.end(), std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
        return !std::exchange(posted_, true);
    }

    /// Every piece put since the last take, in order; the next put posts again.
    std::vector<T> take()
    {
        const std::lock_guard held(lock_);
        posted_ = false;
        return std::exchange(waiting_, {});
    }

private:
    std::mutex lock_;
    std::vector<T> waiting_;
    bool posted_ = false;
};

} // namespace uninstall
