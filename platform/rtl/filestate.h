#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace platform {

// What a file is at one moment: which file the name leads to, when it last changed, and what
// it holds. Two states differ whenever the file was written in between, also with the same
// bytes, and whenever its bytes differ, also within one tick of the file system's clock.
struct FileState {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0; // nanoseconds
    std::int64_t changed = 0;  // nanoseconds, of the file's entry
    // Of the bytes, when it is a regular file that could be read: the bytes themselves
    // would keep a large file in memory for as long as it is watched.
    std::size_t digest = 0;

    bool operator==(const FileState&) const = default;
};

// Never blocks: a FIFO or a device is looked at, not read.
FileState fileState(const QString& path);

// What a path in the file system's own bytes names, its links followed.
enum class PathKind {
    File,   // a regular file
    Folder, // a folder
    // Nothing (also a link that loops or leads nowhere, or a path longer than the system
    // takes), or something that holds no file's content: a FIFO, a device, a socket, or a
    // file the kernel makes up as it is read (/proc, /sys).
    Other,
};
PathKind pathKind(const QByteArray& nativePath);

} // namespace platform
