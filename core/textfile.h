#pragma once
// Text files in the system's ANSI code page (Windows-1252), lines ended by CR LF.
#include <filesystem>
#include <string>
#include <vector>

namespace kapro {

// The reason a call on a file failed (`erro`, an errno value), in Portuguese; the system's own
// words for a rare one.
std::string MotivoFalhaArquivo(int erro);

// Writes the UTF-8 lines in Windows-1252, each followed by CR LF. The file appears whole or
// not at all: the text goes to a temporary file beside `path`, which is then renamed.
// Raises Exception with the path and the system's reason when the file cannot be written,
// EConvertError when a line holds a character Windows-1252 cannot hold.
void WriteAnsiLines(const std::filesystem::path& path, const std::vector<std::string>& lines);
// Bytes already in their final encoding, written whole or not at all as above.
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);
// Adds the bytes at the end of the file (created when missing). Raises Exception with the path
// and the system's reason when the file cannot be written.
void AppendFileBytes(const std::filesystem::path& path, const std::string& bytes);
// WriteFileBytes for a file others act on once it is reported written (a bank file stamped as
// sent): the temporary file's bytes reach the disk (fsync) before the rename, and the folder's
// entry after it, so a crash leaves the whole file or none. A failed step removes the temporary
// and the file, and raises Exception with the path and the system's reason.
void WriteFileBytesSynced(const std::filesystem::path& path, const std::string& bytes);
// Removes the temporaries that a write of `path` left when the program stopped midway.
void RemoveStaleTemporaries(const std::filesystem::path& path);
// The system calls of WriteFileBytesSynced that tests replace to make a step fail (-1 and
// errno); by default fsync and rename.
struct SyncedWriteCalls {
  int (*Fsync)(int fd);
  int (*Rename)(const char* from, const char* to);
};
SyncedWriteCalls& CurrentSyncedWriteCalls();
// The same for a text already in its final form (no line endings added).
void WriteAnsiText(const std::filesystem::path& path, const std::string& utf8Text);
// Reads a Windows-1252 file and returns its lines in UTF-8; CR LF, LF and CR all end a
// line; a last line without an ending still counts. Raises Exception when it cannot be read.
std::vector<std::string> ReadAnsiLines(const std::filesystem::path& path);
// The same lines of Windows-1252 bytes already read.
std::vector<std::string> AnsiLines(const std::string& bytes);
// The raw bytes of a file.
std::string ReadFileBytes(const std::filesystem::path& path);
// The raw bytes of a regular file, never through a symbolic link (a name in a shared folder
// that another user made a link, a FIFO or a device is refused): raises Exception naming it.
std::string ReadRegularFileBytes(const std::filesystem::path& path);

}  // namespace kapro
