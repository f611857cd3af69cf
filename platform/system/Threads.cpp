#include "platform/system/Threads.h"

#include "platform/base/Fatal.h"

#include <atomic>
#include <cerrno>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace platform::thread {

namespace {

// A default thread id is no thread's: nothing counts as main until a thread is marked.
std::atomic<std::thread::id> mainThread{};

} // namespace

// On Linux a thread has a nice value of its own, addressed by its thread id.
void useUtilityPriority() { lowerToUtility(systemID()); }

long systemID() { return static_cast<long>(::gettid()); }

void lowerToUtility(long thread)
{
    constexpr int utilityNice = 10;
    const auto id = static_cast<id_t>(thread);
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, id);
    if (errno == 0 && now < utilityNice)
        ::setpriority(PRIO_PROCESS, id, utilityNice);
}

void markMain() { mainThread.store(std::this_thread::get_id()); }

bool isMain() { return mainThread.load() == std::this_thread::get_id(); }

void requireNotMain(std::string_view message)
{
    if (isMain())
        fatal(message);
}

} // namespace platform::thread
