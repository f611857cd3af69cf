#pragma once

#include "Uninstall/model/executor/MainExecutor.h"
#include "Uninstall/model/fields/Published.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/updates/UpdateStep.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace uninstall {

/// The steps an update run reports from its install threads, in the order they arrive, published on
/// the main queue one by one: a drain is posted only when none is pending, so a burst costs one job.
class UpdateStepQueue : public std::enable_shared_from_this<UpdateStepQueue> {
public:
    using Steps = Published<std::map<ItemPath, UpdateStep>>;

    /// `steps` is the published field, held as weakly as the model that owns it.
    UpdateStepQueue(std::shared_ptr<MainExecutor> main, std::weak_ptr<Steps> steps);

    /// Any thread.
    void push(const ItemPath& path, const UpdateStep& step);
    /// Main queue: writes each step waiting into the steps, in arrival order.
    void drain();

private:
    std::shared_ptr<MainExecutor> main_;
    std::weak_ptr<Steps> steps_;
    std::mutex lock_;
    std::vector<std::pair<ItemPath, UpdateStep>> events_;
    bool drainPosted_ = false;
};

} // namespace uninstall
