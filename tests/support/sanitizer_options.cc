// Linked into every test program. Fontconfig keeps its configuration for the whole process
// and never frees it; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
