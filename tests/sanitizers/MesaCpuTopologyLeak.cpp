// Preloaded into the program under test, makes Mesa's DRI driver leak as it does on hosts whose
// virtual CPUs report their L3 caches: while the driver sets itself up for EGL, its CPU detection
// pins its thread to each CPU in turn and reallocs one 128-byte affinity mask per L3 cache into
// a global of the driver, which is unloaded at exit. Hosts that hide their L3 caches (cpuid
// 0x8000001D) never reach that realloc, so the leak is made here, at the driver's first call to
// pin a thread, from inside the driver's own stack.
//
// DRIVER_LEAK_LOG names a file that receives the file name of the module that called, so that
// a test knows the leak was made inside the driver.

#include <dlfcn.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

void LeakOnce(const void* caller) {
    static std::once_flag leaked;
    std::call_once(leaked, [caller] {
        void* volatile mask = std::realloc(nullptr, 128);
        static_cast<void>(mask);
        Dl_info module{};
        const char* log = std::getenv("DRIVER_LEAK_LOG");
        if (log == nullptr || dladdr(caller, &module) == 0 || module.dli_fname == nullptr)
            return;
        if (std::FILE* file = std::fopen(log, "w")) {
            std::fputs(module.dli_fname, file);
            std::fclose(file);
        }
    });
}

} // namespace

extern "C" int pthread_setaffinity_np(pthread_t thread, size_t size, const cpu_set_t* set) {
    using Function = int (*)(pthread_t, size_t, const cpu_set_t*);
    static const auto next = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "pthread_setaffinity_np"));
    LeakOnce(__builtin_return_address(0));
    return next(thread, size, set);
}
