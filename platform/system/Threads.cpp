#include "platform/system/Threads.h"

#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

namespace platform::thread {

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

} // namespace platform::thread
