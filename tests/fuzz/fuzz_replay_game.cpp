#include "fuzz/fuzz_main.hpp"

// Fontconfig keeps its configuration for the whole process and never frees it; that is not a
// leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return zarvo::fuzz::RunCheck("CheckReplayGame", zarvo::fuzz::CheckReplayGame, {data, size});
}
