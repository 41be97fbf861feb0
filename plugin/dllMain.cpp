// The DLL entry: registers the two scripts and the keyboard handler, and removes them again.
// Takes the hook's registration functions; gives DllMain.
#include "plugin/plugin.h"

namespace {
constexpr uint32_t processDetach = 0;
constexpr uint32_t processAttach = 1;
}  // namespace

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
