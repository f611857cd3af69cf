#pragma once

#include <memory>
#include <string>

namespace uninstall {

/// The user notifications of update checks and runs: asked for leave first, then posted at once with an
/// identifier and a title. The application hands in the desktop's; tests a recorder. Called on a
/// background job, never on the main queue.
class UpdateNotices {
public:
    virtual ~UpdateNotices() = default;
    /// Whether the user lets the application show alerts; false when asking fails.
    virtual bool authorize() = 0;
    /// Shows the notification now; a failure is silent.
    virtual void post(const std::string& identifier, const std::string& title) = 0;
};

using UpdateNoticesRef = std::shared_ptr<UpdateNotices>;

} // namespace uninstall
