#pragma once

// Ordering of names shown to the user, the way Finder lists them: ICU collation in the user's
// language, with runs of digits compared by their numeric value ("App 9" before "App 10"). Letter
// case and accents only break ties, so the order is total for texts that differ.

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class NameCollator {
public:
    /// The collator of the current locale (the process's ICU default locale), made on first use.
    static const NameCollator& current();

    /// The collator of a locale named in ICU's form ("en_US", "sv", "de@collation=phonebook"); the
    /// root order when ICU knows no such locale.
    explicit NameCollator(std::string_view locale);
    ~NameCollator();
    NameCollator(const NameCollator&) = delete;
    NameCollator& operator=(const NameCollator&) = delete;

    /// Negative, zero or positive as `a` sorts before, with or after `b`. Safe from any thread.
    int compare(std::string_view a, std::string_view b) const;

    /// A byte string whose plain order is the order of `compare`: worth it when one name takes part
    /// in many comparisons, as in a sort.
    std::string sortKey(std::string_view text) const;

private:
    struct Collator;
    std::unique_ptr<Collator> collator_;
};

/// The current locale's comparison of names shown to the user (negative, zero or positive).
inline int localizedStandardCompare(std::string_view a, std::string_view b)
{
    return NameCollator::current().compare(a, b);
}

} // namespace platform
