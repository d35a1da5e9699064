#include "url_launch.h"

#include <ddeml.h>
#include <shellapi.h>

#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <string_view>

#include "apps/find_apps.h"
#include "apps/process_start.h"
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
constexpr const char* kTopic = "WWW_OpenURL";
constexpr DWORD kRequestTimeoutMillis = 60000;
// wsprintfA's output limit, which bounds the DDE item text.
constexpr size_t kItemBufferSize = 1024;
// The registry strategy uses this much of the URL.
constexpr size_t kCommandUrlLength = kPathBufferSize - 1;
// Command value, a space, the quoted URL of the registry strategy.
constexpr size_t kCommandBufferSize = (kPathBufferSize - 1) + 2 + kCommandUrlLength + 1 + 1;
// 2047 units take at most three bytes each in UTF-8, and each byte at most
// three characters encoded.
constexpr size_t kUtf8Size = 3 * (kUrlBufferSize - 1) + 1;
constexpr size_t kEncodedSize = 3 * (kUtf8Size - 1) + 1;

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool isContinuationHex(char c) { return c == '8' || c == '9' || c == 'A' || c == 'B' || c == 'a' || c == 'b'; }

// The bytes a URI never holds raw: controls, space, DEL and beyond ASCII,
// and the ASCII characters no URI syntax allows. A raw '"' would close the
// quotes a strategy puts around the URL, a '\' before that closing quote
// would turn it into text, '%' of a broken escape would let the shell or
// cmd.exe expand an environment variable.
bool encodedByte(unsigned char c)
{
    return c <= 0x20 || c >= 0x7F ||
           std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) != std::string_view::npos;
}

// The longest prefix of an encoded URL of at most limit bytes that keeps
// each escape and each character beyond ASCII whole: no %XX is split, and
// no character loses some of its bytes.
size_t wholeEncodedPrefix(std::string_view url, size_t limit)
{
    if (url.size() <= limit) return url.size();
    size_t n = limit;
    if (n >= 1 && url[n - 1] == '%')
        n -= 1;
    else if (n >= 2 && url[n - 2] == '%')
        n -= 2;
    // Back to the first byte of the character the cut falls in.
    while (n >= 3 && n + 1 < url.size() && url[n] == '%' && isContinuationHex(url[n + 1])) n -= 3;
    return n;
}

// The URL as iNativeLaunchURL describes it (url_launch.h): within
// kUrlBufferSize bytes.
ResultCode encodeUrl(const wchar_t* url, char (&out)[kUrlBufferSize])
{
    char utf8[kUtf8Size];
    if (wideToUtf8(url, utf8, sizeof utf8) != errNone) return errBadArgument;
    static const char kHex[] = "0123456789ABCDEF";
    char encoded[kEncodedSize];
    size_t n = 0;
    for (size_t i = 0; utf8[i] != '\0'; ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // An escape already there stays as it is.
        bool escape = c == '%' && isHex(utf8[i + 1]) && isHex(utf8[i + 2]);
        if (!escape && (c == '%' || encodedByte(c))) {
            encoded[n++] = '%';
            encoded[n++] = kHex[c >> 4];
            encoded[n++] = kHex[c & 0xF];
        } else {
            encoded[n++] = static_cast<char>(c);
        }
    }
    std::string_view whole(encoded, n);
    size_t length = wholeEncodedPrefix(whole, sizeof out - 1);
    whole.copy(out, length);
    out[length] = '\0';
    return errNone;
}

// The version of Wine this runs on, or nullptr on Windows.
const char* wineVersion()
{
    typedef const char*(__cdecl * VersionFunction)();
    // Narrow: GetProcAddress takes export names as ASCII only, and the
    // module's name is ASCII too.
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    auto version = reinterpret_cast<VersionFunction>(
        reinterpret_cast<void*>(ntdll ? GetProcAddress(ntdll, "wine_get_version") : nullptr));
    return version ? version() : nullptr;
}

// Whether the scheme's handler receives the URL itself from the shell.
// Wine's shell puts into the class command's %1 the file that SearchPathW
// finds for the URL with ".exe" (with "http:update.exe" in the current
// directory, the path of that program in place of "http:update"), and
// drops the URL from an expanded command longer than its buffer of 1,024
// units, reporting success both times (tools/repro/shell_class_url.cpp).
// Such a URL is not handed to the shell.
// Process creation tries the name as it stands as well as with ".exe", so
// both are looked for.
bool shellPassesUrl(const wchar_t* url, std::wstring_view scheme)
{
    wchar_t found[MAX_PATH];
    for (const wchar_t* extension : {L".exe", static_cast<const wchar_t*>(nullptr)})
        if (SearchPathW(nullptr, url, extension, MAX_PATH, found, nullptr) != 0) return false;
    if (!wineVersion()) return true;
    constexpr size_t kWineCommandRoom = 1024 - 1;
    wchar_t key[kPathBufferSize];
    wchar_t command[kPathBufferSize];
    // A command that cannot be read may be as long as any.
    size_t commandLength =
        joinKeyPath(key, {scheme, L"\\shell\\open\\command"}) &&
                readDefaultValue(HKEY_CLASSES_ROOT, key, command, UnreadableDefault::fails) == ERROR_SUCCESS
            ? std::wcslen(command)
            : kPathBufferSize - 1;
    return commandLength + std::wcslen(url) < kWineCommandRoom;
}

