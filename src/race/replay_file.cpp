/*
 * Converts a ReplayData to checksummed bytes and back, and keeps such files in a folder. Saving
 * runs from SaveReplay through WriteReplayFile to EncodeReplay and then, if asked, to
 * PruneReplays; reading runs from ReadReplayFile to DecodeReplay, which returns a replay only
 * after its checks have passed. EncodeReplay, DecodeReplay and the size constants describe one
 * layout and have to change together. The name format in SaveReplay and the shape in
 * GameReplayName are tied in the same way: pruning passes over a name the shape does not match.
 */
#include "race/replay_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "platform/safe_file.hpp"

namespace zarvo::race {
namespace {

constexpr char kMagic[8] = {'Z', 'A', 'R', 'V', 'O', 'R', 'P', 'L'};
// Magic, version, six bytes of race, distance, place and flags, two generators, the carries, the
// tick count; the commands and a CRC-32 follow.
constexpr std::size_t kHeaderSize = 8 + 2 + 4 + 2 + 2 + 16 + 16 + 16 * 8 + 4;
// Version 2 follows the commands with the outcome: how many ran, and the finishing order.
constexpr std::size_t kOutcomeSize = 1 + 16;
// 182 + 4000 + 17 + 4 = 4203 bytes, the longest file DecodeReplay can accept; ReadReplayFile uses
// it as its reading limit.
constexpr std::size_t kMaxFileSize = kHeaderSize + kMaxReplayTicks + kOutcomeSize + 4;

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) {
        crc ^= b;
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

class Writer {
  public:
    // Appends to the caller's vector by reference, so EncodeReplay can take the checksum of `out`
    // while the writer is still in use.
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
    void U8(std::uint8_t v) { out_.push_back(v); }
    void U16(std::uint16_t v) { Le(v, 2); }
    void U32(std::uint32_t v) { Le(v, 4); }
    void U64(std::uint64_t v) { Le(v, 8); }

  private:
    void Le(std::uint64_t v, int n) {
        // Lowest byte first, whatever the machine's own byte order: 0x1234 written by U16 becomes
        // 34 12. Reader::Le puts the bytes together in the same order.
        for (int k = 0; k < n; ++k) out_.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    }
    std::vector<std::uint8_t>& out_;
};

class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
    std::uint8_t U8() { return static_cast<std::uint8_t>(Le(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Le(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Le(4)); }
    std::uint64_t U64() { return Le(8); }
    std::size_t At() const { return at_; }

  private:
    // Callers check the length first; past the end reads as zero rather than out of bounds.
    std::uint64_t Le(int n) {
        std::uint64_t v = 0;
        for (int k = 0; k < n; ++k, ++at_) {
            if (at_ < in_.size()) v |= static_cast<std::uint64_t>(in_[at_]) << (8 * k);
        }
        return v;
    }
    std::span<const std::uint8_t> in_;
    std::size_t at_ = 0;
};

// Lets a check set the reason and return in one statement. `error` is written only on refusal; a
// successful decode leaves the caller's string as it was.
std::optional<ReplayData> Refuse(std::string& error, std::string why) {
    error = std::move(why);
    return std::nullopt;
}

bool NoState(const GeneratorWords& words) {
    return (words[0] | words[1] | words[2] | words[3]) == 0;
}

// The finishing order of `runners`: every slot once, nothing past them. Version 1 knew none,
// and a replay made in memory may not either (0 runners).
bool OrderSound(std::uint8_t runners, const std::array<std::uint8_t, 16>& order) {
    if (runners == 0) return std::all_of(order.begin(), order.end(), [](std::uint8_t v) { return v == 0; });
    if (runners < 8 || runners > 16) return false;
    std::array<bool, 16> seen{};
    // With 8 runners the first eight entries must be 0 to 7 in some order and the other eight must
    // be 0. Each entry being below `runners` and none repeated is enough to prove that no slot is
    // left out. `seen` is looked up only after the range test, which keeps the index inside the
    // array.
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k >= runners) {
            if (order[k] != 0) return false;
            continue;
        }
        if (order[k] >= runners || seen[order[k]]) return false;
        seen[order[k]] = true;
    }
    return true;
}

}  // namespace

std::uint8_t PackCommand(const RideCommand& c) {
    return static_cast<std::uint8_t>((c.urge ? 1 : 0) | static_cast<int>(c.steer) << 1 |
                                     static_cast<int>(c.whip) << 3);
}

