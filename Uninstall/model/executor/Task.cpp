#include "Uninstall/model/executor/Task.h"

#include "platform/system/Threads.h"

#include <thread>

namespace uninstall {

Task Task::start(Priority priority, std::function<void(std::stop_token)> body)
{
    auto stop = std::make_shared<std::stop_source>();
    std::thread([priority, stop, body = std::move(body)] {
        if (priority == Priority::utility)
            platform::thread::useUtilityPriority();
        body(stop->get_token());
    }).detach();
    return Task(stop);
}

} // namespace uninstall
