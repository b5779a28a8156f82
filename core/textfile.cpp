#include "core/textfile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/encoding.h"
#include "core/exceptions.h"

namespace kapro {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path) {
  throw Exception(what + " \"" + path.string() + "\": " + MotivoFalhaArquivo(errno));
}

// The temporary folder's name of a write of `path`: the name, ".tmp" and digits.
std::filesystem::path TemporaryOf(const std::filesystem::path& path) {
  std::random_device rd;
  std::filesystem::path temp = path;
  temp += ".tmp" + std::to_string(rd());
  return temp;
}

bool IsTemporaryOf(const std::string& name, const std::string& file) {
  const std::string prefix = file + ".tmp";
  if (name.size() <= prefix.size() || !name.starts_with(prefix)) return false;
  return name.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

// Writes all of `bytes` to the new file `fd` at `offset`, where the file ends; false, errno set,
// when a write fails. A large piece's room on the disk is taken first, in one call: its pages
// then go into blocks already its own instead of each being allocated as the system writes them
// back (which the rename over an older file would start at once), several times faster for tens
// of megabytes. Where the disk does not take the call, the write goes on as it would without it.
bool WriteAll(int fd, std::string_view bytes, off_t offset = 0) {
  constexpr size_t kReservedFrom = size_t{1} << 20;
  if (bytes.size() >= kReservedFrom)
    (void)::fallocate(fd, 0, offset, static_cast<off_t>(bytes.size()));
  const auto write = CurrentSyncedWriteCalls().Write;
  for (size_t written = 0; written < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

// The folder of `path`, "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Empty buffers of StreamedFile's chunks, kept from one file to the next.
std::mutex& ChunkPoolMutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<std::string>& ChunkPool() {
  static std::vector<std::string> pool;
  return pool;
}
std::string TakeChunk() {
  {
    const std::lock_guard lock(ChunkPoolMutex());
    if (!ChunkPool().empty()) {
      std::string chunk = std::move(ChunkPool().back());
      ChunkPool().pop_back();
      return chunk;
    }
  }
  std::string chunk;
  // Room for a chunk and the records that pass its mark before it is handed over.
  chunk.reserve(StreamedFile::kChunk + StreamedFile::kChunk / 8);
  return chunk;
}
void KeepChunk(std::string chunk) {
  constexpr size_t kKept = 4;
  chunk.clear();
  const std::lock_guard lock(ChunkPoolMutex());
  if (ChunkPool().size() < kKept) ChunkPool().push_back(std::move(chunk));
}

}  // namespace

std::string MotivoFalhaArquivo(int erro) {
  switch (erro) {
    case ENOENT:
      return "arquivo ou pasta não encontrado";
    case EACCES:
    case EPERM:
      return "permissão negada";
    case EISDIR:
      return "é uma pasta";
    case ENOTDIR:
      return "parte do caminho não é uma pasta";
    case EEXIST:
      return "o arquivo já existe";
    case ENOSPC:
      return "não há espaço no disco";
    case EROFS:
      return "o disco é somente leitura";
    case ENAMETOOLONG:
      return "nome longo demais";
    case EMFILE:
    case ENFILE:
      return "arquivos abertos demais";
    default:
      return std::strerror(erro);
  }
}

SyncedWriteCalls& CurrentSyncedWriteCalls() {
  static SyncedWriteCalls calls{::fsync, ::renameat, ::write, ::mkdir};
  return calls;
}

PrivateTemporary::PrivateTemporary(const std::filesystem::path& path)
    : folder_(TemporaryOf(path)), file_(folder_ / path.filename()) {}

PrivateTemporary::~PrivateTemporary() {
  Remove();
  if (folderFd_ >= 0) ::close(folderFd_);
}

int PrivateTemporary::Create(bool synced) {
  if (CurrentSyncedWriteCalls().Mkdir(folder_.c_str(), 0700) != 0) return -1;
  made_ = true;
  folderFd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folderFd_ < 0) return -1;
  // Another user may have swapped a folder of theirs in under the name before it was opened.
  struct stat info {};
  if (::fstat(folderFd_, &info) != 0) return -1;
  if (info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
    ::close(std::exchange(folderFd_, -1));
    made_ = false;
    errno = EEXIST;
    return -1;
  }
  return ::openat(folderFd_, file_.filename().c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, synced ? 0644 : 0666);
}

void PrivateTemporary::Remove() {
  if (!made_) return;
  made_ = false;
  if (folderFd_ >= 0) ::unlinkat(folderFd_, file_.filename().c_str(), 0);
  // The folder under the name is removed only while it is this write's own.
  struct stat held {
  }, named{};
  if (folderFd_ < 0 || (::fstat(folderFd_, &held) == 0 && ::lstat(folder_.c_str(), &named) == 0 &&
                        SameFile(held, named)))
    ::rmdir(folder_.c_str());
}

void PrivateTemporary::Place(int fd, bool synced, const std::filesystem::path& path) {
  const SyncedWriteCalls& calls = CurrentSyncedWriteCalls();
  const auto fail = [&](int open, bool renamed) {
    const int reason = errno;
    if (open >= 0) ::close(open);
    Remove();
    std::error_code ignored;
    if (renamed) std::filesystem::remove(path, ignored);
    errno = reason;
    Fail("Não foi possível gravar o arquivo", path);
  };
  if (synced && calls.Fsync(fd) != 0) fail(fd, false);
  struct stat written {
  }, named{};
  if (::fstat(fd, &written) != 0) fail(fd, false);
  if (::fstatat(folderFd_, file_.filename().c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      !SameFile(written, named)) {
    ::close(fd);
    Remove();
    throw Exception("Não foi possível gravar o arquivo \"" + path.string() +
                    "\": o arquivo temporário foi trocado por outro");
  }
  if (::close(fd) != 0) fail(-1, false);
  if (calls.Rename(folderFd_, file_.filename().c_str(), AT_FDCWD, path.c_str()) != 0)
    fail(-1, false);
  if (synced) {
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) fail(-1, true);
    if (calls.Fsync(dir) != 0) fail(dir, true);
    ::close(dir);
  }
  Remove();
}

TemporaryFile::TemporaryFile(std::filesystem::path path, bool synced)
    : path_(std::move(path)), temp_(path_), synced_(synced) {
  fd_ = temp_.Create(synced_);
  if (fd_ < 0) Fail("Não foi possível criar o arquivo", path_);
}

TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
}

