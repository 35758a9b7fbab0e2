#include "windows/file_system.h"

#include <cwctype>
#include <optional>
#include <utility>
#include <vector>

#include "platform/stop_signals.h"
#include "windows/stop_signals.h"

namespace wadroll {
namespace {

// A writer holds an exclusive lock on this one byte, far past any data, for as long as its file
// is open, so that a second run writing the same listing is refused. Being outside the data, it
// never stands in the way of a read, not even of this run's own output read back as a
// description file; another program's lock of the whole file covers it as well.
constexpr DWORD kWriterLockOffsetHigh = 0x7FFFFFFF;
constexpr DWORD kWriterLockOffsetLow = 0xFFFFFFFE;

// A read of a serial port gives up after this long without a byte, so that a stop ends the wait
// for data that may never come (COM1, AUX): no system cancels such a read for certain, Wine not
// at all. Bytes that come end the read at once.
constexpr DWORD kSerialStopCheckMilliseconds = 50;

class WindowsFile : public OpenFile {
 public:
  WindowsFile(HANDLE handle, FileKind kind, FileId id, std::uint64_t size = 0, bool serial = false)
      : handle_(handle), kind_(kind), id_(id), size_(size), serial_(serial) {}
  ~WindowsFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) {
      CloseHandle(handle_);
    }
  }
  WindowsFile(const WindowsFile&) = delete;
  WindowsFile& operator=(const WindowsFile&) = delete;

  FileKind kind() const override { return kind_; }
  FileId id() const override { return id_; }
  std::uint64_t size() const override { return size_; }

  IoResult read(char* buffer, std::size_t size) override {
    DWORD count = 0;
    while (ReadFile(handle_, buffer, chunk(size), &count, nullptr)) {
      // A serial port has no end of data: its read came back empty because the time ran out.
      if (count > 0 || !serial_) {
        return {count, IoFault::None};
      }
      if (pendingStopSignal() != 0) {
        return {0, IoFault::Interrupted};
      }
    }
    const DWORD error = GetLastError();
    // The writer of a pipe went away: the end of its data.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
      return {0, IoFault::None};
    }
    return {0, transferFault(error)};
  }

  IoResult write(const char* data, std::size_t size) override {
    DWORD count = 0;
    if (WriteFile(handle_, data, chunk(size), &count, nullptr)) {
      return {count, IoFault::None};
    }
    const DWORD error = GetLastError();
    if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE) {
      noteBrokenPipe();
    }
    return {0, transferFault(error)};
  }

  IoFault truncate() override {
    const LARGE_INTEGER start{};
    return SetFilePointerEx(handle_, start, nullptr, FILE_BEGIN) && SetEndOfFile(handle_)
               ? IoFault::None
               : IoFault::Failed;
  }

  IoFault close() override {
    const HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
    return CloseHandle(handle) ? IoFault::None : transferFault(GetLastError());
  }

 private:
  // One call moves at most what a DWORD counts.
  static DWORD chunk(std::size_t size) {
    return size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  }

  HANDLE handle_;
  FileKind kind_;
  FileId id_;
  std::uint64_t size_;
  bool serial_;
};

// Makes the reads of a serial port come back after a short wait without data (see
// kSerialStopCheckMilliseconds); false for a handle that is no serial port.
bool bindSerialReads(HANDLE handle) {
  COMMTIMEOUTS timeouts{};
  if (!GetCommTimeouts(handle, &timeouts)) {
    return false;
  }
  // The bytes that wait, at once; else the first byte that comes within the time.
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
  timeouts.ReadTotalTimeoutConstant = kSerialStopCheckMilliseconds;
  return SetCommTimeouts(handle, &timeouts) != 0;
}

FileKind kindOf(HANDLE handle) {
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
      return FileKind::Disk;
    case FILE_TYPE_PIPE:
      return FileKind::Pipe;
    default:
      return isConsole(handle) ? FileKind::Terminal : FileKind::Stream;
  }
}

// Nothing for a device or a pipe: there is nothing to tell it apart by.
std::optional<FileId> idOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information)) {
    return std::nullopt;
  }
  return fileIdOf(information);
}

bool tryLock(HANDLE handle, DWORD flags, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow,
             DWORD lengthHigh) {
  OVERLAPPED at{};
  at.Offset = offsetLow;
  at.OffsetHigh = offsetHigh;
  return LockFileEx(handle, flags | LOCKFILE_FAIL_IMMEDIATELY, 0, lengthLow, lengthHigh, &at);
}

// True when another program holds a lock that forbids this access. A reader is refused by a
// lock on the file's first byte, where a lock of the whole file or of its first record lies:
// its probe takes a shared lock there and drops it at once. A writer is refused by any lock of
// the writer's byte, and keeps its own exclusive lock of it until the file is closed.
bool lockedByOthers(HANDLE handle, bool writing) {
  if (writing) {
    return !tryLock(handle, LOCKFILE_EXCLUSIVE_LOCK, kWriterLockOffsetLow, kWriterLockOffsetHigh, 1,
                    0);
  }
  if (!tryLock(handle, 0, 0, 0, 1, 0)) {
    // A device refuses locks altogether; only a lock violation is another program's lock.
    return GetLastError() == ERROR_LOCK_VIOLATION;
  }
  OVERLAPPED at{};
  UnlockFileEx(handle, 0, 1, 0, &at);
  return false;
}

