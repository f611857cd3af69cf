#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tessary::ui {

/// Notices that the system posts by name to every process that listens (the Mac's distributed
/// notifications, such as "com.apple.accessibility.api" when an accessibility switch moves). Heard on
/// the main thread.
class SystemNotices {
public:
    using Token = std::uint64_t;

    virtual ~SystemNotices() = default;
    /// Calls `heard` on each notice of that name until the token is given back.
    virtual Token subscribe(std::string name, std::function<void()> heard) = 0;
    /// Nothing happens for a token given back already.
    virtual void unsubscribe(Token token) = 0;
};

/// Notices posted within this process. Nothing on this system posts the Mac's notices, so the
/// process-wide centre, `shared`, hears none unless a part of the program posts one.
class LocalNotices final : public SystemNotices {
public:
    static LocalNotices& shared();

    Token subscribe(std::string name, std::function<void()> heard) override;
    void unsubscribe(Token token) override;

    /// Tells every subscriber of the name, first subscribed first; one that unsubscribes while the
    /// notice goes round is not told after that.
    void post(std::string_view name);

private:
    struct Subscriber {
        std::string name;
        std::function<void()> heard;
    };

    Token next_ = 0;
    std::map<Token, Subscriber> subscribers_;
};

} // namespace tessary::ui
