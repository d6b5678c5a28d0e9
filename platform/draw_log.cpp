/*
 * Keeps one process-wide switch and record list; switching logging off leaves earlier records
 * until ClearDrawLog.
 */
#include "platform/draw_log.h"

namespace plat {
namespace {
bool gLogging = false;
std::vector<DrawRecord> gLog;
}  // namespace

void SetDrawLogging(bool on) { gLogging = on; }
bool DrawLogging() { return gLogging; }
std::vector<DrawRecord>& DrawLog() { return gLog; }
void ClearDrawLog() { gLog.clear(); }

}  // namespace plat
