// Every file the game reads or writes goes through here. Reading never blocks: a named pipe, a
// device or a folder in a file's place is refused, not waited on or read as something endless,
// and a file is read whole or not at all. Writing never goes through what someone left at a
// name: an exclusive temporary file, synced, then renamed (or linked) into place, so a crash
// leaves the old file or the new one, never a torn one.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zarvo::platform {

enum class FileRead {
    Ok,
    Missing,   // absent or unreadable (`error` tells which)
    NotAFile,  // a folder, pipe, device or socket
    TooLarge,  // more than the limit
};

// `out` holds the file's bytes on Ok and is empty otherwise. `error`, when given, is the errno
// of a Missing file (ENOENT when it is not there at all), 0 otherwise.
FileRead ReadRegularFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out,
                         int* error = nullptr);

// Up to `count` bytes from the start of a regular file, however large it is: enough to tell
// what kind of file it is before saying it is too large.
FileRead ReadFileHead(const std::string& path, std::size_t count, std::vector<std::uint8_t>& out);

struct FileWrite {
    mode_t mode = 0644;   // the file's mode whatever the umask (a file system may refuse it)
    bool replace = true;  // false: an existing file at the name stays, and the write fails (EEXIST)
    // The temporary's name; empty: TemporaryNameFor(path).
    std::string temporary;
};

// "<folder>/.<name>.tmp<pid>": one name per file and process, hidden, and recognised by
// RemoveStaleTemporaries once its process is gone.
std::string TemporaryNameFor(const std::string& path);

// Writes the parts, one after the other, as the file at `path`. Whatever was planted at the
// temporary name (a link, a pipe, a file of a killed write) is removed, never written through;
// the folder is synced after the rename. Returns 0, or the errno of what failed.
int WriteFileAtomically(const std::string& path, std::initializer_list<std::span<const std::uint8_t>> parts,
                        const FileWrite& how = {});
int WriteFileAtomically(const std::string& path, std::string_view text, const FileWrite& how = {});

// Makes `folder` and the folders above it that are missing, with `mode`. False when one
// cannot be made or something else stands in its place.
bool MakeFolders(const std::string& folder, mode_t mode);

// True when `folder` is a folder of ours that nobody else can write into: what others can
// write there (a planted link, a file of the right length) is not to be trusted.
bool PrivateFolder(const std::string& folder);

// Removes the temporaries of writes cut short in `folder`: files of ours named as
// TemporaryNameFor makes them (and as older versions did: "NAME.tmpPID", ".writing-PID.tmp")
// whose process has gone or that are more than a day old. Looks at a bounded number of
// entries; does nothing in a folder that is not private.
void RemoveStaleTemporaries(const std::string& folder);

}  // namespace zarvo::platform