void TemporaryFile::Failed(const char* what) {
  const int reason = errno;
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  temp_.Remove();
  errno = reason;
  Fail(what, path_);
}

void TemporaryFile::Write(std::string_view bytes) {
  if (!WriteAll(fd_, bytes, written_)) Failed("Não foi possível gravar o arquivo");
  written_ += static_cast<off_t>(bytes.size());
}

void TemporaryFile::Commit() {
  temp_.Place(std::exchange(fd_, -1), synced_, path_);
}

void WriteFileBytesSynced(const std::filesystem::path& path, const std::string& bytes) {
  TemporaryFile file(path, true);
  file.Write(bytes);
  file.Commit();
}

void RemoveStaleTemporaries(const std::filesystem::path& path, const std::filesystem::path& kept) {
  const std::string file = path.filename().string();
  std::error_code ec;
  std::vector<std::filesystem::path> stale;
  for (const auto& entry : std::filesystem::directory_iterator(FolderOf(path), ec)) {
    if (IsTemporaryOf(entry.path().filename().string(), file) && entry.path() != kept.parent_path())
      stale.push_back(entry.path());
  }
  // A folder's links are removed, never followed.
  for (const auto& p : stale) std::filesystem::remove_all(p, ec);
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  TemporaryFile file(path);
  file.Write(bytes);
  file.Commit();
}

StreamedFile::StreamedFile(std::filesystem::path path, Check check, bool synced)
    : path_(std::move(path)),
      temp_(path_),
      check_(std::move(check)),
      chunk_(TakeChunk()),
      synced_(synced) {}

StreamedFile::~StreamedFile() {
  if (thread_.joinable()) {
    {
      const std::lock_guard lock(mutex_);
      closing_ = true;
      // Abandoned: what is still queued is neither checked nor written.
      if (!finished_) full_.clear();
    }
    changed_.notify_all();
    thread_.join();
  }
  if (fd_ >= 0) ::close(fd_);
  KeepChunk(std::move(chunk_));
  for (std::string& chunk : empty_) KeepChunk(std::move(chunk));
}

void StreamedFile::Open() {
  if (fd_ >= 0 || openError_ != 0) return;
  fd_ = temp_.Create(synced_);
  if (fd_ < 0) openError_ = errno;
}

void StreamedFile::HandOver() {
  if (!thread_.joinable()) {
    Open();
    thread_ = std::thread([this] { Run(); });
  }
  std::string next;
  bool kept = false;
  {
    // At most two chunks wait: the caller then waits for the disk.
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return full_.size() < 2; });
    full_.push_back(std::move(chunk_));
    if (!empty_.empty()) {
      next = std::move(empty_.back());
      empty_.pop_back();
      kept = true;
    }
  }
  changed_.notify_all();
  chunk_ = kept ? std::move(next) : TakeChunk();
}

void StreamedFile::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return closing_ || !full_.empty(); });
    if (full_.empty()) return;
    std::string chunk = std::move(full_.front());
    full_.pop_front();
    lock.unlock();
    changed_.notify_all();
    Consume(chunk);
    chunk.clear();
    lock.lock();
    empty_.push_back(std::move(chunk));
  }
}

