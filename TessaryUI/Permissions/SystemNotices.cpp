#include "TessaryUI/Permissions/SystemNotices.h"

#include <vector>

namespace tessary::ui {

LocalNotices& LocalNotices::shared()
{
    static LocalNotices notices;
    return notices;
}

SystemNotices::Token LocalNotices::subscribe(std::string name, std::function<void()> heard)
{
    subscribers_.emplace(++next_, Subscriber{std::move(name), std::move(heard)});
    return next_;
}

void LocalNotices::unsubscribe(Token token) { subscribers_.erase(token); }

void LocalNotices::post(std::string_view name)
{
    // A subscriber told may subscribe or unsubscribe others, so the round is fixed first and each is
    // looked up again before it is told.
    std::vector<Token> round;
    for (const auto& [token, subscriber] : subscribers_)
        if (subscriber.name == name)
            round.push_back(token);
    for (Token token : round) {
        const auto found = subscribers_.find(token);
        if (found == subscribers_.end())
            continue;
        const std::function<void()> heard = found->second.heard;
        heard();
    }
}

} // namespace tessary::ui
