/*
 * Answers each signature query through one sidecar reader, built over the disk file system when
 * this object is.
 */
#include "bindings/signatures/CodeSignatures.h"

#include "bindings/filesystem/DiskFileSystem.h"

#include <memory>

namespace uninstall {

CodeSignatures::CodeSignatures() : sidecars_(std::make_shared<DiskFileSystem>()) {}

SignatureFacts CodeSignatures::facts(const ItemPath& bundle) const { return sidecars_.facts(bundle); }

} // namespace uninstall
