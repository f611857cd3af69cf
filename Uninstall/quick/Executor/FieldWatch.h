#pragma once

#include "Uninstall/model/fields/Published.h"

#include <QObject>

#include <bitset>
#include <cstddef>
#include <functional>
#include <initializer_list>

namespace uninstall {
class UninstallModel;
}

namespace uninstall::quick {

/// How many fields the model publishes.
inline constexpr std::size_t publishedFieldCount = [] {
    std::size_t count = 0;
#define FIELD(name) ++count;
#include "Uninstall/model/fields/Field.def"
#undef FIELD
    return count;
}();

/// Folds the model's notices of the fields an adapter reads into one call of `refresh` per turn of the
/// event loop, however many of them a step writes; the call comes after the step, on `context`'s
/// thread, and never after `context` is gone. A write of any other field leaves the adapter asleep, so
/// its list must name every field its refresh reads, directly or through the rules it asks.
class FieldWatch {
public:
    FieldWatch(UninstallModel& model, QObject* context, std::initializer_list<Field> fields,
               std::function<void()> refresh);
    ~FieldWatch();
    FieldWatch(const FieldWatch&) = delete;
    FieldWatch& operator=(const FieldWatch&) = delete;

    /// Whether the step or steps that woke the refresh running now wrote `field`: an adapter that
    /// redraws only what changed asks it in its refresh.
    bool wrote(Field field) const { return written_.test(static_cast<std::size_t>(field)); }

private:
    using Fields = std::bitset<publishedFieldCount>;

    UninstallModel& model_;
    Fields heard_;
    Fields written_;
    Fields pendingWrites_;
    std::size_t listener_ = 0;
    bool pending_ = false;
};

} // namespace uninstall::quick
