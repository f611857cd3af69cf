/*
 * Keeps the wanted bindings apart from what is registered now, so registrations can be dropped and
 * rebuilt at will. New bindings, a new registrar and a change in the held state all end in apply,
 * which clears everything and numbers the bindings afresh; a press comes back as a number and is
 * matched to its name.
 */
#include "TessaryUI/HotKeys/HotKeys.h"

#include <algorithm>

namespace tessary::ui {

HotKeys::HotKeys(std::shared_ptr<HotKeyRegistrar> registrar) : registrar_(std::move(registrar)) {}

HotKeys::~HotKeys() { detach(); }

HotKeys& HotKeys::shared()
{
    // Never destroyed: the window system's registrar may be gone by the time statics are.
    static HotKeys* const instance = new HotKeys(std::make_shared<RefusingHotKeyRegistrar>());
    return *instance;
}

void HotKeys::useRegistrar(std::shared_ptr<HotKeyRegistrar> registrar)
{
    // Must come before the swap: the handles belong to the old registrar. It also resets
    // installed_, so apply installs the callback on the new one.
    detach();
    registrar_ = std::move(registrar);
    apply();
}

void HotKeys::detach()
{
    unregisterAll();
    // The installed callback captures this, and the registrar is shared and may outlive the
    // registry, so it must be cleared.
    if (installed_)
        registrar_->install(nullptr);
    installed_ = false;
}

void HotKeys::set(std::map<std::string, Shortcut> bindings, Handler handler)
{
    bindings_ = std::move(bindings);
    handler_ = std::move(handler);
    apply();
}

void HotKeys::unregisterAll()
{
    for (const auto& [number, handle] : refs_)
        registrar_->remove(handle);
    refs_.clear();
    names_.clear();
}

std::set<std::string> HotKeys::apply()
{
    unregisterAll();
    // The bindings stay stored while held, so bindings set meanwhile are registered once the last
    // hold goes.
    if (isHeld())
        return {};
    if (!installed_) {
        installed_ = true;
        registrar_->install([this](HotKeyID id) { pressed(id); });
    }
    std::set<std::string> refused;
    // A refused binding still uses up its number, so numbers follow name order whatever the system says.
    std::uint32_t number = 0;
    for (const auto& [name, keys] : bindings_) {
        ++number;
        if (const auto handle = registrar_->add(keys.keyCode, keys.modifiers.carbonFlags(), {signature, number})) {
            refs_.emplace(number, *handle);
            names_.emplace(number, name);
        } else {
            refused.insert(name);
        }
    }
    if (!refused.empty() && onRefused)
        onRefused(refused);
    return refused;
}

void HotKeys::hold(const std::string& reason, bool on)
{
    const bool wasHeld = isHeld();
    if (on)
        holds_.insert(reason);
    else
        holds_.erase(reason);
    // With two reasons held, removing one changes nothing; removing the second registers again.
    if (wasHeld != isHeld())
        apply();
}

void HotKeys::pressed(HotKeyID id)
{
    const auto found = names_.find(id.number);
    if (found == names_.end() || !handler_)
        return;
    // The handler may bind again, which renumbers and empties the names under it.
    const std::string name = found->second;
    const Handler handler = handler_;
    handler(name);
}

bool HotKeys::allowed(const std::vector<std::string>& arguments, bool allowsSwitches, bool testHost)
{
    if (!allowsSwitches)
        return true;
    if (testHost)
        return false;
    return std::find(arguments.begin(), arguments.end(), "--no-hotkeys") == arguments.end();
}

} // namespace tessary::ui
