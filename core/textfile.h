#pragma once
// Text files in the system's ANSI code page (Windows-1252), lines ended by CR LF.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/types.h>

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
// Removes the temporaries that a write of `path` left when the program stopped midway, but for
// `kept` (the Temporary() of a write of it still under way).
void RemoveStaleTemporaries(const std::filesystem::path& path,
                            const std::filesystem::path& kept = {});
// The system calls of the writes above, of TemporaryFile and of StreamedFile that tests replace
// to make a step fail (-1 and errno) or to plant a file under a temporary's name before it is
// made; by default fsync, renameat, write and mkdir.
struct SyncedWriteCalls {
  int (*Fsync)(int fd);
  int (*Rename)(int fromFolder, const char* from, int toFolder, const char* to);
  ssize_t (*Write)(int fd, const void* bytes, size_t count);
  int (*Mkdir)(const char* path, mode_t mode);
};
SyncedWriteCalls& CurrentSyncedWriteCalls();
// The temporary of a write of `path`: a file named as `path` in a folder of its own beside it
// (the name, ".tmp" and digits) that only its owner can enter, held by its descriptor. A file,
// link or folder planted under the folder's name is never written through (the creation fails),
// and the file put in place is always the one created: no other user can swap it, and a folder
// swapped in under the folder's name is not the one renamed from.
class PrivateTemporary {
 public:
  explicit PrivateTemporary(const std::filesystem::path& path);
  // Removes the temporary and its folder unless placed.
  ~PrivateTemporary();
  PrivateTemporary(const PrivateTemporary&) = delete;
  PrivateTemporary& operator=(const PrivateTemporary&) = delete;

  const std::filesystem::path& File() const { return file_; }
  // Creates the folder and the file new, returning the file's descriptor (a synced one readable
  // by others only); -1 and errno when either cannot be.
  int Create(bool synced);
  // Puts the file written whole through `fd` (closed either way) in place of `path`, `synced` as
  // WriteFileBytesSynced puts its file. Raises Exception with the path and the reason when a step
  // fails or the file under the temporary's name is no longer the one written, leaving no
  // temporary (and, synced, no file once renamed).
  void Place(int fd, bool synced, const std::filesystem::path& path);
  void Remove();

 private:
  std::filesystem::path folder_, file_;
  int folderFd_ = -1;
  bool made_ = false;
};
// A file that appears whole or not at all, written through its descriptor: the bytes go to a
// PrivateTemporary of `path`, so a file or a link planted under its name is never written
// through (the write fails instead) nor put in place. Commit puts it in
// place of `path` (`synced`: as WriteFileBytesSynced puts its file); destroyed before, it removes
// the temporary and leaves `path` as it was. Raises Exception with the path and the system's
// reason.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::filesystem::path path, bool synced = false);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int Descriptor() const { return fd_; }
  const std::filesystem::path& Temporary() const { return temp_.File(); }
  // Writes all of `bytes` at the end of what is written.
  void Write(std::string_view bytes);
  void Commit();

 private:
  [[noreturn]] void Failed(const char* what);

  std::filesystem::path path_;
  PrivateTemporary temp_;
  bool synced_;
  int fd_ = -1;
  off_t written_ = 0;
};
// A file written whole or not at all, as WriteFileBytes writes it, while its bytes are still
// being made: the caller fills Chunk() with whole records and calls Flush() after each; a full
// chunk goes to a thread of the object's own, which checks it (`check`, when given, raising to
// refuse the file) and writes it to a PrivateTemporary of `path` while the caller fills the
// next. Finish() waits for every chunk and raises the first chunk's refusal; Commit() then
// raises the write's failure as WriteFileBytes does, or puts the file in place. Destroyed before
// Commit (a refusal, an exception), it removes its temporary and leaves `path` untouched. The
// thread starts with the first full chunk (a small file is written by the caller) and is joined
// before the object goes. The chunks' buffers are kept for the next file.
class StreamedFile {
 public:
  using Check = std::function<void(std::string_view chunk)>;
  static constexpr size_t kChunk = size_t{4} << 20;

  // `synced`: put in place as WriteFileBytesSynced puts its file.
  explicit StreamedFile(std::filesystem::path path, Check check = {}, bool synced = false);
  ~StreamedFile();
  StreamedFile(const StreamedFile&) = delete;
  StreamedFile& operator=(const StreamedFile&) = delete;

  // The chunk being filled: the same string all along, emptied as it is handed over.
  std::string& Chunk() { return chunk_; }
  void Flush() {
    if (chunk_.size() >= kChunk) HandOver();
  }
  void Finish();
  void Commit();
  // The temporary the file is written to until Commit.
  const std::filesystem::path& Temporary() const { return temp_.File(); }

 private:
  void Open();
  void HandOver();
  void Run();
  // Checks and writes a chunk, on the thread or, before it starts, on the caller's.
  void Consume(std::string& chunk);

  std::filesystem::path path_;
  PrivateTemporary temp_;
  Check check_;
  std::string chunk_;
  int fd_ = -1;
  int openError_ = 0, writeError_ = 0;
  off_t written_ = 0;
  std::exception_ptr refusal_;
  bool finished_ = false, synced_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> full_;
  std::vector<std::string> empty_;
  bool closing_ = false;
  std::thread thread_;
};

// The same for a text already in its final form (no line endings added).
void WriteAnsiText(const std::filesystem::path& path, const std::string& utf8Text);
// Reads a Windows-1252 file and returns its lines in UTF-8; CR LF, LF and CR all end a
// line; a last line without an ending still counts. Raises Exception when it cannot be read.
std::vector<std::string> ReadAnsiLines(const std::filesystem::path& path);
// The same lines of Windows-1252 bytes already read.
std::vector<std::string> AnsiLines(const std::string& bytes);
// The raw bytes of a file.
std::string ReadFileBytes(const std::filesystem::path& path);
// The raw bytes of a file read whole into a buffer of its own: a large regular file in parts on
// threads of their own, so that the buffer's pages are taken on several cores at once.
class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(std::unique_ptr<char[]> bytes, size_t size) : bytes_(std::move(bytes)), size_(size) {}
  std::string_view View() const { return {bytes_.get(), size_}; }

 private:
  std::unique_ptr<char[]> bytes_;
  size_t size_ = 0;
};
FileBytes ReadFileBytesInParts(const std::filesystem::path& path);
// The raw bytes of a regular file, never through a symbolic link (a name in a shared folder
// that another user made a link, a FIFO or a device is refused): raises Exception naming it.
std::string ReadRegularFileBytes(const std::filesystem::path& path);

}  // namespace kapro
