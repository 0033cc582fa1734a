// The command's JSON form as an import and an export plugin ("JSON Import",
// "JSON Export", format "json", extension .json, export parameter
// "json::pretty" = "true"/"false"), registered in the process so that the
// host layer chooses and runs it like any other format. A bridge over the
// command's own JSON reader and writer (JsonRead.h, JsonDump.h) until the
// format module carries the form itself.
#ifndef VKRB_COMMANDJSONPLUGINS_H
#define VKRB_COMMANDJSONPLUGINS_H

namespace vkrb {

// Registers both plugins once; later calls do nothing. Call before the
// plugin libraries load, so that a library's own JSON plugins are the
// duplicates the registry reports.
void registerCommandJsonPlugins();

}  // namespace vkrb

#endif
