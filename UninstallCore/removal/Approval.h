#pragma once

#include "UninstallCore/removal/Preview.h"

#include <optional>
#include <utility>

namespace uninstall {

/// A preview that may be carried out; the remover takes nothing else.
class Approval {
public:
    /// Nothing when a ticked item of the plan clashes with another app (whatever else could move),
    /// when nothing moves, or when an item stays because its app runs.
    static std::optional<Approval> of(Preview preview);

    const Preview& preview() const { return preview_; }

private:
    explicit Approval(Preview preview) : preview_(std::move(preview)) {}

    Preview preview_;
};

} // namespace uninstall
