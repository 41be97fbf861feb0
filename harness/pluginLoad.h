// Loads and unloads the real plug-in on the stand-in hook as the game's loader does: module
// state as at a fresh load, then DllMain with the loader's reasons. Takes the core; gives both.
#pragma once
#include "bridge/scriptHook.h"
#include "settings/rowingSettings.h"

namespace harness {

// The module handle the plug-in is loaded as: an address of the harness's own.
ModuleHandle pluginModule();

// The plug-in's module state as at a fresh load (rig, seat flag and key log), its settings read
// from settingsPath as the DLL's static initialiser reads them, then DllMain's process attach:
// both scripts and the key handler registered, the scripts running from the hook's next frame.
void attachPlugin();
// The same with these settings in place of the file's.
void attachPlugin(const RowingSettings& settings);

// DllMain's process detach: both scripts and the key handler unregistered.
void detachPlugin();

}  // namespace harness
