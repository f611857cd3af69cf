#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace uninstall {

/// Threads made once that run a batch of jobs side by side, the calling thread among them, and hand
/// the batch back when every job of it has ended: a long run of small batches costs no thread per job,
/// nor the unmapping of its stack that every other thread of the program then pays for. The threads
/// end with the gang.
class Gang {
public:
    /// At most `width` jobs at once: the caller's and those of `width - 1` threads of utility priority.
    explicit Gang(std::size_t width);
    ~Gang();
    Gang(const Gang&) = delete;
    Gang& operator=(const Gang&) = delete;

    /// Runs `job(i)` once for every `i` below `count` and returns when all of them have ended.
    /// One caller at a time.
    void run(std::size_t count, const std::function<void(std::size_t)>& job);

private:
    void work();

    std::mutex lock_;
    std::condition_variable arrived_;
    std::condition_variable ended_;
    const std::function<void(std::size_t)>* job_ = nullptr;
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    std::size_t finished_ = 0;
    bool closing_ = false;
    std::vector<std::thread> threads_;
};

} // namespace uninstall
