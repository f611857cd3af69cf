#pragma once

#include "TessaryKit/notices/Notifier.h"
#include "Uninstall/model/environment/UpdateNotices.h"
#include "Uninstall/model/executor/MainExecutor.h"

#include <memory>

namespace uninstall::app {

/// The update checks' and runs' notices on the desktop's notifier. The desktop asks no leave to show
/// them: a notifier that shows nothing simply shows nothing. The model posts from a background job;
/// the notifier is reached on the main queue, where it lives.
class DesktopUpdateNotices : public UpdateNotices {
public:
    DesktopUpdateNotices(std::shared_ptr<tessary::Notifier> notifier, std::shared_ptr<MainExecutor> main);

    bool authorize() override { return true; }
    void post(const std::string& identifier, const std::string& title) override;

private:
    std::shared_ptr<tessary::Notifier> notifier_;
    std::shared_ptr<MainExecutor> main_;
};

} // namespace uninstall::app
