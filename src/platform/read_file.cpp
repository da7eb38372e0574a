/*
 * Reads a whole regular file into memory in one go: the path is opened once, its kind and size are
 * checked on that descriptor, and only then are bytes read.
 */
#include "platform/read_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zarvo::platform {

FileRead ReadRegularFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out) {
    out.clear();
    // Without O_NONBLOCK, opening a named pipe with no writer would hang here, before fstat could
    // refuse it.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return FileRead::Missing;
    struct stat info {};
    FileRead result = FileRead::Ok;
    if (fstat(fd, &info) != 0) {
        result = FileRead::Missing;
    } else if (!S_ISREG(info.st_mode)) {
        result = FileRead::NotAFile;
    } else if (static_cast<std::uint64_t>(info.st_size) > limit) {
        result = FileRead::TooLarge;
    } else {
        out.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        // One read may return fewer bytes than asked, so the loop goes on until the size is
        // reached, the file ends or an error other than EINTR occurs.
        while (got < out.size()) {
            const ssize_t n = read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        // A file that shrank under us is not the file we meant to read.
        if (got != out.size()) result = FileRead::Missing;
    }
    close(fd);
    if (result != FileRead::Ok) out.clear();
    return result;
}

}  // namespace zarvo::platform
