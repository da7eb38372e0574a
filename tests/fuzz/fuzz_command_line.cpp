/*
 * Runs the command line check on each input libFuzzer makes.
 */
#include "fuzz/fuzz_main.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return zarvo::fuzz::RunCheck("CheckCommandLine", zarvo::fuzz::CheckCommandLine, {data, size});
}
