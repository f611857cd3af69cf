#pragma once

#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/signatures/SignatureFacts.h"

#include <memory>

namespace uninstall {

/// Where the core learns the facts of an app's code signature: the live reader of the system's
/// code-signing services, or `SidecarSignatures` for fixture trees.
class SignatureReading {
public:
    virtual ~SignatureReading() = default;
    /// The facts of the bundle at `bundle`; `SignatureFacts::blank()` when nothing can be read. Never throws.
    virtual SignatureFacts facts(const ItemPath& bundle) const = 0;
};

using SignatureReadingRef = std::shared_ptr<const SignatureReading>;

} // namespace uninstall
