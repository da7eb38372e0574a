/*
 * Turns a recorded race into bytes and back, and keeps such files in a folder. EncodeReplay and
 * DecodeReplay go through the same fields in the same order with Writer and Reader, so a change to
 * one needs the same change in the other and in kHeaderSize. SaveReplay finds an unused name,
 * WriteReplayFile puts the finished file under it, and PruneReplays then removes the oldest. On
 * the way back ReadReplayFile loads a limited number of bytes and DecodeReplay tests them before
 * handing out a ReplayData.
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
#include <fstream>
#include <string_view>

namespace zarvo::race {
namespace {

constexpr char kMagic[8] = {'Z', 'A', 'R', 'V', 'O', 'R', 'P', 'L'};
// Magic, version, six bytes of race, distance, place and flags, two generators, the carries, the
// tick count; the commands and a CRC-32 follow.
constexpr std::size_t kHeaderSize = 8 + 2 + 4 + 2 + 2 + 16 + 16 + 16 * 8 + 4;
// The header is 182 bytes, so the largest file is 182 + 4000 + 4 = 4186 bytes.
constexpr std::size_t kMaxFileSize = kHeaderSize + kMaxReplayTicks + 4;

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) {
        crc ^= b;
        // One bit per round: 0u - (crc & 1u) is all ones when the low bit is set and zero
        // otherwise, so the polynomial is mixed in without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

class Writer {
  public:
    // Keeps a reference and appends to the caller's vector, which must outlive the writer.
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
    void U8(std::uint8_t v) { out_.push_back(v); }
    void U16(std::uint16_t v) { Le(v, 2); }
    void U32(std::uint32_t v) { Le(v, 4); }
    void U64(std::uint64_t v) { Le(v, 8); }

  private:
    // Lowest byte first whatever the machine's own order: 0x0102 written with n = 2 gives 02, then
    // 01. Reader::Le puts the bytes together the same way.
    void Le(std::uint64_t v, int n) {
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

// Sets the reason and gives the empty result in one expression. On success `error` is not touched,
// so callers go by the optional and not by the text.
std::optional<ReplayData> Refuse(std::string& error, std::string why) {
    error = std::move(why);
    return std::nullopt;
}

// Creates each level in turn: "a/b" makes "a", then "a/b". Starting at 1 keeps a leading slash
// from giving an empty name, and running up to size() includes the last level. A level that exists
// already is no failure.
bool MakeFolders(const std::string& path) {
    for (std::size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        const std::string partial = path.substr(0, pos);
        if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// write() may take only part of the bytes, so the loop goes on from where it stopped. An
// interrupted call is repeated; a result of 0 counts as failure, since repeating it might never
// end.
bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::uint8_t PackCommand(const RideCommand& c) {
    return static_cast<std::uint8_t>((c.urge ? 1 : 0) | static_cast<int>(c.steer) << 1 |
                                     static_cast<int>(c.whip) << 3);
}

std::optional<RideCommand> UnpackCommand(std::uint8_t byte) {
    const int steer = (byte >> 1) & 3;
    // Takes all five upper bits, so a stray bit 6 or 7 makes a value of 8 or more, which matches
    // no whip and is refused below.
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
    w.U16(kReplayVersion);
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
        std::uint64_t bits = 0;
        // The carry travels as its bit pattern, so it comes back exactly. A rounded fraction could
        // make a runner gain its next whole metre on another tick.
        std::memcpy(&bits, &carry, sizeof bits);
        w.U64(bits);
    }
    w.U32(static_cast<std::uint32_t>(r.commands.size()));
    for (const std::uint8_t c : r.commands) w.U8(c);
    // The checksum is computed before its own four bytes are appended, so it covers everything in
    // front of it.
    w.U32(Crc32(out));
    return out;
}

// The order of the tests matters: the header length comes before the fields are read, the version
// before the layout is relied on, the tick count before it is used as a size, and the exact length
// before the checksum is looked for at the end.
std::optional<ReplayData> DecodeReplay(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return Refuse(error, "not a Zarvo replay");
    }
    if (bytes.size() < kHeaderSize) return Refuse(error, "the file is cut short");
    Reader in(bytes);
    for (std::size_t k = 0; k < sizeof kMagic; ++k) in.U8();
    const std::uint16_t version = in.U16();
    if (version > kReplayVersion) {
        return Refuse(error, "made by a newer Zarvo (replay version " + std::to_string(version) + ")");
    }
    if (version == 0) return Refuse(error, "the file is damaged (version 0)");
    ReplayData r;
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
    // Tested before it enters the size sum. A count of 100 ticks then expects exactly 182 + 100 +
    // 4 = 286 bytes.
    if (ticks > kMaxReplayTicks) return Refuse(error, "the file is damaged (too many ticks)");
    const std::size_t expected = kHeaderSize + ticks + 4;
    if (bytes.size() < expected) return Refuse(error, "the file is cut short");
    if (bytes.size() > expected) return Refuse(error, "the file is damaged (bytes past its end)");
    Reader tail(bytes.subspan(expected - 4));
    if (tail.U32() != Crc32(bytes.first(expected - 4)))
        return Refuse(error, "the file is damaged (checksum)");

    // A sound checksum over values no game writes: a file of another program's making.
    const bool sane = r.scenario < 6 && r.raceIndex < 10 && r.horse < 5 && r.difficulty < 3 &&
                      r.distance > 0 && r.place <= 16 && flags <= 1 &&
                      std::all_of(r.stepCarry.begin(), r.stepCarry.end(),
                                  [](double c) { return std::isfinite(c) && c >= 0 && c < 1; });
    if (!sane) return Refuse(error, "the file is damaged (values out of range)");
    // The range test has already limited flags to 0 or 1.
    r.finalRace = flags == 1;
    const auto commands = bytes.subspan(kHeaderSize, ticks);
    // Every command is tried here, so a replay that decodes holds no byte that UnpackCommand
    // refuses.
    for (const std::uint8_t c : commands) {
        if (!UnpackCommand(c)) return Refuse(error, "the file is damaged (a command out of range)");
    }
    r.commands.assign(commands.begin(), commands.end());
    return r;
}

std::optional<ReplayData> ReadReplayFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Refuse(error, std::string("cannot open it: ") + std::strerror(errno));
    // One byte more than the limit: a file of 4186 bytes still fits, while a longer one fills all
    // 4187 and is refused without its size being asked for.
    std::vector<std::uint8_t> bytes(kMaxFileSize + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer sets the fail and end flags, which is the normal case here,
    // so only bad() counts as an error.
    if (in.bad()) return Refuse(error, "cannot read it");
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMaxFileSize) return Refuse(error, "too large to be a Zarvo replay");
    return DecodeReplay(bytes, error);
}

bool WriteReplayFile(const std::string& folder, const std::string& name, const ReplayData& replay) {
    // One trailing slash is cut off, because MakeFolders treats the end of the text as the end of
    // the last level.
    if (folder.empty() || !MakeFolders(folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder)) {
        return false;
    }
    const std::string base = folder.back() == '/' ? folder : folder + "/";
    // The process number keeps two running games apart. The file lies in the target folder because
    // a hard link cannot cross file systems, and its leading dot makes PruneReplays pass over it.
    const std::string temp = base + ".writing-" + std::to_string(getpid()) + ".tmp";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, EncodeReplay(replay)) && fsync(fd) == 0;
    // close() stands first so that it runs even after a failed write; its own failure also counts.
    ok = close(fd) == 0 && ok;
    // link() never replaces a file that is there: two games (or simulator workers) saving at
    // the same second cannot overwrite each other.
    ok = ok && link(temp.c_str(), (base + name).c_str()) == 0;
    // Goes in either case: after a successful link the data lives on under the final name, and
    // after a failure no partial file stays behind.
    unlink(temp.c_str());
    if (!ok) return false;
    // Syncing the folder makes the new name itself durable. The file is already in place, so a
    // failure here does not change the result.
    const int dir = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

void PruneReplays(const std::string& folder, std::size_t keep) {
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    DIR* dir = opendir(base.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir)) {
        const std::string_view name = e->d_name;
        // Won finals are left out before counting, so they take up none of the `keep` places.
        if (name.empty() || name[0] == '.' || !EndsWith(name, ".zrp") || EndsWith(name, "-won.zrp")) continue;
        // Copied, because the next readdir() may overwrite the entry.
        names.emplace_back(name);
    }
    closedir(dir);
    if (names.size() <= keep) return;
    // The names begin with the time, so their order is the order the races were run.
    std::sort(names.begin(), names.end());
    // With 7 names and keep = 5 this removes k = 0 and 1. Adding keep on the left avoids an
    // unsigned subtraction.
    for (std::size_t k = 0; k + keep < names.size(); ++k) unlink((base + names[k]).c_str());
}

// Tries the numbers 01 to 99 within the same second. Scenario 0, race index 3 on the first try
// ends in "-01-s1r04.zrp", or "-01-s1r04-won.zrp" for a final race won.
std::string SaveReplay(const std::string& folder, const ReplayData& replay, std::size_t keep) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    if (folder.empty()) return {};
    const std::string base = folder.back() == '/' ? folder : folder + "/";
    const bool won = replay.finalRace && replay.place == 1;
    for (int n = 1; n < 100; ++n) {
        char name[96];
        std::snprintf(name, sizeof name, "%s-%02d-s%dr%02d%s.zrp", stamp, n, replay.scenario + 1,
                      replay.raceIndex + 1, won ? "-won" : "");
        struct stat info {};
        if (stat((base + name).c_str(), &info) == 0) continue;
        if (!WriteReplayFile(folder, name, replay)) {
            if (stat((base + name).c_str(), &info) == 0) continue;  // taken meanwhile
            // The name is still free, so the write itself failed and another number would not
            // help.
            return {};
        }
        if (keep > 0) PruneReplays(folder, keep);
        return name;
    }
    return {};
}

}  // namespace zarvo::race