// ASCII text (the encoded URL) as UTF-16, at most units - 1 units.
void widenAscii(const char* text, wchar_t* wide, size_t units)
{
    size_t n = 0;
    for (; n + 1 < units && text[n] != '\0'; ++n) wide[n] = static_cast<unsigned char>(text[n]);
    wide[n] = L'\0';
}

// Runs a command line as WinExec does (which has no W form): shown normally,
// with the standard handles every program the library starts gets, and
// given up to 30 seconds to be ready for input.
bool runCommand(wchar_t* commandLine)
{
    PROCESS_INFORMATION started = {};
    if (!startProcess({commandLine, SW_SHOWNORMAL}, &started)) return false;
    UniqueHandle process(started.hProcess), thread(started.hThread);
    WaitForInputIdle(process.get(), 30000);
    return true;
}

// The scheme that opens a URL: a letter, then letters, digits, '+', '-' or
// '.', two characters at least, before the first ':'. Empty for anything
// else: a path ("C:\x.exe" has one letter), a UNC path, an empty string.
std::string_view urlScheme(std::string_view url)
{
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon < 2 || !letter(url[0])) return {};
    for (char c : url.substr(1, colon - 1))
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return {};
    return url.substr(0, colon);
}

int showCommand(int32_t showMode)
{
    switch (showMode) {
    case 2: return SW_SHOWNOACTIVATE;
    case 3: return SW_SHOWMINIMIZED;
    case 4: return SW_SHOWMAXIMIZED;
    default: return SW_SHOWNORMAL;
    }
}

// The request item: the quoted URL and the six other fields of WWW_OpenURL,
// cut at kItemBufferSize bytes as wsprintfA cuts its output. The encoded
// URL holds no '"' that could end its field. The item stays narrow: the
// browsers' DDE servers take CF_TEXT in CP_WINANSI, and the URL is ASCII.
void formatItem(const char* url, char (&item)[kItemBufferSize])
{
    size_t n = boundedCopy(item, sizeof item, "\"");
    n += boundedCopy(item + n, sizeof item - n, url);
    boundedCopy(item + n, sizeof item - n, "\",,-1,,,,");
}
}

ResultCode requestURLFromService(DWORD instance, const char* url, const char* service)
{
    // Ended after the string handles are freed: declared before them.
    UniqueConversation conversation;
    UniqueDdeString serviceName(ddeString(instance, service));
    if (!serviceName) {
        debugPrintf(diagDdeServiceString, service);
        return errDdeString;
    }
    UniqueDdeString topic(ddeString(instance, kTopic));
    if (!topic) {
        debugPrintf(diagDdeTopicString);
        return errDdeString;
    }
    conversation.reset(DdeConnect(instance, serviceName.get(), topic.get(), nullptr));
    if (!conversation) {
        debugPrintf(diagDdeConnect, service);
        return errDdeConnect;
    }
    char itemText[kItemBufferSize];
    formatItem(url, itemText);
    UniqueDdeString item(ddeString(instance, itemText));
    if (!item) {
        // Named by its service, as the sister messages are.
        debugPrintf(diagDdeItemString, service);
        return errDdeString;
    }
    // A request that was sent counts as success, whatever the browser answers;
    // the answer is released unread.
    UniqueDdeData answer(DdeClientTransaction(nullptr, 0, conversation.get(), item.get(), CF_TEXT, XTYP_REQUEST,
                                              kRequestTimeoutMillis, nullptr));
    return errNone;
}

ResultCode launchURLOverDDE(const char* url, const wchar_t* tempDir, int32_t)
{
    const char* services[2] = {"IEXPLORE", "NETSCAPE"};
    UniqueWideStringList browsers;
    if (iNativeFindAppsByExtension(L".htm", tempDir, 1, 0, browsers.put()) == errNone && browsers &&
        browsers.get()->count == 1) {
        wchar_t path[kPathBufferSize];
        boundedCopy(path, kPathBufferSize, browsers.get()->entries[0]);
        toUpperAscii(path);
        if (std::wcsstr(path, L"NETSCAPE")) std::swap(services[0], services[1]);
    }

    ResultCode rc;
    {
        // Left before the outcome is reported.
        UniqueDdeInstance instance;
        // A narrow instance: its string handles are CP_WINANSI, as the
        // browsers' servers read the service, topic and CF_TEXT item, all
        // ASCII here (the URL is encoded).
        UINT init = DdeInitializeA(instance.put(), nullptr, APPCMD_CLIENTONLY | CBF_SKIP_ALLNOTIFICATIONS, 0);
        if (init != DMLERR_NO_ERROR) {
            debugPrintf(diagDdeInit, static_cast<long>(init));
            rc = errDdeInit;
        } else {
            rc = requestURLFromService(instance.get(), url, services[0]);
            if (rc != errNone) rc = requestURLFromService(instance.get(), url, services[1]);
        }
    }
    debugPrintf(diagUrlDdeResult, static_cast<unsigned long>(rc));
    return rc;
}

