#pragma once

#include "common/log/base_log.h"

namespace ZMedia {

// The module's own logger, to the system log only: FFmpeg's lines and what
// happens on the JS thread outside any one player (a callback that threw).
// Lives as long as the process.
BaseLog *module_log();

}  // namespace ZMedia
