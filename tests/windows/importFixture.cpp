// A DLL that calls the hook's nine functions, with OARLUME_FIXTURE_USER32 one more DLL, with
// OARLUME_FIXTURE_EXPORT a global that ld exports: gives the import check things to reject.
#include <cstdint>

#include "bridge/scriptHook.h"

#ifdef OARLUME_FIXTURE_USER32
#include <windows.h>
#endif

namespace {
void fixtureScript() {}
void fixtureKey(uint32_t, uint16_t, uint8_t, int, int, int, int) {}
}  // namespace

#ifdef OARLUME_FIXTURE_EXPORT
// A global the code base keeps, as the plug-in keeps its settings; ld exports it by default.
int fixtureSetting = 1;
#endif

extern "C" int DllMain(ModuleHandle module, uint32_t reason, void*) {
    if (reason != 1) return 1;
    scriptRegister(module, fixtureScript);
    scriptRegisterAdditionalThread(module, fixtureScript);
    scriptUnregister(module);
    scriptWait(0);
    keyboardHandlerRegister(fixtureKey);
    keyboardHandlerUnregister(fixtureKey);
    nativeInit(0);
    nativePush64(0);
    nativeCall();
#ifdef OARLUME_FIXTURE_USER32
    MessageBoxA(nullptr, "", "", 0);
#endif
    return 1;
}
