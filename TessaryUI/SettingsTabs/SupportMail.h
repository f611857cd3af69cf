#pragma once

#include <optional>
#include <string>

namespace tessary::ui::SupportMail {

/// Opens a new mail in the user's mail program through the desktop's composer ("xdg-email" as the
/// search path $PATH finds it), addressed to `recipient` when there is one, with the subject and the
/// body given; started without a shell and not waited for. False when there is no composer or it
/// could not start: then nothing happens.
bool compose(const std::optional<std::string>& recipient, const std::string& subject, const std::string& body);

} // namespace tessary::ui::SupportMail
