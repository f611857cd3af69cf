#pragma once

#include "UninstallCore/signatures/SidecarSignatures.h"
#include "UninstallCore/signatures/SignatureReading.h"

namespace uninstall {

/// The live signature reader. This system has no code signing of its own, so an app's signature
/// facts are the ones written beside its code in "Contents/Resources/fixture-signature.json"
/// (`SidecarSignatures`), read from the real disk; an app without that file reads as unsigned.
/// Keeps no state; reads may run on several threads at once.
class CodeSignatures final : public SignatureReading {
public:
    CodeSignatures();
    SignatureFacts facts(const ItemPath& bundle) const override;

private:
    SidecarSignatures sidecars_;
};

} // namespace uninstall
