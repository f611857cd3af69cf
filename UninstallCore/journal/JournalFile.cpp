#include "UninstallCore/journal/JournalFile.h"

namespace uninstall {

JournalFile::JournalFile(std::filesystem::path folder, std::string subsystem)
    : folder_(std::move(folder)), store_(folder_ / fileName, std::move(subsystem))
{
}

Journal JournalFile::load()
{
    auto found = store_.loadResult();
    Journal journal = found.value.value_or(Journal{});
    found.value.reset();
    const std::lock_guard guard(lock_);
    lastLoad_ = std::move(found);
    return journal;
}

tessary::StoreLoad<Journal> JournalFile::lastLoad() const
{
    const std::lock_guard guard(lock_);
    return lastLoad_;
}

bool JournalFile::canSave() const
{
    const std::lock_guard guard(lock_);
    return lastLoad_.canSaveOver();
}

platform::Result<void> JournalFile::save(const Journal& journal) const
{
    if (!canSave())
        return platform::FileError{platform::FileError::fileWriteNoPermission,
                                   std::string("“").append(fileName).append(
                                       "” couldn’t be read, so it is not saved over and its runs stay as they were.")};
    return store_.save(journal);
}

} // namespace uninstall
