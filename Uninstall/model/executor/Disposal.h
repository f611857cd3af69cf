#pragma once

#include "Uninstall/model/executor/SerialQueue.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace uninstall::disposal {

// Where what grows with a removal's items is freed. A removal of tens of thousands of items leaves as
// many paths, matches and entries behind whenever its result, its plan or its run is replaced; freed
// on the main thread they would keep the window from drawing for a tenth of a second and more, and
// hold the allocator's locks meanwhile. Handed here they are freed on a background queue of their
// own, one value after another, in the order handed. Any thread hands values over.

/// The queue values are freed on, at the utility priority.
SerialQueue& queue();

/// Frees the value on the queue. It is moved here, which costs what moving it costs, not what freeing
/// it does.
template <typename T>
requires(!std::is_lvalue_reference_v<T>) void later(T&& value)
{
    queue().post([held = std::make_shared<std::remove_cvref_t<T>>(std::move(value))] {});
}

/// A value shared by the jobs of a piece of work, freed on the queue once the last of them lets go,
/// whichever thread that is on.
template <typename T, typename... Arguments>
std::shared_ptr<T> share(Arguments&&... arguments)
{
    return std::shared_ptr<T>(new T(std::forward<Arguments>(arguments)...),
                              [](T* value) { queue().post([value] { delete value; }); });
}

} // namespace uninstall::disposal
