#pragma once
// Reading a whole file that comes from outside, without ever waiting on it:
// what is not a regular file (a folder, a pipe, a device, a socket) is
// refused before it is opened (opening a pipe for reading waits for a
// writer, and reading a device may never end), and checked again once
// opened, in case it was swapped meanwhile.

#include <cstddef>
#include <filesystem>
#include <string>

namespace tuner {

enum class FileReadFault {
    None,
    Unreadable,  // the system refused (error: its number)
    IsAFolder,
    NotAFile,  // a pipe, a device or a socket
    TooLarge,  // over the size the caller allows, not read
};

struct FileText {
    std::string text;
    FileReadFault fault = FileReadFault::None;
    int error = 0;  // the system's error number, with Unreadable and IsAFolder
};

// The file's bytes; a file whose size is over maxBytes is refused unread, and
// one that grows while read stops a little past maxBytes (the caller's
// parser then refuses it).
FileText readRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace tuner