std::optional<RideCommand> UnpackCommand(std::uint8_t byte) {
    const int steer = (byte >> 1) & 3;
    // The whip takes all the upper bits without a mask, so a stray bit 6 or 7 reaches the
    // comparison below as a value of 8 or more instead of being dropped unnoticed.
    const int whip = byte >> 3;
    if (steer > static_cast<int>(Steer::Outward)) return std::nullopt;
    if (whip != 0 && whip != static_cast<int>(Whip::Shoulder) && whip != static_cast<int>(Whip::Full)) {
        return std::nullopt;
    }
    return RideCommand{(byte & 1) != 0, static_cast<Steer>(steer), static_cast<Whip>(whip)};
}

std::vector<std::uint8_t> EncodeReplay(const ReplayData& r) {
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderSize + r.commands.size() + 4);
    Writer w(out);
    for (const char c : kMagic) w.U8(static_cast<std::uint8_t>(c));
    // The replay's own version is written, not kReplayVersion, and it decides below whether the
    // outcome follows: a version 1 replay encodes as version 1 again, without runners or finishing
    // order.
    w.U16(r.version);
    w.U8(r.scenario);
    w.U8(r.raceIndex);
    w.U8(r.horse);
    w.U8(r.difficulty);
    w.U16(r.distance);
    w.U8(r.place);
    w.U8(r.finalRace ? 1 : 0);
    for (const std::uint32_t word : r.fieldGenerator) w.U32(word);
    for (const std::uint32_t word : r.raceGenerator) w.U32(word);
    for (const double carry : r.stepCarry) {
        // The carry travels as its bit pattern, so it comes back exactly, with no rounding through
        // text.
        std::uint64_t bits = 0;
        std::memcpy(&bits, &carry, sizeof bits);
        w.U64(bits);
    }
    // The count is not limited here; DecodeReplay refuses more than kMaxReplayTicks, so a longer
    // recording would encode but not read back.
    w.U32(static_cast<std::uint32_t>(r.commands.size()));
    for (const std::uint8_t c : r.commands) w.U8(c);
    if (r.version >= 2) {
        w.U8(r.runners);
        for (const std::uint8_t slot : r.finishOrder) w.U8(slot);
    }
    // The checksum is computed before U32 appends it, so it covers every byte before itself, magic
    // and header included.
    w.U32(Crc32(out));
    return out;
}

