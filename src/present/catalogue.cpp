/*
 * Turns the bytes of a compiled gettext catalogue into a hash map from message to translation, and
 * fills in the formats that come out of it. Loading checks the header, both tables and each string
 * before anything is stored, and a failure at any step empties the catalogue again. The map holds
 * views into the loaded bytes, so the two are filled and cleared together. Lookups with a context
 * build the glued key and go through the plain lookup.
 */
#include "present/catalogue.hpp"

#include <cstdint>

#include "text/utf8.hpp"

namespace zarvo::present {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kMagicSwapped = 0xde120495;
constexpr std::size_t kHeaderBytes = 28;
constexpr char kContextGlue = '\x04';  // a msgctxt is kept as "context\x04msgid"

// Reverses the four bytes: 0x00000102 becomes 0x02010000.
std::uint32_t Swap(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

bool WellFormedUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const text::Utf8Char c = text::CharacterAt(text, at);
        // A replacement character from the decoder marks bad bytes unless the text really spells
        // U+FFFD, whose encoding is EF BF BD; only the former is refused.
        if (c.code == text::kReplacementCharacter && static_cast<unsigned char>(text[at]) >= 0x80 &&
            text.substr(at, 3) != "\xEF\xBF\xBD")
            return false;
        at += c.bytes;
    }
    return true;
}

}  // namespace

// The entries go first because their views point into the bytes.
void Catalogue::Clear() {
    entries_.clear();
    bytes_.clear();
}

bool Catalogue::Load(std::string bytes, std::string& why) {
    Clear();
    bytes_ = std::move(bytes);
    const std::string_view file = bytes_;
    const std::size_t size = file.size();
    bool swapped = false;
    // Puts a word together lowest byte first, whatever the machine's own order. It sees `swapped`
    // by reference, so the magic is read plainly and the words after it are turned round once the
    // flag is set. The caller must have checked that four bytes lie at the offset.
    auto word = [&](std::uint64_t at) {
        std::uint32_t v = 0;
        for (std::uint64_t k = 0; k < 4; ++k)
            v |= std::uint32_t{static_cast<unsigned char>(file[static_cast<std::size_t>(at + k)])} << (8 * k);
        return swapped ? Swap(v) : v;
    };
    auto fail = [&](std::string reason) {
        why = std::move(reason);
        Clear();
        return false;
    };
    if (size < kHeaderBytes) return fail("too short for a catalogue");
    const std::uint32_t magic = word(0);
    if (magic == kMagicSwapped) {
        swapped = true;
    } else if (magic != kMagic) {
        return fail("not a compiled catalogue (.mo)");
    }
    if ((word(4) >> 16) != 0) return fail("a catalogue revision this game does not read");
    const std::uint64_t count = word(8);
    const std::uint64_t originals = word(12);
    const std::uint64_t translations = word(16);
    // The sums are 64-bit, so 32-bit values from the file cannot wrap past this check. It also
    // bounds the count by the file's size before memory is reserved for it.
    if (originals + count * 8 > size || translations + count * 8 > size)
        return fail("its tables run past the end of the file");
    // A string is its length and offset; the NUL that ends it must be inside the file.
    auto string = [&](std::uint64_t table, std::uint64_t k, std::string_view& out) {
        const std::uint64_t length = word(table + 8 * k);
        const std::uint64_t offset = word(table + 8 * k + 4);
        // With offset 100 and length 5 the NUL sits at byte 105, so the file needs at least 106
        // bytes.
        if (offset + length >= size || file[static_cast<std::size_t>(offset + length)] != '\0') return false;
        out = file.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
        return WellFormedUtf8(out);
    };
    bool utf8 = false;
    entries_.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t k = 0; k < count; ++k) {
        std::string_view id;
        std::string_view text;
        if (!string(originals, k, id) || !string(translations, k, text))
            return fail("entry " + std::to_string(k + 1) + " is damaged");
        // The entry with the empty msgid is the catalogue's header; it only settles the character
        // set and is never stored.
        if (id.empty()) {
            utf8 = text.find("charset=UTF-8") != std::string_view::npos;
            continue;
        }
        // The game has no plural forms: of such an entry only the singular is kept.
        if (const auto nul = id.find('\0'); nul != std::string_view::npos) id = id.substr(0, nul);
        if (const auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
        // Untranslated entries are left out, and emplace keeps the first of two equal ids.
        if (!text.empty()) entries_.emplace(id, text);
    }
    if (!utf8) return fail("its header does not say charset=UTF-8");
    return true;
}

std::string_view Catalogue::Find(std::string_view msgid) const {
    const auto it = entries_.find(msgid);
    return it == entries_.end() ? std::string_view{} : it->second;
}

std::string_view Catalogue::Find(std::string_view context, std::string_view msgid) const {
    std::string key;
    key.reserve(context.size() + 1 + msgid.size());
    key.append(context).push_back(kContextGlue);
    key.append(msgid);
    return Find(std::string_view(key));
}

// Given "%2$s: %1$d" and the arguments "3", "Zarvo", this yields "Zarvo: 3".
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> arguments) {
    std::string out;
    out.reserve(format.size() + 32);
    std::size_t next = 0;
    for (std::size_t at = 0; at < format.size(); ++at) {
        const char c = format[at];
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        if (at + 1 < format.size() && format[at + 1] == '%') {
            out.push_back('%');
            ++at;
            continue;
        }
        std::size_t k = at + 1;
        std::size_t index = next;
        std::size_t digits = 0;
        std::size_t number = 0;
        // At most three digits are taken, which keeps the number small; a fourth is then found
        // where the '$' must be, and the format is refused.
        while (k < format.size() && format[k] >= '0' && format[k] <= '9' && digits < 3) {
            number = number * 10 + static_cast<std::size_t>(format[k] - '0');
            ++k;
            ++digits;
        }
        if (digits > 0) {
            if (k >= format.size() || format[k] != '$' || number == 0) return {};
            index = number - 1;
            ++k;
        }
        if (k >= format.size() || (format[k] != 's' && format[k] != 'd')) return {};
        if (index >= arguments.size()) return {};
        out.append(*(arguments.begin() + index));
        // Only unnumbered directives move on to the next argument: in "%s %1$s %s" the last one
        // takes argument 2.
        if (digits == 0) ++next;
        at = k;
    }
    return out;
}

}  // namespace zarvo::present
