// Identifiers and names found on disk: the rules on their text never crash, and folding, stems and
// matching keep the promises the finder builds on.
//
// The input's first part is a found name, the second an app's identifier.

#include "UninstallCore/identifiers/IDRules.h"
#include "fuzz/FuzzInput.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace uninstall;
    const auto parts = fuzz::parts(data, size);
    const std::string_view found = parts[0];
    const std::string_view identifier = parts.size() > 1 ? parts[1] : std::string_view("com.example.app");

    (void)IDRules::isValid(found);
    for (const bool dropIdentifiers : {false, true}) {
        const std::string stem = IDRules::stem(found, dropIdentifiers);
        fuzz::check(found.starts_with(stem), "a stem is the start of its name");
        fuzz::check(IDRules::nameMatches(found, identifier, dropIdentifiers) ==
                        (IDRules::folded(stem) == IDRules::folded(identifier)),
                    "a name matches exactly the identifier its stem folds to");
    }
    const std::string folded = IDRules::folded(found);
    fuzz::check(IDRules::folded(folded) == folded, "a folded text folds to itself");
    fuzz::check(IDRules::foldsTo(found, folded), "a text folds to its folded form");
    fuzz::check(IDRules::foldsTo(identifier, folded) == (IDRules::folded(identifier) == folded),
                "folding to a text is having that folded form");
    fuzz::check(IDRules::extendsFolded(folded + ".more", found), "a folded text and more extends the text");
    fuzz::check(!IDRules::extendsFolded(folded, found), "a folded text does not extend itself");
    return 0;
}