void StreamedFile::Consume(std::string& chunk) {
  if (refusal_) return;
  if (check_) {
    try {
      check_(chunk);
    } catch (...) {
      refusal_ = std::current_exception();
      return;
    }
  }
  // After a failed write the chunks are still checked: a refusal comes before the failure.
  if (fd_ < 0 || writeError_ != 0) return;
  if (WriteAll(fd_, chunk, written_)) {
    // The chunk's way to the disk is started at once, here: else the rename over an older file
    // starts it for the whole file, in the caller's time.
    (void)::sync_file_range(fd_, written_, static_cast<off_t>(chunk.size()), SYNC_FILE_RANGE_WRITE);
    written_ += static_cast<off_t>(chunk.size());
  } else {
    writeError_ = errno;
  }
}

void StreamedFile::Finish() {
  if (!finished_) {
    if (thread_.joinable()) {
      HandOver();
      {
        const std::lock_guard lock(mutex_);
        finished_ = closing_ = true;
      }
      changed_.notify_all();
      thread_.join();
    } else {
      finished_ = true;
      Open();
      Consume(chunk_);
    }
    chunk_.clear();
  }
  if (refusal_) std::rethrow_exception(refusal_);
}

void StreamedFile::Commit() {
  Finish();
  if (openError_ != 0) {
    errno = openError_;
    Fail("Não foi possível criar o arquivo", path_);
  }
  const int fd = std::exchange(fd_, -1);
  if (writeError_ != 0) {
    ::close(fd);
    temp_.Remove();
    errno = writeError_;
    Fail("Não foi possível gravar o arquivo", path_);
  }
  temp_.Place(fd, synced_, path_);
}

void AppendFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) Fail("Não foi possível abrir o arquivo", path);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  if (!out) Fail("Não foi possível gravar o arquivo", path);
}

void WriteAnsiLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  size_t size = 0;
  for (const auto& line : lines) size += line.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  for (const auto& line : lines) {
    if (IsAscii(line))
      bytes += line;
    else
      bytes += Utf8ToCp1252(line);
    bytes += "\r\n";
  }
  WriteFileBytes(path, bytes);
}

void WriteAnsiText(const std::filesystem::path& path, const std::string& utf8Text) {
  WriteFileBytes(path, Utf8ToCp1252(utf8Text));
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("Não foi possível abrir o arquivo", path);
  // Read in blocks: reading through a character iterator is many times slower. Room for the
  // whole file is taken at once, so that a large one is not copied again as it grows.
  std::string bytes;
  std::error_code ec;
  if (const auto size = std::filesystem::file_size(path, ec); !ec) bytes.reserve(size);
  std::array<char, 1 << 16> block;
  while (in.read(block.data(), block.size()) || in.gcount() > 0)
    bytes.append(block.data(), static_cast<size_t>(in.gcount()));
  if (in.bad()) Fail("Não foi possível ler o arquivo", path);
  return bytes;
}

FileBytes ReadFileBytesInParts(const std::filesystem::path& path) {
  constexpr size_t kBytesPorParte = 8 << 20, kPartesMaximas = 4;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("Não foi possível abrir o arquivo", path);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    const std::string bytes = ReadFileBytes(path);
    auto copia = std::make_unique_for_overwrite<char[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copia.get());
    return FileBytes(std::move(copia), bytes.size());
  }
  const auto tamanho = static_cast<size_t>(info.st_size);
  auto bytes = std::make_unique_for_overwrite<char[]>(tamanho);
  const size_t partes = std::clamp<size_t>(tamanho / kBytesPorParte, 1, kPartesMaximas);
  std::vector<int> erros(partes, 0);
  {
    const auto parte = [&](size_t p) {
      size_t i = tamanho * p / partes;
      for (const size_t fim = tamanho * (p + 1) / partes; i < fim;) {
        const ssize_t n = ::pread(fd, bytes.get() + i, fim - i, static_cast<off_t>(i));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          erros[p] = n < 0 ? errno : EIO;  // none where the file was shorter
          return;
        }
        i += static_cast<size_t>(n);
      }
    };
    std::vector<std::jthread> threads;
    for (size_t p = 1; p < partes; ++p) threads.emplace_back(parte, p);
    parte(0);
  }
  ::close(fd);
  for (const int erro : erros)
    if (erro != 0) {
      errno = erro;
      Fail("Não foi possível ler o arquivo", path);
    }
  return FileBytes(std::move(bytes), tamanho);
}

std::string ReadRegularFileBytes(const std::filesystem::path& path) {
  // O_NONBLOCK: a FIFO planted under the name does not hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) Fail("Não foi possível abrir o arquivo", path);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw Exception("O arquivo \"" + path.string() + "\" não é um arquivo comum.");
  }
  std::string bytes;
  std::array<char, 1 << 16> block;
  for (;;) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      Fail("Não foi possível ler o arquivo", path);
    }
    if (n == 0) break;
    bytes.append(block.data(), static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

std::vector<std::string> ReadAnsiLines(const std::filesystem::path& path) {
  return AnsiLines(ReadFileBytes(path));
}

std::vector<std::string> AnsiLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string current;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(Cp1252ToUtf8(current));
      current.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(Cp1252ToUtf8(current));
  return lines;
}

}  // namespace kapro
