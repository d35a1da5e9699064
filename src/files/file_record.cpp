#include "file_record.h"

#include <string_view>

#include "files/long_path.h"

namespace {
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Wine hides names that start with a dot in its path queries
// (GetFileAttributes, FindFirstFile) and not in the handle's:
// tools/repro/dot_name_hidden.cpp. Such a name is asked by its path too, so
// that a file reads as hidden here as it does in a directory's listing.
bool startsWithDot(std::wstring_view path)
{
    const size_t slash = path.find_last_of(L"\\/");
    const std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    return name.size() > 1 && name[0] == L'.' && name != L"..";
}
}  // namespace

ResultCode iNativeReadFileInfo(const wchar_t* path, FileRecord* record, uint32_t* error)
{
    *record = FileRecord{};
    *error = 0;
    SystemPath systemPath;
    if (!toSystemPath(path, systemPath)) {
        *error = ERROR_NOT_ENOUGH_MEMORY;
        return errFileOpen;
    }
    // Attributes only, never the content: the open reads nothing that would
    // move the last-access time. Backup semantics open directories too.
    UniqueHandle file(CreateFileW(systemPath.text, FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file || !GetFileInformationByHandle(file.get(), &info)) {
        *error = GetLastError();
        return errFileOpen;
    }
    record->attributes = info.dwFileAttributes;
    if (startsWithDot(path)) {
        const DWORD byPath = GetFileAttributesW(systemPath.text);
        if (byPath != INVALID_FILE_ATTRIBUTES) record->attributes |= byPath & FILE_ATTRIBUTE_HIDDEN;
    }
    record->size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    record->creation = info.ftCreationTime;
    record->lastAccess = info.ftLastAccessTime;
    record->lastWrite = info.ftLastWriteTime;
    return errNone;
}

UniqueHandle openForAccessTime(const wchar_t* systemPath)
{
    return UniqueHandle(CreateFileW(systemPath, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}
