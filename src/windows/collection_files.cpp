#include "windows/collection_files.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "windows/wide_text.h"

namespace wadroll {
namespace {

constexpr const char* kNotAFile = "Not a regular file";
constexpr const char* kIsAFolder = "Is a directory";
constexpr const char* kTooLarge = "File too large";

WholeFile readFailure(DWORD error) {
  ReadProblem problem = ReadProblem::Other;
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
      problem = ReadProblem::NotFound;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      problem = ReadProblem::NotAllowed;
      break;
    default:
      break;
  }
  return {{}, 0, problem, systemWords(error)};
}

class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~Handle() { close(); }
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool close() { return !valid() || CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)); }

 private:
  HANDLE handle_;
};

// A file on a disk opened for reading, and its size in `status`; or in `status` why not.
struct OpenedFile {
  Handle file;
  WholeFile status;
};

OpenedFile openOnDisk(const std::string& path, DWORD accessHint) {
  const std::wstring wide = wideFromUtf8(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return {Handle(), {{}, 0, ReadProblem::IsFolder, kIsAFolder}};
  }
  // Sharing everything: a file that another program writes or is about to delete is read as it
  // stands. A device name (NUL, CON, COM1) opens without waiting and is refused below, unread.
  Handle file(CreateFileW(wide.c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, accessHint, nullptr));
  if (!file.valid()) {
    return {Handle(), readFailure(GetLastError())};
  }
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    return {Handle(), {{}, 0, ReadProblem::NotAFile, kNotAFile}};
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) {
    return {Handle(), readFailure(GetLastError())};
  }
  WholeFile status;
  status.size = static_cast<std::uint64_t>(size.QuadPart);
  return {std::move(file), std::move(status)};
}

EntryKind kindOfAttributes(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::Folder : EntryKind::File;
}

// FILETIME counts 100 ns from 1601-01-01.
std::int64_t nanosecondsSince1970(FILETIME time) {
  const std::int64_t ticks =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                time.dwLowDateTime);
  return (ticks - 116444736000000000) * 100;
}

EntryStatus statusFailure(DWORD error, bool link) {
  EntryStatus entry;
  entry.link = link;
  entry.problem = readFailure(error).problem;
  entry.reason = systemWords(error);
  return entry;
}

// The status of what `handle` has open: a file on a disk, a folder or a device.
EntryStatus statusOfHandle(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    EntryStatus entry;
    entry.kind = EntryKind::Other;
    return entry;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information)) {
    return statusFailure(GetLastError(), false);
  }
  EntryStatus entry;
  entry.kind = kindOfAttributes(information.dwFileAttributes);
  if (entry.kind == EntryKind::File) {
    entry.size = (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) |
                 information.nFileSizeLow;
  }
  entry.modified = nanosecondsSince1970(information.ftLastWriteTime);
  entry.identity = {information.dwVolumeSerialNumber, 0,
                    (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) |
                        information.nFileIndexLow};
  return entry;
}

bool isLinkAttributes(DWORD attributes, DWORD reparseTag) {
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         (reparseTag == IO_REPARSE_TAG_SYMLINK || reparseTag == IO_REPARSE_TAG_MOUNT_POINT);
}

