/*
 * Reads a whole file only after stat shows a regular file no larger than maxBytes. It then opens
 * the file without blocking and checks the descriptor again with fstat, so the bytes read come
 * from a regular file. Any fault returns empty text with the fault and, where the system gave one,
 * its errno.
 */
#include "common/regular_file.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tuner {

FileText readRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    auto refused = [](FileReadFault fault, int error) {
        FileText r;
        r.fault = fault;
        r.error = error;
        return r;
    };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return refused(FileReadFault::Unreadable, errno);
    if (S_ISDIR(st.st_mode)) return refused(FileReadFault::IsAFolder, EISDIR);
    if (!S_ISREG(st.st_mode)) return refused(FileReadFault::NotAFile, 0);
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return refused(FileReadFault::TooLarge, 0);
    // O_NONBLOCK keeps the open from waiting if the path became a FIFO after stat.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return refused(FileReadFault::Unreadable, errno);
    // What was opened, which may have been swapped for something else meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refused(FileReadFault::NotAFile, 0);
    }
    FileText r;
    char buffer[65536];
    // The loop continues while the text is at most maxBytes, so a growing file stops at most one
    // buffer past the limit, below maxBytes + 65536 bytes.
    while (r.text.size() <= maxBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.fault = FileReadFault::Unreadable;
            r.error = errno;
            break;
        }
        if (n == 0) break;
        r.text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // After a failed read, the partial text is dropped.
    if (r.fault != FileReadFault::None) r.text.clear();
    return r;
}

}  // namespace tuner
