// A program bound to libwinpthread-1.dll, as one linked without -static would be: the import
// check of OarlumeTuner.exe must reject it. Takes nothing; gives 0.
#include <pthread.h>

int main() { return pthread_self() != 0 ? 0 : 1; }