// A name with a lone surrogate, which no UTF-8 can spell.
bool hasLoneSurrogate(std::wstring_view name) {
  for (std::size_t at = 0; at < name.size(); ++at) {
    const wchar_t unit = name[at];
    if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < name.size() && name[at + 1] >= 0xDC00 &&
        name[at + 1] <= 0xDFFF) {
      ++at;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

class WindowsReadableFile final : public ReadableFile {
 public:
  WindowsReadableFile(Handle file, EntryStatus status)
      : file_(std::move(file)), status_(std::move(status)) {}

  const EntryStatus& status() const override { return status_; }

  PartRead readAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    PartRead part;
    while (part.count < size) {
      const std::uint64_t at = offset + part.count;
      OVERLAPPED place{};
      place.Offset = static_cast<DWORD>(at & 0xffffffffu);
      place.OffsetHigh = static_cast<DWORD>(at >> 32);
      const std::size_t room = size - part.count;
      DWORD got = 0;
      if (!ReadFile(file_.get(), buffer + part.count,
                    room > 0x40000000 ? 0x40000000 : static_cast<DWORD>(room), &got, &place)) {
        const DWORD error = GetLastError();
        if (error == ERROR_HANDLE_EOF) {
          break;
        }
        return {0, true, systemWords(error)};
      }
      if (got == 0) {
        break;
      }
      part.count += got;
    }
    return part;
  }

 private:
  Handle file_;
  EntryStatus status_;
};

// Removes the temporary files of outputs into the same name that no live run holds. A live
// run's is open without FILE_SHARE_DELETE, so deleting it fails with a sharing violation; one
// whose run was killed is open nowhere, since the system closes a process's handles as it ends.
void removeStaleTemporaries(const std::wstring& folder, std::string_view prefix) {
  WIN32_FIND_DATAW found{};
  const std::wstring pattern = folder + L"\\" + wideFromUtf8(prefix) + L"*";
  const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    return;
  }
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        isTemporaryOf(utf8FromWide(found.cFileName), prefix)) {
      DeleteFileW((folder + L"\\" + found.cFileName).c_str());
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

void writeAll(HANDLE handle, const char* data, std::size_t size) {
  while (size > 0) {
    const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD count = 0;
    if (!WriteFile(handle, data, chunk, &count, nullptr)) {
      throw OutputFailure(systemWords(GetLastError()));
    }
    data += count;
    size -= count;
  }
}

class WindowsReplacement final : public Replacement {
 public:
  WindowsReplacement(Handle file, std::wstring temporary, std::wstring final,
                     bool splitsHardLinks)
      : file_(std::move(file)),
        temporary_(std::move(temporary)),
        final_(std::move(final)),
        splitsHardLinks_(splitsHardLinks) {}
  ~WindowsReplacement() override {
    if (!committed_) {
      file_.close();
      DeleteFileW(temporary_.c_str());
    }
  }

  // The run hands its output on in large blocks already, so each goes to the file at once.
  void write(std::string_view bytes) override { writeAll(file_.get(), bytes.data(), bytes.size()); }

  void commit() override {
    if (!FlushFileBuffers(file_.get())) {
      throw OutputFailure(systemWords(GetLastError()));
    }
    // A file cannot be moved while a handle without FILE_SHARE_DELETE is open on it, so this
    // run's own is closed first. In the moment between, another run starting into the same
    // output may take it for a stale one and delete it; the move then fails and the old
    // listing stays.
    if (!file_.close()) {
      throw OutputFailure(systemWords(GetLastError()));
    }
    if (!MoveFileExW(temporary_.c_str(), final_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      throw OutputFailure(systemWords(GetLastError()));
    }
    committed_ = true;
  }

  bool splitsHardLinks() const override { return splitsHardLinks_; }

 private:
  Handle file_;
  std::wstring temporary_;
  std::wstring final_;
  bool splitsHardLinks_;
  bool committed_ = false;
};

}  // namespace

std::string systemWords(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return "No such file or directory";
    case ERROR_ACCESS_DENIED:
      return "Permission denied";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "No space left on device";
    default:
      break;
  }
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string words = length > 0 ? utf8FromWide(std::wstring_view(text, length)) : std::string();
  LocalFree(text);
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ' ||
                            words.back() == '.')) {
    words.pop_back();
  }
  return words.empty() ? "Error " + std::to_string(error) : words;
}

WholeFile RealCollectionFiles::readWhole(const std::string& path, std::size_t most) {
  OpenedFile opened = openOnDisk(path, FILE_FLAG_SEQUENTIAL_SCAN);
  WholeFile whole = std::move(opened.status);
  if (whole.problem != ReadProblem::None) {
    return whole;
  }
  const Handle& file = opened.file;
  if (whole.size > most) {
    return {{}, whole.size, ReadProblem::TooLarge, kTooLarge};
  }
  // The file may grow while it is read: one byte more than the bound tells that it did.
  const std::size_t cap = most < SIZE_MAX ? most + 1 : most;
  whole.bytes.resize(std::min<std::uint64_t>(whole.size + 1, cap));
  std::size_t filled = 0;
  for (;;) {
    if (filled == whole.bytes.size()) {
      if (filled > most) {
        return {{}, filled, ReadProblem::TooLarge, kTooLarge};
      }
      whole.bytes.resize(std::min(cap, filled * 2 + 4096));
    }
    const std::size_t room = whole.bytes.size() - filled;
    DWORD count = 0;
    if (!ReadFile(file.get(), whole.bytes.data() + filled,
                  room > 0x40000000 ? 0x40000000 : static_cast<DWORD>(room), &count, nullptr)) {
      return readFailure(GetLastError());
    }
    if (count == 0) {
      break;
    }
    filled += count;
  }
  whole.bytes.resize(filled);
  return whole;
}

