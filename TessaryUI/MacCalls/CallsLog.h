#pragma once

#include "platform/log/Log.h"

namespace tessary::ui {

/// Where the live system calls log what they could not do: under the current application's bundle
/// identifier (the family's when no context is made yet), in the category "calls".
platform::Logger callsLog();

} // namespace tessary::ui
