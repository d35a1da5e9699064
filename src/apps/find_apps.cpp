#include "find_apps.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "core/ascii.h"
#include "core/bounded_copy.h"
#include "core/codepage.h"
#include "core/debug_output.h"
#include "core/delay_load.h"
#include "core/diagnostics.h"
#include "core/registry.h"
#include "core/string_list.h"
#include "core/unique.h"

namespace {
constexpr int kTempFileAttempts = 1000;
// "A" and seven digits between the directory and the extension.
constexpr size_t kTempNameInfix = 8;

// The shell's look-up of the program that opens file, into retExe (512
// units, at least MAX_PATH); true when it reports success.
bool shellFindExecutable(const wchar_t* file, wchar_t* retExe)
{
    INT_PTR answer = reinterpret_cast<INT_PTR>(FindExecutableW(file, nullptr, retExe));
    return answer > 32;
}

// Hands retExe (a 512-unit heap block) to the list on success; otherwise its
// owner releases it.
void fillResult(WideStringList* list, UniqueMalloc<wchar_t>& retExe, ResultCode rc)
{
    if (rc != errNone) return;
    list->entries[0] = retExe.release();
    list->count = 1;
}

// The result list (handed out through `result` at once) and an empty retExe;
// an allocation failure is reported, retExe's with `mallocMessage`.
ResultCode startLookup(WideStringList** result, UniqueMalloc<wchar_t>& retExe, const char* mallocMessage)
{
    WideStringList* list = newWideStringList(1);
    *result = list;
    if (!list) return errNoMemory;
    retExe.reset(static_cast<wchar_t*>(std::malloc(kPathBufferSize * sizeof(wchar_t))));
    if (!retExe) {
        debugPrintf("%s", mallocMessage);
        return errNoMemory;
    }
    retExe.get()[0] = L'\0';
    return errNone;
}

// The diagnostic channel stays narrow (the debugger's and the viewers'
// messages are bytes of the code page): the directory goes in it with the
// code page's default character wherever that has none.
void logTempFileFailure(const wchar_t* directory)
{
    char text[2 * kPathBufferSize];
    wideToAnsi(directory, text, sizeof text);
    debugPrintf(diagFindAppsTempFile, text);
}
}

bool fileExists(const wchar_t* path)
{
    wchar_t copy[kPathBufferSize];
    boundedCopy(copy, kPathBufferSize, path);
    // OpenFile(OF_EXIST) refuses any path longer than its 128-byte OFSTRUCT,
    // so a program installed deep in the tree would count as missing; the
    // attributes answer the same question (an existing file, not a folder)
    // for every path that fits the buffer.
    DWORD attributes = GetFileAttributesW(copy);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool makeTempFile(const wchar_t* directory, const wchar_t* extension, wchar_t* nameBuffer)
{
    // A name that cannot fit the 512-unit buffer is never formed: no file
    // could be made under it, so the directory counts as unusable.
    if (std::wcslen(directory) + kTempNameInfix + std::wcslen(extension) >= kPathBufferSize) return false;

    std::srand(GetTickCount());
    for (int attempt = 0; attempt < kTempFileAttempts; ++attempt) {
        int32_t a = std::rand() % 10000000;
        int32_t b = std::rand() % 10000000;
        uint32_t product = static_cast<uint32_t>(a) * static_cast<uint32_t>(b);
        long number = static_cast<long>(product & 9999999u);
        // wsprintfW's %s takes UTF-16 text.
        wsprintfW(nameBuffer, L"%sA%7.7ld%s", directory, number, extension);
        // CREATE_NEW makes the existence test and the creation one step, so a
        // file that another process made under this name is never truncated.
        UniqueHandle file(CreateFileW(nameBuffer, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) return true;
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

ResultCode findAppInRegistry(const wchar_t* extension, wchar_t* program)
{
    wchar_t fileClass[kPathBufferSize];
    if (readDefaultValue(HKEY_CLASSES_ROOT, extension, fileClass, UnreadableDefault::fails) != ERROR_SUCCESS)
        return errNoAssociation;

    wchar_t commandKey[kPathBufferSize];
    if (!joinKeyPath(commandKey, {fileClass, L"\\shell\\open\\command"})) return errNoAssociation;
    wchar_t command[kPathBufferSize];
    if (readDefaultValue(HKEY_CLASSES_ROOT, commandKey, command, UnreadableDefault::fails) != ERROR_SUCCESS)
        return errNoAssociation;

    std::wstring_view text(command);
    size_t colon = text.find(L':');
    size_t exe = findProgramSuffix(text);
    if (colon == std::wstring_view::npos || exe == std::wstring_view::npos || colon > exe || colon == 0)
        return errNoAssociation;

    // From the drive letter to the end of ".exe": the bare path, without the
    // quotes and switches around it.
    size_t start = colon - 1;
    size_t length = exe + kProgramSuffix.size() - start;
    std::memcpy(program, command + start, length * sizeof(wchar_t));
    program[length] = L'\0';
    if (fileExists(program)) return errNone;
    program[0] = L'\0';
    return errAssociatedAppMissing;
}

void programShortPath(const wchar_t* program, wchar_t* shortPath)
{
    DWORD n = GetShortPathNameW(program, shortPath, kPathBufferSize);
    // A length of the buffer's size or more is the size it would need.
    if (n == 0 || n >= kPathBufferSize) shortPath[0] = L'\0';
}

ResultCode iNativeFindAppsByName(const wchar_t* fileName, int32_t, int32_t, WideStringList** result)
{
    if (!delayedDllsLoaded(kShell32 | kUser32)) return errOperationFailed;
    UniqueMalloc<wchar_t> retExe;
    if (ResultCode rc = startLookup(result, retExe, diagFindAppsByNameMalloc)) return rc;
    ResultCode rc = errNoApplication;
    if (shellFindExecutable(fileName, retExe.get()) && fileExists(retExe.get())) rc = errNone;
    fillResult(*result, retExe, rc);
    return rc;
}

ResultCode iNativeFindAppsByExtension(const wchar_t* extension, const wchar_t* directory, int32_t, int32_t,
                                      WideStringList** result)
{
    // The extension ends the temporary file's name: a separator, a drive's
    // colon or a wildcard in it would name a file elsewhere, or several.
    if (std::wstring_view(extension).find_first_of(L"\\/:*?<>\"") != std::wstring_view::npos) return errBadArgument;
    if (!delayedDllsLoaded(kShell32 | kUser32)) return errOperationFailed;
    UniqueMalloc<wchar_t> retExe;
    if (ResultCode rc = startLookup(result, retExe, diagFindAppsByExtensionMalloc)) return rc;
    wchar_t tempName[kPathBufferSize];
    if (!makeTempFile(directory, extension, tempName)) {
        logTempFileFailure(directory);
        return errTempFile;
    }
    ResultCode rc = shellFindExecutable(tempName, retExe.get()) ? errNone : errNoApplication;
    DeleteFileW(tempName);
    if (!fileExists(retExe.get())) rc = findAppInRegistry(extension, retExe.get());
    fillResult(*result, retExe, rc);
    return rc;
}