WholeFile RealCollectionFiles::readPart(const std::string& path, std::uint64_t offset,
                                        std::size_t count) {
  OpenedFile opened = openOnDisk(path, FILE_FLAG_RANDOM_ACCESS);
  WholeFile part = std::move(opened.status);
  if (part.problem != ReadProblem::None || offset >= part.size) {
    return part;
  }
  const Handle& file = opened.file;
  part.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(count, part.size - offset)));
  std::size_t filled = 0;
  while (filled < part.bytes.size()) {
    const std::uint64_t at = offset + filled;
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(at & 0xffffffffu);
    place.OffsetHigh = static_cast<DWORD>(at >> 32);
    const std::size_t room = part.bytes.size() - filled;
    DWORD got = 0;
    if (!ReadFile(file.get(), part.bytes.data() + filled,
                  room > 0x40000000 ? 0x40000000 : static_cast<DWORD>(room), &got, &place)) {
      const DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) {
        break;
      }
      return readFailure(error);
    }
    if (got == 0) {
      break;  // cut short since its size was taken
    }
    filled += got;
  }
  part.bytes.resize(filled);
  return part;
}

std::unique_ptr<Replacement> RealCollectionFiles::beginReplacing(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // "C:list.txt" is in the current folder of drive C.
  if (slash == std::string::npos && path.size() > 2 && path[1] == ':') {
    folder = path.substr(0, 2) + ".";
    name = path.substr(2);
  } else if (slash != std::string::npos && (slash == 0 || (slash == 2 && path[1] == ':'))) {
    folder += '\\';  // the root, not the current folder, of its drive
  }
  if (name.empty() || name == "." || name == "..") {
    throw OutputFailure(kIsAFolder);
  }
  std::wstring finalPath = wideFromUtf8(path);
  std::wstring folderPath = wideFromUtf8(folder);
  // Only a file on a disk is replaced: moving a file over a folder fails late, and NUL or CON
  // are the system's devices, which are no place for a listing to be moved to.
  const DWORD attributes = GetFileAttributesW(finalPath.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    throw OutputFailure(kIsAFolder);
  }
  bool splitsHardLinks = false;
  {
    // Opened through any link, so that what is looked at is the file the name leads to.
    const Handle existing(CreateFileW(finalPath.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
    if (existing.valid() && GetFileType(existing.get()) != FILE_TYPE_DISK) {
      throw OutputFailure(kNotAFile);
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (existing.valid() && GetFileInformationByHandle(existing.get(), &information)) {
      // The move would fail at the end of the run: the attribute is the owner's word that
      // the file stays as it is.
      if ((information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        throw OutputFailure(kReadOnly);
      }
      splitsHardLinks = information.nNumberOfLinks > 1;
    }
    // A link's file is the one replaced, beside itself: moving over the link would put a file
    // where the link was and leave the file it names as it was.
    if (existing.valid() && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      std::wstring named(MAX_PATH, L'\0');
      for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(existing.get(), named.data(),
                                                       static_cast<DWORD>(named.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) {
          throw OutputFailure(systemWords(GetLastError()));
        }
        const bool fits = length < named.size();
        named.resize(length);
        if (fits) {
          break;
        }
      }
      const std::size_t cut = named.find_last_of(L'\\');
      if (cut == std::wstring::npos) {
        throw OutputFailure(kNotAFile);
      }
      name = utf8FromWide(std::wstring_view(named).substr(cut + 1));
      finalPath = named;
      folderPath = named.substr(0, cut);
      if (folderPath.ends_with(L':')) {
        folderPath += L'\\';  // the root of its drive
      }
    }
  }

  const std::string prefix = temporaryPrefix(name);
  const std::wstring stem =
      folderPath + (folderPath.ends_with(L'\\') || folderPath.ends_with(L'/') ? L"" : L"\\");
  removeStaleTemporaries(stem.substr(0, stem.size() - 1), prefix);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring temporary = stem + wideFromUtf8(newTemporaryName(prefix));
    // Others may read it but neither write nor delete it: that is what marks it as a live
    // run's. CREATE_NEW creates and opens in one step, so there is no moment without it.
    Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
        continue;
      }
      throw OutputFailure(systemWords(error));
    }
    return std::make_unique<WindowsReplacement>(std::move(file), std::move(temporary), finalPath,
                                                splitsHardLinks);
  }
  throw OutputFailure(systemWords(ERROR_FILE_EXISTS));
}

EntryStatus RealCollectionFiles::status(const std::string& path) {
  const std::wstring wide = wideFromUtf8(path);
  WIN32_FIND_DATAW found{};
  bool link = false;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return statusFailure(GetLastError(), false);
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    const HANDLE search = FindFirstFileW(wide.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      link = isLinkAttributes(found.dwFileAttributes, found.dwReserved0);
      FindClose(search);
    }
  }
  // No access asked, only the status: that opens a file another program holds, and a device
  // without waiting on it. The backup flag is what lets a folder be opened.
  const Handle opened(CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!opened.valid()) {
    return statusFailure(GetLastError(), link);
  }
  EntryStatus entry = statusOfHandle(opened.get());
  entry.link = link;
  return entry;
}

