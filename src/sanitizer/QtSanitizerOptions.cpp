// Linked into the programs and tests that run Qt, in the sanitizer build only.
//
// Qt keeps some allocations until the process ends (font and platform plugin caches, the
// application's static singletons) and LeakSanitizer reports them as leaks at exit. Leak
// checks are therefore off in these processes; address errors and undefined behaviour stay
// fatal. Every program without Qt keeps the leak checks.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
