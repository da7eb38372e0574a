// What every libFuzzer target does with an input: runs its check and stops on the first fault.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_checks.hpp"

namespace zarvo::fuzz {

inline int RunCheck(const char* name, std::string (*check)(Bytes), Bytes input) {
    const std::string fault = check(input);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s: %s\n", name, fault.c_str());
        std::abort();
    }
    return 0;
}

}  // namespace zarvo::fuzz
