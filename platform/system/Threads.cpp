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
void useUtilityPriority()
{
    constexpr int utilityNice = 10;
    const auto self = static_cast<id_t>(::gettid());
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, self);
    if (errno == 0 && now < utilityNice)
        ::setpriority(PRIO_PROCESS, self, utilityNice);
}

void markMain() { mainThread.store(std::this_thread::get_id()); }

bool isMain() { return mainThread.load() == std::this_thread::get_id(); }

void requireNotMain(std::string_view message)
{
    if (isMain())
        fatal(message);
}

} // namespace platform::thread
