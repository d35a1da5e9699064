#include "app_start.h"

#include <cstdlib>
#include <cwchar>
#include <string_view>

#include "core/unique.h"
#include "files/long_path.h"

namespace {

// The attributes of a path as the system reaches it, INVALID_FILE_ATTRIBUTES
// when it names nothing (or cannot be given whole).
DWORD attributesOf(const wchar_t* path)
{
    SystemPath system;
    if (!toSystemPath(path, system)) return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(system.text);
}

bool isDirectory(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool validEntry(std::wstring_view entry)
{
    // A name of its own before the first "=" after its first character.
    size_t equals = entry.size() > 1 ? entry.find(L'=', 1) : std::wstring_view::npos;
    return equals != std::wstring_view::npos && equals > 0;
}

// One of the program's standard streams opened as its mode asks,
// inheritable (only the start's handle list hands it on). Shared for
// reading and writing, as a console is, so that the caller can watch the
// file while the program writes.
ResultCode openRedirect(int32_t mode, const wchar_t* path, UniqueHandle* opened)
{
    if (mode == kRedirectDefault) return errNone;
    if (mode != kRedirectWrite && mode != kRedirectAppend) return errBadArgument;
    if (!path || !*path) return errBadArgument;
    SystemPath system;
    if (!toSystemPath(path, system)) return errBadArgument;
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    // Appending: a handle that may only append, so every write lands at the
    // file's end, also when another writer has moved it.
    const DWORD access = mode == kRedirectAppend ? FILE_APPEND_DATA | SYNCHRONIZE : GENERIC_WRITE;
    const DWORD disposition = mode == kRedirectAppend ? OPEN_ALWAYS : CREATE_ALWAYS;
    opened->reset(CreateFileW(system.text, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    return *opened ? errNone : errFileOpen;
}

}  // namespace

ResultCode environmentBlock(const WideStringList* entries, UniqueMalloc<wchar_t>* block)
{
    block->reset();
    size_t units = 1;
    for (uint32_t i = 0; i < entries->count; ++i) {
        std::wstring_view entry(entries->entries[i]);
        if (!validEntry(entry)) return errBadArgument;
        units += entry.size() + 1;
    }
    // No entries at all is still a block: two terminators.
    if (units == 1) units = 2;
    UniqueMalloc<wchar_t> made(static_cast<wchar_t*>(std::calloc(units, sizeof(wchar_t))));
    if (!made) return errNoMemory;
    wchar_t* at = made.get();
    for (uint32_t i = 0; i < entries->count; ++i) {
        size_t length = std::wcslen(entries->entries[i]);
        std::wmemcpy(at, entries->entries[i], length + 1);
        at += length + 1;
    }
    *block = std::move(made);
    return errNone;
}

ResultCode iNativeStartApp(const AppStart& start, NativeAppData* record)
{
    // A directory is no program: said before anything is started (the
    // system would answer only "access denied").
    if (isDirectory(attributesOf(start.program))) return errNotExecutable;

    ProcessStart options;
    wchar_t directory[kPathBufferSize];
    if (start.directory) {
        DWORD attributes = attributesOf(start.directory);
        if (attributes == INVALID_FILE_ATTRIBUTES) return errFileAttributes;
        if (!isDirectory(attributes)) return errBadArgument;
        // The system wants a full path.
        DWORD n = GetFullPathNameW(start.directory, kPathBufferSize, directory, nullptr);
        if (n == 0 || n >= kPathBufferSize) return errBadArgument;
        options.directory = directory;
    }
    UniqueMalloc<wchar_t> environment;
    if (start.environment) {
        if (ResultCode rc = environmentBlock(start.environment, &environment)) return rc;
        options.environment = environment.get();
    }
    const int32_t outputMode = start.modes & 0xF, errorMode = (start.modes >> 4) & 0xF;
    if ((start.modes & ~0xFF) != 0) return errBadArgument;
    UniqueHandle output, error;
    if (ResultCode rc = openRedirect(outputMode, start.output, &output)) return rc;
    if (errorMode == kRedirectToOutput) {
        options.output = options.error = output.get();
    } else {
        if (ResultCode rc = openRedirect(errorMode, start.error, &error)) return rc;
        options.output = output.get();
        options.error = error.get();
    }
    return iNativeLaunchApp(start.program, start.commandTemplate, record, start.args, options);
}