OpenResult openName(std::string_view name, bool writing) {
  const std::wstring path = wideName(name);
  // Readers share everything, so that a listing may read the file it writes; a writer lets
  // others read, and a second writer is refused by the system as a sharing violation.
  const DWORD sharing =
      writing ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const HANDLE handle =
      CreateFileW(path.c_str(), writing ? GENERIC_WRITE : GENERIC_READ, sharing, nullptr,
                  writing ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return {nullptr, openFault(GetLastError(), writing)};
  }
  const FileKind kind = kindOf(handle);
  std::uint64_t size = 0;
  const bool serial = kind == FileKind::Stream && !writing && bindSerialReads(handle);
  if (kind == FileKind::Disk) {
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(handle, &length)) {
      CloseHandle(handle);
      return {nullptr, IoFault::Failed};
    }
    size = static_cast<std::uint64_t>(length.QuadPart);
    if (lockedByOthers(handle, writing)) {
      CloseHandle(handle);
      return {nullptr, IoFault::Locked};
    }
  }
  return {
      std::make_unique<WindowsFile>(handle, kind, idOf(handle).value_or(FileId{}), size, serial),
      IoFault::None};
}

OpenResult duplicateStandard(DWORD which, FileKind kind) {
  HANDLE copy = INVALID_HANDLE_VALUE;
  const HANDLE process = GetCurrentProcess();
  if (!DuplicateHandle(process, GetStdHandle(which), process, &copy, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    return {nullptr, IoFault::Failed};
  }
  return {std::make_unique<WindowsFile>(copy, kind, idOf(copy).value_or(FileId{})), IoFault::None};
}

// Converts between a code page and UTF-16; `convert` is the system's call for one way.
template <typename To, typename Convert>
To converted(std::size_t size, Convert convert) {
  if (size == 0) {
    return {};
  }
  To result(size * 4, typename To::value_type{});
  const int length = convert(result.data(), static_cast<int>(result.size()));
  result.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return result;
}

std::string utf8Of(const std::wstring& wide) {
  return converted<std::string>(wide.size(), [&](char* out, int room) {
    return WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out, room,
                               nullptr, nullptr);
  });
}

// The full path of `path` as the system resolves it, without looking at the disk: the current
// directory before a relative path, "." and ".." parts taken away, and the dots and blanks at
// the end of the last part dropped. None when the system cannot make one.
std::optional<std::wstring> fullPathOf(const std::wstring& path) {
  std::vector<wchar_t> full(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) {
      return std::nullopt;
    }
    if (length < full.size()) {
      return std::wstring(full.data(), length);
    }
    full.resize(length + 1);
  }
}

// `path` with each of its parts from `start` on as the directory that holds it spells it, as far
// as the parts exist: the system finds a name in any letter case, and a short name for the long
// one, while a link should name the file as it is on the disk.
std::wstring spelledParts(std::wstring path, std::size_t start) {
  while (start < path.size()) {
    std::size_t end = path.find(L'\\', start);
    if (end == std::wstring::npos) {
      end = path.size();
    }
    if (end > start) {
      WIN32_FIND_DATAW entry{};
      const HANDLE search = FindFirstFileW(path.substr(0, end).c_str(), &entry);
      if (search == INVALID_HANDLE_VALUE) {
        break;
      }
      FindClose(search);
      const std::wstring_view onDisk(entry.cFileName);
      path.replace(start, end - start, onDisk);
      end = start + onDisk.size();
    }
    start = end + 1;
  }
  return path;
}

// The length of the root of the full path `full`, the part that names no directory entry: "C:\"
// or "\\HOST\SHARE\". None for a path of another form (a device's, "\\.\COM1", or one
// with the "\\?\" prefix), whose parts are not looked up.
std::optional<std::size_t> rootLength(const std::wstring& full) {
  if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') {
    return 3;
  }
  if (!full.starts_with(L"\\\\") || full.starts_with(L"\\\\.\\") || full.starts_with(L"\\\\?\\")) {
    return std::nullopt;
  }
  const std::size_t host = full.find(L'\\', 2);
  if (host == std::wstring::npos) {
    return std::nullopt;
  }
  const std::size_t share = full.find(L'\\', host + 1);
  return share == std::wstring::npos ? full.size() : share + 1;
}

// A full path as the path of a file:// URL: C:\WADS\KEEP.TXT is /C:/WADS/KEEP.TXT, and a
// network path \\HOST\SHARE\KEEP.TXT is //HOST/SHARE/KEEP.TXT, which makes file:////HOST/...
std::string urlPathOf(std::wstring full) {
  for (wchar_t& c : full) {
    if (c == L'\\') {
      c = L'/';
    }
  }
  if (full.size() >= 2 && full[1] == L':') {
    full.insert(full.begin(), L'/');
  }
  return utf8Of(full);
}

}  // namespace

