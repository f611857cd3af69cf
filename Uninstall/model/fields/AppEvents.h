#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace uninstall {

/// What happens to the apps of the Mac that the model listens for.
enum class AppEvent : std::uint8_t {
    /// An app started.
    launched,
    /// An app ended.
    terminated,
    /// This application became the active one.
    becameActive,
};

/// The model's own notification centre: whoever learns of an event delivers it on the main thread,
/// and each observer of that event runs there at once, in the order they registered.
class AppEvents {
public:
    /// Keeps its observer registered while it lives.
    class Registration {
    public:
        AppEvent event() const { return event_; }

    private:
        friend class AppEvents;
        Registration(AppEvent event, std::shared_ptr<void> keep) : event_(event), keep_(std::move(keep)) {}
        AppEvent event_;
        std::shared_ptr<void> keep_;
    };

    [[nodiscard]] Registration observe(AppEvent event, std::function<void()> observer);
    /// Runs the event's observers; stops the program when called off the main thread.
    void deliver(AppEvent event);
    /// Observers registered for the event now.
    std::size_t observers(AppEvent event) const;

private:
    struct Observers {
        std::mutex lock;
        std::map<std::size_t, std::pair<AppEvent, std::function<void()>>> byNumber;
        std::size_t next = 0;
    };
    std::shared_ptr<Observers> observers_ = std::make_shared<Observers>();
};

} // namespace uninstall
