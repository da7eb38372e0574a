// Linked into every test program of the folders under tests/.
#include <cstdlib>

namespace {

// The game picks its language from the environment: the tests run in a Japanese one whatever
// the machine's locale, and ask for another where they mean it. Set here, before any test,
// rather than by ctest, whose list of variables a discovered test's properties split apart.
const bool kJapaneseLocale = [] {
    setenv("LANGUAGE", "", 1);
    setenv("LC_ALL", "C", 1);
    setenv("LC_MESSAGES", "", 1);
    setenv("LANG", "C", 1);
    return true;
}();

}  // namespace
