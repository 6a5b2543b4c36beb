/*
 * Reads an INI file into memory: the whole file is read, decoded as UTF-16LE or UTF-8 when it
 * starts with the matching byte order mark and as ANSI otherwise, and parsed line by line into a
 * flat list of section, key and value. ReadString scans that list in file order and copies the
 * first entry whose section and key match, ignoring case, into a fixed-size buffer. Loading also
 * sets the library's picture folder from the path.
 */
#include <string>
#include <vector>

#include "app/skinlib/library_state.h"
#include "app/skinlib/skinlib.h"
#include "app/ui/kernel_handle.h"
#include "platform/text/ansi_text.h"
#include "platform/text/ini_text.h"
#include "platform/text/utf16.h"

// Entries keep the file's order and may repeat.
struct IniFileData {
  struct Entry {
    std::u16string section;
    std::u16string key;
    std::u16string value;
  };
  std::vector<Entry> entries;
};

namespace {
// INI files are small; a larger file is not one.
constexpr DWORD kMaxIniBytes = 4u << 20;

bool ReadBytes(const wchar_t* path, std::string& bytes) {
  qv::ui::KernelHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD size = GetFileSize(file.Get(), nullptr);
  // INVALID_FILE_SIZE also stands for files whose size does not fit in 32 bits; anything above 4
  // MiB is refused.
  if (size == INVALID_FILE_SIZE || size > kMaxIniBytes) return false;
  bytes.resize(size);
  DWORD done = 0;
  // An empty file succeeds with no bytes; otherwise a short read fails.
  return size == 0 || (ReadFile(file.Get(), &bytes[0], size, &done, nullptr) && done == size);
}

std::u16string Decode(const std::string& bytes) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    // An odd trailing byte is dropped: 9 bytes give (9 - 2) / 2 = 3 characters.
    std::u16string text((bytes.size() - 2) / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
      text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                      (static_cast<unsigned char>(bytes[3 + 2 * i]) << 8));
    return text;
  }
  if (bytes.size() < 3 || bytes.compare(0, 3, "\xEF\xBB\xBF") != 0) return qv::AnsiToU16(bytes);
  int length = static_cast<int>(bytes.size() - 3);
  if (length == 0) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data() + 3, length, nullptr, 0);
  // A failed conversion gives an empty text.
  if (n <= 0) return {};
  std::u16string text(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data() + 3, length, qv::AsWide(&text[0]), n);
  return text;
}

bool SameName(const std::u16string& a, const wchar_t* b) {
  // Ordinal and case-insensitive; a is passed with its length, b is null-terminated.
  return CompareStringOrdinal(qv::AsWide(a.c_str()), static_cast<int>(a.size()), b, -1, TRUE) == CSTR_EQUAL;
}

// Hand-written files: the trimmed dialect; every section of a name counts.
void Parse(std::u16string_view text, IniFileData& data) {
  std::u16string section;
  size_t pos = 0;
  // Using <= reads the last line even without a final newline; text ending in a newline gives one
  // extra empty line.
  while (pos <= text.size()) {
    size_t end = text.find(u'\n', pos);
    if (end == std::u16string_view::npos) end = text.size();
    qv::IniLine line = qv::ReadIniLine(text.substr(pos, end - pos), qv::IniDialect::kTrimmed);
    pos = end + 1;
    // Entries before any header get an empty section name.
    if (line.kind == qv::IniLine::Kind::kHeader) section = line.name;
    if (line.kind == qv::IniLine::Kind::kEntry)
      data.entries.push_back({section, std::u16string(line.key), std::u16string(line.value)});
  }
}

int CopyOut(wchar_t* out, const wchar_t* text) {
  if (!out) return 0;
  int n = 0;
  // Copies at most SKINLIB_INI_VALUE_CHARS minus one characters and always terminates, so out must
  // hold SKINLIB_INI_VALUE_CHARS; a null text gives an empty string and returns 0.
  if (text)
    for (; n < SKINLIB_INI_VALUE_CHARS - 1 && text[n]; ++n) out[n] = text[n];
  out[n] = 0;
  return n;
}
}  // namespace

IniFile::IniFile() : data_(new IniFileData) {}

IniFile::~IniFile() { delete data_; }

BOOL IniFile::Load(const wchar_t* path) {
  // The list is emptied and the picture folder set before reading, so a failed load leaves no
  // entries but still moves the picture folder.
  data_->entries.clear();
  skinlib::SetPictureFolderFrom(path);
  std::string bytes;
  if (!path || !ReadBytes(path, bytes)) return FALSE;
  Parse(Decode(bytes), *data_);
  return TRUE;
}

int IniFile::ReadString(wchar_t* out, const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue) {
  if (section && key) {
    // When a section and key repeat, the first entry wins.
    for (const auto& entry : data_->entries)
      if (SameName(entry.section, section) && SameName(entry.key, key))
        return CopyOut(out, qv::AsWide(entry.value.c_str()));
  }
  // A null section or key, or no match, copies defaultValue.
  return CopyOut(out, defaultValue);
}
