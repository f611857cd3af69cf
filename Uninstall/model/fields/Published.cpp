/*
 * Numbers listeners upward from 0 without reusing a number, so a late `ignore` cannot hit a newer
 * listener; a write tells a copy of them, in the order they joined.
 */
#include "Uninstall/model/fields/Published.h"

#include <vector>

namespace uninstall {

std::size_t FieldHub::listen(Listener listener)
{
    listeners_.emplace(next_, std::move(listener));
    return next_++;
}

void FieldHub::ignore(std::size_t listener) { listeners_.erase(listener); }

void FieldHub::willChange(Field field) const
{
    // A listener may stop listening while it is told.
    std::vector<Listener> told;
    told.reserve(listeners_.size());
    for (const auto& [id, listener] : listeners_)
        told.push_back(listener);
    for (const auto& listener : told)
        listener(field);
}

} // namespace uninstall