std::optional<ReplayData> DecodeReplay(std::span<const std::uint8_t> bytes, std::string& error) {
    // The magic is tested before the header's length, so a short file of another kind is called
    // "not a Zarvo replay" rather than cut short. The size test comes first because memcmp needs
    // all eight bytes.
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return Refuse(error, "not a Zarvo replay");
    }
    if (bytes.size() < kHeaderSize) return Refuse(error, "the file is cut short");
    Reader in(bytes);
    for (std::size_t k = 0; k < sizeof kMagic; ++k) in.U8();
    const std::uint16_t version = in.U16();
    // The version is judged before any later field is read, since a newer version may lay them out
    // differently.
    if (version > kReplayVersion) {
        return Refuse(error, "made by a newer Zarvo (replay version " + std::to_string(version) + ")");
    }
    if (version == 0) return Refuse(error, "the file is damaged (version 0)");
    ReplayData r;
    r.version = version;
    r.scenario = in.U8();
    r.raceIndex = in.U8();
    r.horse = in.U8();
    r.difficulty = in.U8();
    r.distance = in.U16();
    r.place = in.U8();
    const std::uint8_t flags = in.U8();
    for (std::uint32_t& word : r.fieldGenerator) word = in.U32();
    for (std::uint32_t& word : r.raceGenerator) word = in.U32();
    for (double& carry : r.stepCarry) {
        const std::uint64_t bits = in.U64();
        std::memcpy(&carry, &bits, sizeof carry);
    }
    const std::uint32_t ticks = in.U32();
    if (ticks > kMaxReplayTicks) return Refuse(error, "the file is damaged (too many ticks)");
    // The length must match exactly. For 600 ticks it is 182 + 600 + 17 + 4 = 803 bytes in version
    // 2 and 786 in version 1, which has no outcome. `ticks` has already been limited, and once
    // both comparisons pass, the subspans below lie within `bytes`.
    const std::size_t expected = kHeaderSize + ticks + (version >= 2 ? kOutcomeSize : 0) + 4;
    if (bytes.size() < expected) return Refuse(error, "the file is cut short");
    if (bytes.size() > expected) return Refuse(error, "the file is damaged (bytes past its end)");
    Reader tail(bytes.subspan(kHeaderSize + ticks));
    if (version >= 2) {
        r.runners = tail.U8();
        for (std::uint8_t& slot : r.finishOrder) slot = tail.U8();
    }
    // `tail` stands just past the outcome, or past the commands in version 1, so the next four
    // bytes are the stored checksum. The sum is taken over everything before them.
    if (tail.U32() != Crc32(bytes.first(expected - 4)))
        return Refuse(error, "the file is damaged (checksum)");

    // A sound checksum over values no game writes: a file of another program's making.
    const bool sane = r.scenario < 6 && r.raceIndex < 10 && r.horse < 5 && r.difficulty < 3 &&
                      r.distance > 0 && r.place <= 16 && flags <= 1 &&
                      std::all_of(r.stepCarry.begin(), r.stepCarry.end(),
                                  [](double c) { return std::isfinite(c) && c >= 0 && c < 1; });
    // The carries have to be fractions from 0 up to but not including 1; the isfinite test also
    // turns away a NaN, which any bit pattern in the file could be.
    if (!sane) return Refuse(error, "the file is damaged (values out of range)");
    // All zeros is the generator's fixed point: every draw 0, and a field that never fills.
    if (NoState(r.fieldGenerator) || NoState(r.raceGenerator))
        return Refuse(error, "the file is damaged (a generator without a state)");
    // A place needs checking against the runners only when their number is known: with 8 runners,
    // place 9 is refused, while place 0, not finished, passes.
    if (!OrderSound(r.runners, r.finishOrder) || (r.runners != 0 && r.place > r.runners))
        return Refuse(error, "the file is damaged (a finishing order out of range)");
    r.finalRace = flags == 1;
    const auto commands = bytes.subspan(kHeaderSize, ticks);
    // Every command is tried here, so a decoded replay holds only bytes that UnpackCommand accepts
    // and playback meets no unknown one.
    for (const std::uint8_t c : commands) {
        if (!UnpackCommand(c)) return Refuse(error, "the file is damaged (a command out of range)");
    }
    r.commands.assign(commands.begin(), commands.end());
    return r;
}

std::optional<ReplayData> ReadReplayFile(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    int failure = 0;
    // Each case returns except TooLarge, which goes on below to look at the first bytes and choose
    // between two reasons.
    switch (platform::ReadRegularFile(path, kMaxFileSize, bytes, &failure)) {
        case platform::FileRead::Ok:
            return DecodeReplay(bytes, error);
        case platform::FileRead::Missing:
            return Refuse(error,
                          std::string("cannot open it: ") +
                              (failure == EAGAIN ? "it changed while being read" : std::strerror(failure)));
        case platform::FileRead::NotAFile:
            return Refuse(error, "not a file");
        case platform::FileRead::TooLarge:
            break;
    }
    // What kind of file it is comes first: a picture is not a replay, however large.
    platform::ReadFileHead(path, sizeof kMagic, bytes);
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return Refuse(error, "not a Zarvo replay");
    }
    return Refuse(error, "too large to be a Zarvo replay");
}

int WriteReplayFile(const std::string& folder, const std::string& name, const ReplayData& replay) {
    if (folder.empty()) return EINVAL;
    const std::string base = folder.back() == '/' ? folder : folder + "/";
    const std::vector<std::uint8_t> bytes = EncodeReplay(replay);
    platform::FileWrite how;
    how.mode = 0644;
    // Two games (or simulator workers) saving at the same second cannot overwrite each other.
    how.replace = false;
    // With `replace` off, a name already in use comes back as EEXIST, which SaveReplay takes as
    // the signal to try its next number.
    return platform::WriteFileAtomically(base + name, {bytes}, how);
}

bool GameReplayName(std::string_view name, bool& won) {
    // "YYYYMMDD-HHMMSS-NN-sXrYY", then "-won" or nothing, then ".zrp".
    constexpr std::string_view kShape = "########-######-##-s#r##";
    won = false;
    // The shape is 24 characters long, so the shortest name accepted has 28 and a won final's has
    // 32. This length test also keeps the indexing and the subtraction below in range.
    if (name.size() < kShape.size() + 4 || !name.ends_with(".zrp")) return false;
    for (std::size_t k = 0; k < kShape.size(); ++k) {
        const char c = name[k];
        if (kShape[k] == '#' ? (c < '0' || c > '9') : c != kShape[k]) return false;
    }
    const std::string_view rest = name.substr(kShape.size(), name.size() - kShape.size() - 4);
    won = rest == "-won";
    // Anything but nothing or "-won" between the shape and the ending is refused, so a copy
    // renamed "...-s1r01-old.zrp" is not recognised and pruning leaves it alone.
    return rest.empty() || won;
}