FolderListing RealCollectionFiles::listFolder(
    const std::string& path, const std::function<void(const FolderEntry&)>& each) {
  std::wstring pattern = wideFromUtf8(path);
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/' &&
      !(pattern.size() == 2 && pattern[1] == L':')) {
    pattern += L'\\';
  }
  pattern += L'*';
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A drive's root holds no "." and "..": found empty, it has nothing at all.
    if (error == ERROR_FILE_NOT_FOUND) {
      return {true, ReadProblem::None, {}};
    }
    return {false, readFailure(error).problem, systemWords(error)};
  }
  FolderListing result{true, ReadProblem::None, {}};
  do {
    const std::wstring_view wideName = found.cFileName;
    if (wideName == L"." || wideName == L".." || hasLoneSurrogate(wideName)) {
      continue;
    }
    const std::string name = utf8FromWide(wideName);
    FolderEntry told{name, kindOfAttributes(found.dwFileAttributes), false};
    if (isLinkAttributes(found.dwFileAttributes, found.dwReserved0)) {
      told.kind = EntryKind::Missing;
      told.link = true;
    }
    each(told);
  } while (FindNextFileW(search, &found));
  const DWORD error = GetLastError();
  if (error != ERROR_NO_MORE_FILES) {
    result.problem = readFailure(error).problem;
    result.reason = systemWords(error);
  }
  FindClose(search);
  return result;
}

OpenedForReading RealCollectionFiles::openForReading(const std::string& path) {
  OpenedFile opened = openOnDisk(path, FILE_FLAG_RANDOM_ACCESS);
  if (opened.status.problem != ReadProblem::None) {
    return {nullptr, opened.status.problem, std::move(opened.status.reason)};
  }
  EntryStatus status = statusOfHandle(opened.file.get());
  if (status.problem != ReadProblem::None) {
    return {nullptr, status.problem, std::move(status.reason)};
  }
  return {std::make_unique<WindowsReadableFile>(std::move(opened.file), std::move(status)),
          ReadProblem::None,
          {}};
}

std::optional<std::string> RealCollectionFiles::absolutePath(const std::string& path) {
  const std::wstring wide = wideFromUtf8(path.empty() ? "." : path);
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) {
      return std::nullopt;
    }
    if (length < full.size()) {
      full.resize(length);
      break;
    }
    full.resize(length);
  }
  std::string absolute = utf8FromWide(full);
  std::replace(absolute.begin(), absolute.end(), '\\', '/');
  // "C:/wads/" is "C:/wads"; "C:/" stays the root.
  while (absolute.size() > 3 && absolute.back() == '/') {
    absolute.pop_back();
  }
  return absolute;
}

}  // namespace wadroll
