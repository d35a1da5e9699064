// Programs, verbs, icons and display names of names beyond ASCII, under the code page CTest
// runs the suite with (1252 and 932). Fixtures are made with the W
// functions, each beside a decoy that a best fit or a '?' would find
// instead: "Ā" best-fits to "A", "ＡＢＣ" to "ABC". JNI carries every name
// exactly; the RNI builds get the code page's text, with '?' where it has
// no character, as their VM converts it, and a program path the code page
// cannot carry by its short form. The suite runs alone: the verb
// search walks all of HKEY_CLASSES_ROOT, which other tests change.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/result_codes.h"
#include "core/unique.h"
#include "natives.h"
#include "support/app_fixtures.h"
#include "support/builds.h"
#include "support/names.h"
#include "support/text.h"

using host::Ref;

namespace {

// The text an RNI caller gets for a name: the code page's, its default
// character where it has none.
std::wstring asTheCodePageGivesIt(const std::wstring& text)
{
    int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, &bytes[0], n, nullptr, nullptr);
    n = MultiByteToWideChar(CP_ACP, 0, bytes.c_str(), -1, nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.c_str(), -1, &out[0], n);
    out.pop_back();
    return out;
}

// Keys of HKEY_CLASSES_ROOT named and valued in UTF-16, deleted with their
// subkeys at the end.
struct WideClassesKeys {
    ~WideClassesKeys()
    {
        for (const std::wstring& root : roots) RegDeleteTreeW(HKEY_CLASSES_ROOT, root.c_str());
    }
    void set(const std::wstring& path, const std::wstring& value)
    {
        std::wstring root = path.substr(0, path.find(L'\\'));
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
        UniqueKey key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                                 key.put(), nullptr));
        RegSetValueExW(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    std::vector<std::wstring> roots;
};

class AppsTextTest : public BuildTest {
protected:
    std::wstring dirW() { return wide(dir.path()); }

    // The program path the build hands back: exact under JNI; for RNI the
    // code page's text when it carries the path, else the short path.
    std::wstring given(const std::wstring& exact)
    {
        if (jni() || ansiOf(exact)) return exact;
        wchar_t shortPath[MAX_PATH];
        DWORD n = GetShortPathNameW(exact.c_str(), shortPath, MAX_PATH);
        return n > 0 && n < MAX_PATH ? asTheCodePageGivesIt(shortPath) : asTheCodePageGivesIt(exact);
    }
    // Whether this build can name the text at all.
    bool nameable(const std::wstring& text) { return jni() || ansiOf(text); }

    ScratchDir dir;
};

