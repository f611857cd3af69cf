#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <type_traits>
#include <utility>

namespace uninstall {

/// The one moment at a time at which an installed app is quit, replaced and relaunched: installs
/// download and verify side by side, but pass through the gate one after another, in the order in
/// which they asked. One gate serves one update run.
///
/// A ticket lock: each caller draws the next ticket and enters when its number is served, so a
/// leaving holder hands the gate straight to the longest waiter and a newcomer can never slip in
/// between. Waiting has no time limit and does not look at cancellation.
class SwapGate {
public:
    SwapGate() = default;
    SwapGate(const SwapGate&) = delete;
    SwapGate& operator=(const SwapGate&) = delete;

    /// Runs the body while holding the gate and gives its result; the gate is passed on even when
    /// the body throws.
    template <class Body>
    std::invoke_result_t<Body&> serial(Body&& body)
    {
        const Turn turn(*this);
        return body();
    }

    /// Whether a holder runs now.
    bool busy() const;
    /// How many callers wait behind the holder.
    std::size_t waiting() const;

private:
    struct Turn {
        explicit Turn(SwapGate& gate) : gate(gate) { gate.enter(); }
        ~Turn() { gate.leave(); }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        SwapGate& gate;
    };

    void enter();
    void leave();

    mutable std::mutex mutex_;
    std::condition_variable served_;
    /// The ticket the next caller draws.
    std::uint64_t next_ = 0;
    /// The ticket of the holder, or `next_` when the gate is idle.
    std::uint64_t serving_ = 0;
};

} // namespace uninstall
