/*
 * Checks the calling thread and, off the main one, hands `fatal` a message that begins with
 * `what`.
 */
#include "Uninstall/model/executor/MainExecutor.h"

#include "platform/base/Fatal.h"
#include "platform/system/Threads.h"

#include <string>

namespace uninstall {

void requireMain(std::string_view what)
{
    if (!platform::thread::isMain())
        platform::fatal(std::string(what) + " ran off the main thread, where the model's state lives");
}

} // namespace uninstall
