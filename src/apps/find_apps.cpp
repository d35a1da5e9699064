#include "find_apps.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/ascii.h"
#include "core/bounded_copy.h"
#include "core/debug_output.h"
#include "core/diagnostics.h"
#include "core/registry.h"
#include "core/string_list.h"
#include "core/unique.h"

namespace {
constexpr int kTempFileAttempts = 1000;
// "A" and seven digits between the directory and the extension.
constexpr size_t kTempNameInfix = 8;

// The shell's look-up of the program that opens file, into retExe (512
// bytes, at least MAX_PATH); true when it reports success.
bool shellFindExecutable(const char* file, char* retExe)
{
    INT_PTR answer = reinterpret_cast<INT_PTR>(FindExecutableA(file, nullptr, retExe));
    return answer > 32;
}

// Hands retExe (a 512-byte heap block) to the list on success; otherwise its
// owner releases it.
void fillResult(StringList* list, UniqueMalloc<char>& retExe, ResultCode rc)
{
    if (rc != errNone) return;
    list->entries[0] = retExe.release();
    list->count = 1;
}

// The result list (handed out through `result` at once) and an empty retExe;
// an allocation failure is reported, retExe's with `mallocMessage`.
ResultCode startLookup(StringList** result, UniqueMalloc<char>& retExe, const char* mallocMessage)
{
    StringList* list = newStringList(1);
    *result = list;
    if (!list) return errNoMemory;
    retExe.reset(static_cast<char*>(std::malloc(kPathBufferSize)));
    if (!retExe) {
        debugPrintf("%s", mallocMessage);
        return errNoMemory;
    }
    retExe.get()[0] = '\0';
    return errNone;
}
}

bool fileExists(const char* path)
{
    char copy[kPathBufferSize];
    boundedCopy(copy, sizeof copy, path);
    // OpenFile(OF_EXIST) refuses any path longer than its 128-byte OFSTRUCT,
    // so a program installed deep in the tree would count as missing; the
    // attributes answer the same question (an existing file, not a folder)
    // for every path that fits the buffer.
    DWORD attributes = GetFileAttributesA(copy);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool makeTempFile(const char* directory, const char* extension, char* nameBuffer)
{
    // A name that cannot fit the 512-byte buffer is never formed: no file
    // could be made under it, so the directory counts as unusable.
    if (std::strlen(directory) + kTempNameInfix + std::strlen(extension) >= kPathBufferSize) return false;

    std::srand(GetTickCount());
    for (int attempt = 0; attempt < kTempFileAttempts; ++attempt) {
        int32_t a = std::rand() % 10000000;
        int32_t b = std::rand() % 10000000;
        uint32_t product = static_cast<uint32_t>(a) * static_cast<uint32_t>(b);
        long number = static_cast<long>(product & 9999999u);
        wsprintfA(nameBuffer, "%sA%7.7ld%s", directory, number, extension);
        // CREATE_NEW makes the existence test and the creation one step, so a
        // file that another process made under this name is never truncated.
        UniqueHandle file(CreateFileA(nameBuffer, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) return true;
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

ResultCode findAppInRegistry(const char* extension, char* program)
{
    char fileClass[kPathBufferSize];
    if (readDefaultValue(HKEY_CLASSES_ROOT, extension, fileClass, UnreadableDefault::fails) != ERROR_SUCCESS)
        return errNoAssociation;

    char commandKey[kPathBufferSize];
    int keyLength = std::snprintf(commandKey, sizeof commandKey, "%s\\shell\\open\\command", fileClass);
    // No registry key name is this long, so no command can be read under it.
    if (keyLength < 0 || static_cast<size_t>(keyLength) >= sizeof commandKey) return errNoAssociation;
    char command[kPathBufferSize];
    if (readDefaultValue(HKEY_CLASSES_ROOT, commandKey, command, UnreadableDefault::fails) != ERROR_SUCCESS)
        return errNoAssociation;

    std::string_view text(command);
    size_t colon = text.find(':');
    size_t exe = findProgramSuffix(text);
    if (colon == std::string_view::npos || exe == std::string_view::npos || colon > exe || colon == 0)
        return errNoAssociation;

    // From the drive letter to the end of ".exe": the bare path, without the
    // quotes and switches around it.
    size_t start = colon - 1;
    size_t length = exe + kProgramSuffix.size() - start;
    std::memcpy(program, command + start, length);
    program[length] = '\0';
    if (fileExists(program)) return errNone;
    program[0] = '\0';
    return errAssociatedAppMissing;
}

ResultCode iNativeFindAppsByName(const char* fileName, int32_t, int32_t, StringList** result)
{
    UniqueMalloc<char> retExe;
    if (ResultCode rc = startLookup(result, retExe, diagFindAppsByNameMalloc)) return rc;
    ResultCode rc = errNoApplication;
    if (shellFindExecutable(fileName, retExe.get()) && fileExists(retExe.get())) rc = errNone;
    fillResult(*result, retExe, rc);
    return rc;
}

ResultCode iNativeFindAppsByExtension(const char* extension, const char* directory, int32_t, int32_t,
                                      StringList** result)
{
    UniqueMalloc<char> retExe;
    if (ResultCode rc = startLookup(result, retExe, diagFindAppsByExtensionMalloc)) return rc;
    char tempName[kPathBufferSize];
    if (!makeTempFile(directory, extension, tempName)) {
        debugPrintf(diagFindAppsTempFile, directory);
        return errTempFile;
    }
    ResultCode rc = shellFindExecutable(tempName, retExe.get()) ? errNone : errNoApplication;
    DeleteFileA(tempName);
    if (!fileExists(retExe.get())) rc = findAppInRegistry(extension, retExe.get());
    fillResult(*result, retExe, rc);
    return rc;
}
