#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// Error value for a path that names something other than a regular file (a FIFO, a device,
// a socket). Reading one could block or never end, so it is refused like a missing file.
inline constexpr int kNotRegularFile = -1;

struct FileResult {
    int error = 0; // errno value, kNotRegularFile, or 0 on success
    bool ok() const { return error == 0; }
};

struct ReadResult : FileResult {
    QByteArray data;
};

// Reads a whole regular file. Never blocks: FIFOs, devices and folders give an error.
ReadResult readRegularFile(const QString& path);
// The same for a path in the file system's own bytes, which need not be valid text.
ReadResult readRegularNativeFile(const QByteArray& nativePath);

// Replaces the file's content. The bytes go to a temporary file in the same folder, which
// is flushed and then renamed over the old one, so the change is one step. A file with
// several names, or one in a folder the user may not write to, is written in place instead.
// On any failure the old file keeps its content byte for byte and no temporary file is left.
// An existing file must be a writable regular file (a link is followed); its permissions are
// kept.
FileResult writeFileSafely(const QString& path, const QByteArray& data);

// Changes a file by reading it and replacing it as writeFileSafely does, under an advisory
// lock on the file that every writer of ours takes, so that two of them never interleave.
// The file is replaced only while it is still the one that was read (the same file, size
// and modification time). Bytes that another program appended meanwhile, also while the new
// file was taking the old one's place, are appended to the new content; after any other
// change by somebody else the file is read again and `change` runs again on what it holds. `change`
// gets the content and gives the new content; it may throw, which leaves the file alone.
struct UpdateResult {
    int readError = 0;  // errno value or kNotRegularFile: the file could not be read
    int writeError = 0; // errno value or kNotRegularFile: it could not be written
    bool ok() const { return readError == 0 && writeError == 0; }
};
UpdateResult updateFileSafely(const QString& path,
                              const std::function<QByteArray(const QByteArray& content)>& change);

// Removes the temporary files that writeFileSafely left beside these files of the folder
// when the program died while writing; those of a writer still at work stay.
void removeAbandonedTemporaries(const QString& folder, const QStringList& fileNames);

// The system's own words for an error value.
QString systemReason(int error);

// Whether the folder that would hold this path does not exist.
bool parentFolderMissing(const QString& path);

// Makes writes beyond a file-size limit fail with an error instead of ending the process.
void ignoreFileSizeSignal();

} // namespace platform
