/*
 * Expands UTF-8 text into its code points.
 */
#include "text/utf8.hpp"

namespace zarvo::text {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Characters never outnumber bytes, so one allocation is enough.
    out.reserve(text.size());
    ForEachCodePoint(text, [&](char32_t code) { out.push_back(code); });
    return out;
}

}  // namespace zarvo::text
