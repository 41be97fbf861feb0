// The DLL entry: registers the two scripts and the keyboard handler, and removes them again.
// Takes the hook's registration functions; gives DllMain.
#include "plugin/plugin.h"

extern "C" int DllMain(ModuleHandle moduleHandle, uint32_t reason, void* /*reserved*/) {
    if (reason == processAttach) {
        scriptRegister(moduleHandle, mainScript);
        scriptRegisterAdditionalThread(moduleHandle, staminaScript);
        keyboardHandlerRegister(keyboardHandler);
    } else if (reason == processDetach) {
        // Scripts first, so no script runs on with a handler already gone.
        scriptUnregister(moduleHandle);
        keyboardHandlerUnregister(keyboardHandler);
    }
    return 1;
}
