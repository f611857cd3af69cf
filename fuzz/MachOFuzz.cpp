// The first bytes of an app's executable: naming its architectures never crashes and reads at most the
// slices the bound allows.

#include "UninstallCore/catalog/MachO.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace uninstall;
    const auto architectures = MachO::architectures(platform::Bytes(data, data + size));
    fuzz::check(architectures.size() <= MachO::sliceLimit, "a header names at most the slices the bound allows");
    const auto fit = MachO::fit(architectures);
    fuzz::check(MachO::fitNamed(MachO::rawValue(fit)) == fit, "a fit reads back by its case name");
    fuzz::check((fit == MachO::Fit::unknown) == architectures.empty(), "only no architectures fit unknown");
    return 0;
}