std::wstring wideName(std::string_view name) {
  return converted<std::wstring>(name.size(), [&](wchar_t* out, int room) {
    return MultiByteToWideChar(CP_OEMCP, 0, name.data(), static_cast<int>(name.size()), out, room);
  });
}

IoFault openFault(DWORD error, bool creating) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return IoFault::NotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DIRECTORY:
      return IoFault::PathNotFound;
    case ERROR_ACCESS_DENIED:  // a directory, a read-only file, permissions
    case ERROR_WRITE_PROTECT:
      return IoFault::AccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return IoFault::Locked;
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_NO_SYSTEM_RESOURCES:
      return IoFault::NoHandles;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return IoFault::NoMemory;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return creating ? IoFault::DirectoryFull : IoFault::Failed;
    case ERROR_NOT_READY:
    case ERROR_PIPE_BUSY:
    case ERROR_PIPE_NOT_CONNECTED:
    // A device with nothing behind it: CON and CONOUT$ in a process without a console, as
    // /dev/tty without a terminal on POSIX.
    case ERROR_INVALID_HANDLE:
    case ERROR_DEV_NOT_EXIST:
      return IoFault::NotReady;
    case ERROR_OPERATION_ABORTED:
      return IoFault::Interrupted;
    default:
      return IoFault::Failed;
  }
}

IoFault transferFault(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return IoFault::DiskFull;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return IoFault::AccessDenied;
    case ERROR_LOCK_VIOLATION:
      return IoFault::Locked;
    case ERROR_NOT_READY:
      return IoFault::NotReady;
    case ERROR_OPERATION_ABORTED:  // CancelSynchronousIo from the stop handler
      return IoFault::Interrupted;
    default:
      return IoFault::Failed;
  }
}

FileId fileIdOf(const BY_HANDLE_FILE_INFORMATION& information) {
  return {
      information.dwVolumeSerialNumber,
      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

OpenResult RealFileSystem::openForReading(std::string_view name) {
  return openName(name, false);
}

OpenResult RealFileSystem::openForWriting(std::string_view name) {
  return openName(name, true);
}

std::optional<FileId> RealFileSystem::identify(std::string_view name) {
  const std::wstring path = wideName(name);
  // No access asked for: the file's attributes can be read whoever has it open or locked.
  const HANDLE handle =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return std::nullopt;
  }
  const std::optional<FileId> id = idOf(handle);
  CloseHandle(handle);
  return id;
}

std::string RealFileSystem::urlPath(std::string_view name) {
  const std::wstring path = wideName(name);
  std::optional<std::wstring> full = fullPathOf(path);
  return urlPathOf(full ? spelledOnDisk(std::move(*full)) : path);
}

std::wstring RealFileSystem::spelledOnDisk(std::wstring full) {
  const std::optional<std::size_t> root = rootLength(full);
  if (!root) {
    return full;
  }
  if (full[1] == L':') {
    full[0] = static_cast<wchar_t>(std::towupper(full[0]));
  }
  const std::size_t separator = full.rfind(L'\\');
  if (separator < *root) {
    return spelledParts(std::move(full), *root);  // a file in the root
  }
  // The files of a listing mostly share their directory: it is looked up once.
  std::wstring directory = full.substr(0, separator);
  if (directory != typedDirectory_) {
    directoryOnDisk_ = spelledParts(directory, *root);
    typedDirectory_ = std::move(directory);
  }
  return spelledParts(directoryOnDisk_ + full.substr(separator), directoryOnDisk_.size() + 1);
}

// The system's full path drops the dots at the end of the name, as the opening does.
std::optional<std::string> RealFileSystem::nameText(std::string_view name) {
  std::string text = utf8Of(wideName(name));
  if (text.empty()) {
    return std::nullopt;
  }
  return text;
}

std::string RealFileSystem::openedName(std::string_view name) {
  const std::optional<std::wstring> full = fullPathOf(wideName(name));
  if (!full) {
    return std::string(name);
  }
  return converted<std::string>(full->size(), [&](char* out, int room) {
    return WideCharToMultiByte(CP_OEMCP, 0, full->data(), static_cast<int>(full->size()), out, room,
                               nullptr, nullptr);
  });
}

// The keyboard is the console when there is one, else standard input.
OpenResult RealFileSystem::openKeyboard() {
  const HANDLE console =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (console != INVALID_HANDLE_VALUE && isConsole(console)) {
    return {std::make_unique<WindowsFile>(console, FileKind::Terminal, FileId{}), IoFault::None};
  }
  if (console != INVALID_HANDLE_VALUE) {
    CloseHandle(console);
  }
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  return duplicateStandard(STD_INPUT_HANDLE,
                           isConsole(input) ? FileKind::Terminal : FileKind::Stream);
}

OpenResult RealFileSystem::openStandardOutput() {
  return duplicateStandard(STD_OUTPUT_HANDLE, FileKind::Stream);
}

}  // namespace wadroll
