#include "harmony/module_log.h"

#include "harmony/module/utils/log/harmony_log.h"

namespace ZMedia {

BaseLog *module_log() {
    // Never destroyed: threads of players left running may log at exit.
    static BaseLog *log = new HarmonyLog("", BaseLog::LOG_LEVEL_VERBOSE, false);
    return log;
}

}  // namespace ZMedia
