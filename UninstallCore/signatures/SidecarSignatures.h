#pragma once

#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/signatures/SignatureReading.h"

#include <string_view>

namespace uninstall {

/// Signature facts written beside a fixture bundle's code, so that a tree in memory or on disk can
/// describe signed, ad-hoc and Apple apps without real signatures. The file is
/// Contents/Resources/fixture-signature.json, one JSON object with the optional keys
///     "team" (text), "apple" (Boolean), "signer" (text), "notarized" (Boolean), "groups" (texts);
/// a key of another JSON type counts as absent, other keys are ignored. As thread-safe as its file system.
class SidecarSignatures final : public SignatureReading {
public:
    static constexpr std::string_view fileName = "fixture-signature.json";

    explicit SidecarSignatures(FileSystemRef fs) : fs_(std::move(fs)) {}

    const FileSystemRef& fs() const { return fs_; }

    /// The sidecar file of a bundle.
    static ItemPath sidecar(const ItemPath& bundle);

    /// Blank when the file is missing, unreadable, over 16 MiB or not a JSON object. Otherwise
    /// `adHoc` without a "team" text unless "apple" is true, `signed` with one; never `broken`.
    SignatureFacts facts(const ItemPath& bundle) const override;

private:
    FileSystemRef fs_;
};

} // namespace uninstall