ResultCode launchURLThroughShell(const char* url, const wchar_t*, int32_t showMode)
{
    // The scheme's own class opens the URL: handed over as a bare name, the
    // URL would be run as a program if a file of that name exists ("ab:m.exe"
    // is a file on Wine and a stream on NTFS).
    wchar_t wideUrl[kUrlBufferSize];
    widenAscii(url, wideUrl, kUrlBufferSize);
    wchar_t wideScheme[kUrlBufferSize];
    widenAscii(url, wideScheme, urlScheme(url).size() + 1);
    std::wstring_view scheme(wideScheme);
    // A URL the shell would not pass on counts as refused for lack of
    // resources (0), as does a scheme whose class is no URL protocol: any
    // other class (exefile, whose command is "%1" %*) would run a program
    // named like the URL.
    INT_PTR res = 0;
    if (!scheme.empty() && hasNamedValue(HKEY_CLASSES_ROOT, wideScheme, L"URL Protocol") &&
        shellPassesUrl(wideUrl, scheme)) {
        SHELLEXECUTEINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_CLASSNAME | SEE_MASK_FLAG_NO_UI;
        info.lpClass = wideScheme;
        info.lpFile = wideUrl;
        info.nShow = showCommand(showMode);
        BOOL opened = ShellExecuteExW(&info);
        res = reinterpret_cast<INT_PTR>(info.hInstApp);
        if (!opened && res > 32) res = 0;
    }
    debugPrintf(diagUrlShellResult, static_cast<long>(res));
    return res > 32 ? errNone : errShellOpenUrl;
}

ResultCode launchURLWithRegisteredCommand(const char* url, const wchar_t*, int32_t)
{
    wchar_t shortUrl[kCommandUrlLength + 1];
    widenAscii(url, shortUrl, wholeEncodedPrefix(url, kCommandUrlLength) + 1);

    bool launched = false;
    wchar_t command[kCommandBufferSize];
    wchar_t commandKey[kPathBufferSize];
    // An empty class or command (its value could not be read) runs nothing:
    // the URL alone must never be run as a program.
    if (readDefaultValue(HKEY_CLASSES_ROOT, L".htm", command, UnreadableDefault::isEmpty) == ERROR_SUCCESS &&
        command[0] != L'\0' && joinKeyPath(commandKey, {command, L"\\shell\\open\\command"})) {
        if (readDefaultValue(HKEY_CLASSES_ROOT, commandKey, command, UnreadableDefault::isEmpty) == ERROR_SUCCESS &&
            command[0] != L'\0') {
            std::wstring_view text(command);
            size_t cut = text.find(L"\"%1\"");
            if (cut == std::wstring_view::npos) cut = text.find(L"%1");
            size_t length = cut == std::wstring_view::npos ? text.size() : cut;
            // The URL goes in as one quoted argument: encoded, it holds no
            // quote or backslash that could end the quotes early.
            length += boundedCopy(command + length, kCommandBufferSize - length, L" \"");
            length += boundedCopy(command + length, kCommandBufferSize - length, shortUrl);
            boundedCopy(command + length, kCommandBufferSize - length, L"\"");
            launched = runCommand(command);
        }
    }
    debugPrintf(diagUrlCommandResult, launched ? 1L : 0L);
    return launched ? errNone : errUrlCommand;
}

ResultCode iNativeLaunchURL(const wchar_t* url, const wchar_t* tempDir, int32_t showMode)
{
    if (!delayedDllsLoaded(kShell32 | kUser32)) return errOperationFailed;
    char encoded[kUrlBufferSize];
    if (ResultCode rc = encodeUrl(url, encoded)) return rc;
    // Anything but a URL is refused: the shell and the ".htm" command would
    // run a path, or a name found on the search path, as a program.
    std::string_view scheme = urlScheme(encoded);
    if (scheme.empty()) return errBadArgument;
    if (launchURLOverDDE(encoded, tempDir, showMode) == errNone) return errNone;
    // The shell runs the program a file: URL names; a browser only shows it.
    bool file = scheme.size() == 4 && hasSuffixIgnoreCase(scheme, "file");
    if (!file && launchURLThroughShell(encoded, tempDir, showMode) == errNone) return errNone;
    return launchURLWithRegisteredCommand(encoded, tempDir, showMode);
}
