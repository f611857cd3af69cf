/*
 * Passes each update notice to the notifier through the main queue.
 */
#include "Uninstall/app/DesktopUpdateNotices.h"

namespace uninstall::app {

DesktopUpdateNotices::DesktopUpdateNotices(std::shared_ptr<tessary::Notifier> notifier,
                                           std::shared_ptr<MainExecutor> main)
    : notifier_(std::move(notifier)), main_(std::move(main))
{
}

void DesktopUpdateNotices::post(const std::string& identifier, const std::string& title)
{
    // The job holds the notifier and not this object, so it can still run once this object is
    // gone.
    main_->post(
        [notifier = notifier_, notice = tessary::Notice{.id = identifier, .title = title, .body = {}, .userInfo = {}}] {
            notifier->post(notice);
        });
}

} // namespace uninstall::app