void PruneReplays(const std::string& folder, std::size_t keep, const std::string& justWritten) {
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    DIR* dir = opendir(base.c_str());
    if (!dir) return;
    struct Entry {
        std::timespec written;
        std::string name;
    };
    std::vector<Entry> entries;
    // However many files the folder holds, a save looks at no more than these and removes no
    // more than those: the next save goes on where this one stopped.
    constexpr std::size_t kMostEntries = 4096;
    constexpr std::size_t kMostRemovals = 256;
    std::size_t seen = 0;
    while (const dirent* e = readdir(dir)) {
        // Every name readdir gives counts towards the limit, including "." and ".." and files that
        // are not replays.
        if (++seen > kMostEntries) break;
        bool won = false;
        // Won finals and the file just written never enter `entries`, so they can neither be
        // removed nor take up places in the sort.
        if (!GameReplayName(e->d_name, won) || won || e->d_name == justWritten) continue;
        struct stat info {};
        // Links are not followed, so a link with a replay's name is not a regular file here and
        // stays.
        if (fstatat(dirfd(dir), e->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        entries.push_back({info.st_mtim, e->d_name});
    }
    // The file just written counts among the kept.
    const std::size_t room = justWritten.empty() ? keep : (keep > 0 ? keep - 1 : 0);
    if (entries.size() > room) {
        // Newest first, by when they were written: a clock set back or another time zone
        // changes the names' order, not this one.
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            if (a.written.tv_sec != b.written.tv_sec) return a.written.tv_sec > b.written.tv_sec;
            if (a.written.tv_nsec != b.written.tv_nsec) return a.written.tv_nsec > b.written.tv_nsec;
            // For equal times the greater name counts as newer, so number 02 of a second outlives
            // number 01.
            return a.name > b.name;
        });
        std::size_t removed = 0;
        // Removal starts at the back, with the oldest, so when the limit on removals stops it
        // early the files left over are the newer ones.
        for (std::size_t k = entries.size(); k > room && removed < kMostRemovals; --k, ++removed) {
            unlinkat(dirfd(dir), entries[k - 1].name.c_str(), 0);
        }
    }
    closedir(dir);
}

std::string SaveReplay(const std::string& folder, const ReplayData& replay, std::size_t keep,
                       std::string* problem) {
    const auto fail = [&](std::string why) {
        if (problem) *problem = std::move(why);
        return std::string();
    };
    if (folder.empty()) return fail("no folder for the replays");
    const std::string base = folder.back() == '/' ? folder : folder + "/";
    if (!platform::MakeFolders(base, 0755))
        return fail(std::string("cannot make it: ") + std::strerror(errno));
    // A folder others can write to may hold their links and files under our names.
    if (!platform::PrivateFolder(base)) return fail("it is not a folder of yours that only you can write to");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const bool won = replay.finalRace && replay.place == 1;
    // The number separates saves within one second and stops at 99 because the name's shape has
    // two digits for it. Scenario and race are stored from 0 and named from 1, so scenario 0, race
    // 0 becomes "s1r01".
    for (int n = 1; n < 100; ++n) {
        char name[96];
        std::snprintf(name, sizeof name, "%s-%02d-s%dr%02d%s.zrp", stamp, n, replay.scenario + 1,
                      replay.raceIndex + 1, won ? "-won" : "");
        struct stat info {};
        // lstat also finds a link whose target is gone, so such a name counts as taken.
        if (lstat((base + name).c_str(), &info) == 0) continue;  // taken, by anything
        const int error = WriteReplayFile(base, name, replay);
        if (error == EEXIST) continue;  // taken meanwhile
        if (error != 0) return fail(std::strerror(error));
        // Pruning runs only after a successful write, so a failed save costs no older replay. A
        // `keep` of 0 means no pruning here, whereas PruneReplays itself would take 0 as keeping
        // none of the others.
        if (keep > 0) PruneReplays(base, keep, name);
        return name;
    }
    return fail("every name of this second is taken");
}

}  // namespace zarvo::race
