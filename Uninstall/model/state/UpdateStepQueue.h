#pragma once

#include "Uninstall/model/executor/MainExecutor.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/updates/UpdateStep.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace uninstall {

class UninstallModel;

/// The steps an update run reports from its install threads, in the order they arrive, published on
/// the main queue one by one: a drain is posted only when none is pending, so a burst costs one job.
class UpdateStepQueue : public std::enable_shared_from_this<UpdateStepQueue> {
public:
    UpdateStepQueue(std::shared_ptr<MainExecutor> main, std::weak_ptr<UninstallModel> model);

    /// Any thread.
    void push(const ItemPath& path, const UpdateStep& step);
    /// Main queue: writes each step waiting into `updateSteps`, in arrival order.
    void drain();

private:
    std::shared_ptr<MainExecutor> main_;
    std::weak_ptr<UninstallModel> model_;
    std::mutex lock_;
    std::vector<std::pair<ItemPath, UpdateStep>> events_;
    bool drainPosted_ = false;
};

} // namespace uninstall
