// Linked into flowmere-cli in the sanitizer build when it can paint PDF reports (it loads the
// painting as a module; the sanitizer reads suppressions from the program itself).
//
// Qt's font database hands fontconfig allocations that are kept until the process ends;
// LeakSanitizer reports them at exit. Those, and only those, are not reported: every other leak
// of the program still fails it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// The list of suppressions used is not printed: tests compare the program's error output.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
