// The plug-in's load and unload for hosts that run it in process: the tools, tests and bench.
// Takes resetPluginState, readRowingSettings and DllMain; gives attachPlugin and detachPlugin.
#include "harness/pluginLoad.h"

#include "plugin/plugin.h"

namespace harness {

namespace {
char moduleToken;
}  // namespace

ModuleHandle pluginModule() { return &moduleToken; }

void attachPlugin() { attachPlugin(readRowingSettings(settingsPath)); }

void attachPlugin(const RowingSettings& settings) {
    resetPluginState(settings);
    DllMain(pluginModule(), processAttach, nullptr);
}

void detachPlugin() { DllMain(pluginModule(), processDetach, nullptr); }

}  // namespace harness
