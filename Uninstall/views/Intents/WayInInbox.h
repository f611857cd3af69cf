#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace uninstall {

class UninstallModel;

namespace views {

/// Where work from outside (URLs of the app's scheme, opened files, shortcuts) reaches the one model,
/// which may not exist yet when the work arrives: until a model is attached every action waits, and
/// attaching runs the waiting ones in the order they came. Main thread only.
template <typename Model>
class BasicWayInInbox : public std::enable_shared_from_this<BasicWayInInbox<Model>> {
public:
    using Action = std::function<void(Model&)>;

    /// Keeps the model and runs what waited for it, oldest first; a second attach finds nothing waiting.
    void attach(std::shared_ptr<Model> model)
    {
        model_ = std::move(model);
        auto taken = std::exchange(waiting_, {});
        for (auto& job : taken)
            job();
    }

    /// Runs the action on the attached model at once, or queues it until one is attached. A queued
    /// action whose inbox is gone by then does nothing.
    void run(Action action)
    {
        if (model_) {
            action(*model_);
            return;
        }
        waiting_.push_back([weak = this->weak_from_this(), action = std::move(action)] {
            if (auto inbox = weak.lock(); inbox && inbox->model_)
                action(*inbox->model_);
        });
    }

    bool attached() const { return model_ != nullptr; }
    std::size_t waitingCount() const { return waiting_.size(); }

private:
    std::shared_ptr<Model> model_;
    std::vector<std::function<void()>> waiting_;
};

using WayInInbox = BasicWayInInbox<UninstallModel>;

} // namespace views
} // namespace uninstall