// A program under a directory named in Japanese, "Ā" in its folder's name
// beside a decoy program under "A", with a Japanese document: both look-ups
// name the program exactly, and its verbs, with a class and a verb named in
// Japanese, are found by its path.
TEST_P(AppsTextTest, AProgramUnderAJapaneseDirectoryIsFoundWithItsVerbs)
{
    const std::wstring japanese = dirW() + L"\\\u30d7\u30ed\u30b0\u30e9\u30e0";
    const std::wstring program = japanese + L"\\\u0100pp\\\u8868\u793a.exe";
    const std::wstring decoy = japanese + L"\\App\\\u8868\u793a.exe";
    for (const std::wstring& folder : {japanese, japanese + L"\\\u0100pp", japanese + L"\\App"})
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(CopyFileW(wide(recorderPath()).c_str(), program.c_str(), TRUE));
    ASSERT_TRUE(CopyFileW(wide(recorderPath()).c_str(), decoy.c_str(), TRUE));

    const std::wstring ext = wide("." + uniqueName("trvk"));
    const std::wstring decoyExt = wide("." + uniqueName("trvk"));
    const std::wstring fileClass = wide(uniqueName("trovask.")) + L"\u6587\u66f8";
    const std::wstring decoyClass = wide(uniqueName("trovask."));
    const std::wstring command = L"\"" + program + L"\" \"%1\"";
    const std::wstring view = L"\u958b\u304f";  // "open" in Japanese
    WideClassesKeys keys;
    keys.set(ext, fileClass);
    keys.set(fileClass + L"\\shell\\open\\command", command);
    keys.set(fileClass + L"\\shell\\" + view + L"\\command", command + L" /view");
    keys.set(decoyExt, decoyClass);
    keys.set(decoyClass + L"\\shell\\open\\command", L"\"" + decoy + L"\" \"%1\"");
    const std::wstring document = japanese + L"\\\u6587\u66f8" + ext;
    ASSERT_NE(INVALID_HANDLE_VALUE,
              UniqueHandle(CreateFileW(document.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr)).get());

    host::IntArray count = vm().intArray(1);
    host::StringArray apps = vm().stringArray(1);
    ASSERT_CODE(0, host::natives::nativeFindAppsByExtension(vm(), javaText(vm(), ext), javaText(vm(), dirW() + L"\\"),
                                                            1, 0, count, apps));
    EXPECT_EQ(1, vm().intAt(count, 0));
    EXPECT_EQ(given(program), textAt(vm(), apps, 0));

    if (nameable(document)) {
        count = vm().intArray(1), apps = vm().stringArray(1);
        ASSERT_CODE(0, host::natives::nativeFindAppsByName(vm(), javaText(vm(), document), 1, 0, count, apps));
        EXPECT_EQ(1, vm().intAt(count, 0));
        EXPECT_EQ(given(program), textAt(vm(), apps, 0));
    }

    count = vm().intArray(1);
    host::StringArray verbs = vm().stringArray(4 * 8);
    int32_t rc = host::natives::nativeFindVerbs(vm(), javaText(vm(), program), vm().string(""), 8, count, verbs);
    if (!nameable(program)) {
        // The path as this VM gives it names no file.
        EXPECT_CODE(errShortPath, rc);
        EXPECT_EQ(0, vm().intAt(count, 0));
        return;
    }
    ASSERT_CODE(0, rc);
    ASSERT_EQ(2, vm().intAt(count, 0)) << "the decoy's verb, or one lost";
    std::vector<std::vector<std::wstring>> found;
    for (int i = 0; i < 2; ++i) {
        std::vector<std::wstring> entry;
        for (int f = 0; f < 4; ++f) entry.push_back(textAt(vm(), verbs, 4 * i + f).value_or(L"(none)"));
        found.push_back(entry);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::vector<std::wstring>> expected = {{ext, fileClass, L"open", command},
                                                       {ext, fileClass, view, command + L" /view"}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, found);
}

// A file's icon and display name by a name outside the code page: its own,
// never those of the decoy folder a best fit names, nor a failure for a '?'.
TEST_P(AppsTextTest, FileIconsAndDisplayNamesOfNamesOutsideTheCodePage)
{
    // The shell's own display name of an exact path.
    auto shellName = [](const std::wstring& path) {
        SHFILEINFOW info = {};
        SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME);
        return std::wstring(info.szDisplayName);
    };
    auto pixels = [&](const std::wstring& path, int32_t* rc) {
        host::IntArray out = vm().intArray(32 * 32);
        *rc = host::natives::nativeGetFileIcon(vm(), javaText(vm(), path), 1, 32, 32, 0, 0, out);
        const int32_t* p = vm().ints(out);
        return std::vector<int32_t>(p, p + 32 * 32);
    };
    auto create = [&](const std::wstring& name) {
        ASSERT_NE(INVALID_HANDLE_VALUE, UniqueHandle(CreateFileW((dirW() + L"\\" + name).c_str(), GENERIC_WRITE, 0,
                                                                 nullptr, CREATE_NEW, 0, nullptr))
                                            .get());
    };
    create(L"plain.txt");
    int32_t rc;
    const std::vector<int32_t> text = pixels(dirW() + L"\\plain.txt", &rc);
    ASSERT_CODE(0, rc);
    ASSERT_TRUE(CreateDirectoryW((dirW() + L"\\folder").c_str(), nullptr));
    const std::vector<int32_t> folder = pixels(dirW() + L"\\folder", &rc);
    ASSERT_CODE(0, rc);
    ASSERT_NE(text, folder) << "the decoys must look different";

    // Each file beside a folder named as a best fit or a '?' would name it.
    const struct {
        std::wstring name, decoy;
    } cases[] = {
        {L"\u65e5\u672c\u8a9e.txt", L""},        {L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac.txt", L""},
        {L"\U0001F600 smile.txt", L""},          {L"\u0100.txt", L"A.txt"},
        {L"\uff21\uff22\uff23.txt", L"ABC.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8Of(c.name));
        create(c.name);
        if (!c.decoy.empty()) ASSERT_TRUE(CreateDirectoryW((dirW() + L"\\" + c.decoy).c_str(), nullptr));
        std::vector<int32_t> got = pixels(dirW() + L"\\" + c.name, &rc);
        // (The RNI builds get the VM's '?' for what the code page cannot
        // carry, and the shell answers for that text as it did through the A
        // functions: a '?' is a wildcard that may find the decoy.)
        if (!nameable(c.name)) continue;
        EXPECT_CODE(0, rc);
        EXPECT_EQ(text, got);

        const std::wstring path = dirW() + L"\\" + c.name;
        host::StringArray display = vm().stringArray(1);
        EXPECT_CODE(0, host::natives::nativeGetDriveDisplayName(vm(), javaText(vm(), path), display));
        ASSERT_FALSE(shellName(path).empty());
        EXPECT_EQ(shellName(path), textAt(vm(), display, 0));
        if (!c.decoy.empty()) EXPECT_NE(shellName(dirW() + L"\\" + c.decoy), textAt(vm(), display, 0));
    }
}

TROVASK_ALL_BUILDS(AppsTextTest);

}  // namespace
