// Fontconfig keeps its configuration for the whole process and never frees it; in a sanitizer
// build that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
