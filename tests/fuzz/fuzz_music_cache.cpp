/*
 * Runs the music cache check on each input libFuzzer makes.
 */
#include "fuzz/fuzz_main.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return zarvo::fuzz::RunCheck("CheckMusicCache", zarvo::fuzz::CheckMusicCache, {data, size});
}
