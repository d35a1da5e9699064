// The layer's shell natives: known folders (a redirection under User Shell
// Folders, a profile named in any characters), type names, shell links in
// full, the Recycle Bin under a home with and without the desktop's trash
// folder, and what 10,000 calls leave behind. Serial: a test points the
// user's Downloads folder elsewhere, which every process of the prefix sees.
#include <windows.h>

#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/result_codes.h"
#include "core/unique.h"
#include "natives.h"
#include "shell/known_folders.h"
#include "shell/recycle_bin.h"
#include "shell/type_names.h"
#include "support/builds.h"
#include "support/gui_fixture.h"
#include "support/names.h"
#include "support/refusals.h"
#include "support/text.h"

using host::Ref;

namespace {

// A refusal of what a string holds: it is read first, and then nothing is
// written.
::testing::AssertionResult refusedAfterReading(host::Vm& vm, int32_t code, std::initializer_list<Output> outputs)
{
    // The call has already run by the time this helper gets its code, so only the result can be
    // judged here. A wrong code is reported first, since comparing outputs means little if the
    // refusal itself did not happen.
    if (code != errBadArgument) return ::testing::AssertionFailure() << "answered " << codeText(code);
    for (const Output& o : outputs)
        if (auto kept = untouched(vm, o); !kept) return kept;
    return ::testing::AssertionSuccess();
}

// Files and directories both count as existing, and a path whose attributes cannot be read counts
// as absent. The tests rely on the second part to show that a refused or failed call left nothing
// behind.
bool existsW(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// CREATE_ALWAYS truncates a file that is already there. The handle shares nothing while it is
// open, so it has to be closed on return before a test can open, recycle or delete the file.
bool writeFileW(const std::wstring& path, const std::string& content = "x")
{
    UniqueHandle h(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!h) return false;
    DWORD written = 0;
    WriteFile(h.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    return true;
}

// The shell's own answer, for comparison: SHGetKnownFolderPath as a caller
// would write it.
std::wstring bareKnownFolder(REFKNOWNFOLDERID id, DWORD flags = KF_FLAG_DONT_VERIFY)
{
    // KF_FLAG_DONT_VERIFY, the default, makes the shell name a folder even when it is not on disk.
    // That gives the tests a path to hold against the native's answer when the native reports no
    // match.
    PWSTR path = nullptr;
    std::wstring answer;
    if (SUCCEEDED(SHGetKnownFolderPath(id, flags, nullptr, &path)) && path) answer = path;
    // The shell allocates the path with the COM task allocator, so it is freed here after the copy
    // into `answer`. CoTaskMemFree accepts null, which covers a failed look-up as well.
    CoTaskMemFree(path);
    return answer;
}

std::wstring bareTypeName(const std::wstring& subject, bool byExtension)
{
    // With SHGFI_USEFILEATTRIBUTES the shell goes by the name and the attributes passed in and
    // does not look for the file, so an invented name will do. Without it the path must exist. The
    // zeroed structure makes a failed query come back as an empty name.
    SHFILEINFOW info = {};
    SHGetFileInfoW(subject.c_str(), byExtension ? FILE_ATTRIBUTE_NORMAL : 0, &info, sizeof info,
                   SHGFI_TYPENAME | (byExtension ? SHGFI_USEFILEATTRIBUTES : 0));
    return info.szTypeName;
}

class ShellTest : public BuildTest {
protected:
    struct Folder {
        int32_t code = 0;
        std::wstring path;
        int32_t hr = 0;
    };
    // Passes one-element arrays for the path and the HRESULT and gathers both with the return
    // code. A path element that is still null reads as "(null)", so a test can tell "nothing was
    // stored" from "an empty string was stored".
    Folder knownFolder(int32_t folder, bool create)
    {
        host::StringArray path = vm().stringArray(1);
        host::IntArray result = vm().intArray(1);
        Folder f;
        f.code = host::natives::nativeGetKnownFolder(vm(), folder, create ? 1 : 0, path, result);
        f.path = textAt(vm(), path, 0).value_or(L"(null)");
        f.hr = vm().intAt(result, 0);
        return f;
    }
    // Returns the code and the name together so that callers can unpack both. As in `knownFolder`,
    // a null element shows up as "(null)" and not as an empty name.
    std::pair<int32_t, std::wstring> typeName(const std::wstring& subject, bool byExtension)
    {
        host::StringArray name = vm().stringArray(1);
        int32_t rc = host::natives::nativeGetTypeName(vm(), javaText(vm(), subject), byExtension ? 1 : 0, name);
        return {rc, textAt(vm(), name, 0).value_or(L"(null)")};
    }
};

// The order of the layer's KnownFolder.
const KNOWNFOLDERID* const kTable[kKnownFolderCount] = {
    &FOLDERID_Documents, &FOLDERID_Downloads,      &FOLDERID_Desktop,         &FOLDERID_Pictures,     &FOLDERID_Music,
    &FOLDERID_Videos,    &FOLDERID_RoamingAppData, &FOLDERID_LocalAppData,    &FOLDERID_ProgramFiles, &FOLDERID_Startup,
    &FOLDERID_SendTo,    &FOLDERID_Templates,      &FOLDERID_Fonts,           &FOLDERID_Windows,      &FOLDERID_System,
    &FOLDERID_Public,    &FOLDERID_ProgramData,    &FOLDERID_ProgramFilesX86, &FOLDERID_Programs,
};

// The loop index is both the number given to the native and the position in `kTable`, so the two
// orders must stay the same. Swapping two entries of the table would compare one folder's answer
// with another folder's path.
TEST_P(ShellTest, EveryKnownFolderAnswersWhatTheShellSays)
{
    TROVASK_LAYER_ONLY();
    for (int32_t i = 0; i < kKnownFolderCount; ++i) {
        SCOPED_TRACE(i);
        const std::wstring bare = bareKnownFolder(*kTable[i]);
        Folder f = knownFolder(i, false);
        // No match is an acceptable answer for a folder that this prefix lacks, but it has to be
        // true: the path must really be absent, and the native must still name the same path as
        // the shell.
        if (f.code == errNoMatch) {
            EXPECT_FALSE(existsW(bare));
            EXPECT_EQ(bare, f.path);
            continue;
        }
        ASSERT_CODE(0, f.code);
        EXPECT_EQ(bare, f.path);
        EXPECT_TRUE(GetFileAttributesW(f.path.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
        EXPECT_EQ(0, f.hr);
    }
    // Those this system defines in every prefix.
    for (int32_t i : {0, 1, 2, 6, 7, 8, 13, 14}) EXPECT_CODE(0, knownFolder(i, false).code) << i;
}

TEST_P(ShellTest, KnownFolderNumbersOutsideTheTableAreRefused)
{
    TROVASK_LAYER_ONLY();
    struct Case {
        const char* what;
        int32_t folder, create, pathLength, resultLength;
    };
    // Each case spoils one argument and keeps the others valid, so a refusal can only come from
    // that one. Valid numbers run from 0 to kKnownFolderCount - 1, which makes -1 and
    // kKnownFolderCount the nearest values outside. A length of -1 stands for a null array, 0 for
    // an empty one.
    for (const Case& c :
         {Case{"negative", -1, 0, 1, 1}, Case{"past the table", kKnownFolderCount, 0, 1, 1},
          Case{"create 2", 0, 2, 1, 1}, Case{"null path", 0, 0, -1, 1}, Case{"empty result", 0, 0, 1, 0}}) {
        host::StringArray path = stringsOrNull(vm(), c.pathLength);
        host::IntArray result = intsOrNull(vm(), c.resultLength);
        EXPECT_TRUE(refusesArguments(
            vm(), [&] { return host::natives::nativeGetKnownFolder(vm(), c.folder, c.create, path, result); },
            {Output::strings(path), Output::ints(result)}))
            << c.what;
    }
}

// A folder pointed, as a user's move does, at a directory below the
// profile named outside every code page, written with %USERPROFILE%: the
// answer is the expanded path, exactly; missing, it is named and not made,
// unless the creating form is asked.
class Redirection {
public:
    // Saves the present value with its type and size before overwriting it, so the order of the
    // query and the set matters. REG_EXPAND_SZ marks the text as holding variables to expand. The
    // byte count includes the terminator: a value of 10 characters is stored as (10 + 1) * 2 = 22
    // bytes. Only the pointer to the name is kept, so the name must outlive the object; the
    // callers pass literals.
    Redirection(const wchar_t* valueName, const std::wstring& value) : name_(valueName)
    {
        RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, key_.put(), nullptr);
        DWORD type = 0, size = sizeof old_;
        had_ = RegQueryValueExW(key_.get(), name_, nullptr, &type, reinterpret_cast<BYTE*>(old_), &size) == 0;
        oldType_ = type;
        oldSize_ = size;
        set_ = RegSetValueExW(key_.get(), name_, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                              static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == 0;
    }
    // Puts the user's setting back when the scope ends, which includes leaving the test early
    // through a failed ASSERT. The saved bytes go back under their old type, so an unexpanded
    // variable in them stays unexpanded. A value that was not there before is deleted and not left
    // empty.
    ~Redirection()
    {
        if (had_)
            RegSetValueExW(key_.get(), name_, 0, oldType_, reinterpret_cast<const BYTE*>(old_), oldSize_);
        else
            RegDeleteValueW(key_.get(), name_);
    }
    // A test must check this before it trusts any answer; if the registry write failed, the
    // look-up would report the user's real folder.
    bool set() const { return set_; }

private:
    static constexpr const wchar_t* kKey =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    const wchar_t* name_;
    UniqueKey key_;
    // Raw bytes of the former value, meaningful only together with `oldType_` and `oldSize_`, and
    // only when `had_` is true.
    wchar_t old_[MAX_PATH * 2] = {};
    DWORD oldType_ = 0, oldSize_ = 0;
    bool had_ = false, set_ = false;
};

// Mixes Latin, Japanese and an emoji that takes two UTF-16 units, so a conversion through a single
// code page would damage the name. The process id keeps the directory apart from one used by
// another running test process: in process 1234, "Startup" gives a name ending in "Startup 1234".
std::wstring redirectedDirectory(const wchar_t* what)
{
    return L"J\u00fcrgen \u65e5\u672c \U0001F600 " + std::wstring(what) + L" " +
           wide(std::to_string(GetCurrentProcessId()));
}

TEST_P(ShellTest, RedirectedFolderAnswersItsRedirectionExpandedAndExact)
{
    TROVASK_LAYER_ONLY();
    wchar_t profile[MAX_PATH];
    ASSERT_GT(GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH), 0u);
    // Downloads (this system links a Downloads folder it makes to the Unix
    // home, so the test makes the directory itself).
    const std::wstring name = redirectedDirectory(L"Downloads");
    const std::wstring expanded = std::wstring(profile) + L"\\" + name;
    {
        // The registry value for Downloads is named by the folder's GUID, while Startup further
        // down goes by a plain name. The block around this object restores Downloads before the
        // Startup half begins.
        Redirection redirection(L"{374DE290-123F-4565-9164-39C4925E467B}", L"%USERPROFILE%\\" + name);
        ASSERT_TRUE(redirection.set());
        // Folder 1 is Downloads in `kTable`. It is asked for before the directory exists, to show
        // that the plain form names the path without making it; the same question after
        // CreateDirectoryW must then succeed.
        Folder missing = knownFolder(1, false);
        EXPECT_CODE(errNoMatch, missing.code);
        EXPECT_EQ(expanded, missing.path);
        EXPECT_FALSE(existsW(expanded));

        ASSERT_TRUE(CreateDirectoryW(expanded.c_str(), nullptr));
        Folder found = knownFolder(1, false);
        EXPECT_CODE(0, found.code);
        EXPECT_EQ(expanded, found.path);
        EXPECT_EQ(bareKnownFolder(FOLDERID_Downloads), found.path);
        EXPECT_TRUE(RemoveDirectoryW(expanded.c_str()));
    }
    // Startup, made by the creating form.
    const std::wstring startupName = redirectedDirectory(L"Startup");
    const std::wstring startup = std::wstring(profile) + L"\\" + startupName;
    Redirection redirection(L"Startup", L"%USERPROFILE%\\" + startupName);
    ASSERT_TRUE(redirection.set());
    // Folder 9 is Startup. The plain form has to come first: once the creating form has made the
    // directory, it could no longer be shown that a plain look-up leaves the disk alone.
    EXPECT_CODE(errNoMatch, knownFolder(9, false).code);
    EXPECT_FALSE(existsW(startup));
    Folder made = knownFolder(9, true);
    EXPECT_CODE(0, made.code);
    EXPECT_EQ(startup, made.path);
    EXPECT_TRUE(GetFileAttributesW(startup.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_CODE(0, knownFolder(9, false).code);
    // The directory is removed while the redirection still stands; `redirection` is destroyed at
    // the end of the test and puts the old value back. RemoveDirectoryW takes only an empty
    // directory, so success also shows that nothing was put inside.
    EXPECT_TRUE(RemoveDirectoryW(startup.c_str()));
}

TEST_P(ShellTest, TypeNamesAreTheShellsOwnByPathAndByExtension)
{
    TROVASK_LAYER_ONLY();
    ScratchDir dir;
    const std::wstring folder = wide(dir.path());
    const std::wstring text = folder + L"\\J\u00fcrgen \u65e5\u672c.txt", program = folder + L"\\tool.exe";
    ASSERT_TRUE(writeFileW(text));
    // A real executable is copied, so the shell is asked about an actual program and not about a
    // text file with an .exe name.
    ASSERT_TRUE(CopyFileW(wide(guiAppPath()).c_str(), program.c_str(), FALSE));
    struct Case {
        std::wstring subject;
        bool byExtension;
    };
    for (const Case& c : {Case{text, false}, Case{program, false}, Case{folder, false}, Case{L".txt", true},
                          Case{L".exe", true}, Case{L".trovask-none", true}, Case{L"", true}}) {
        SCOPED_TRACE(utf8Of(c.subject));
        auto [rc, name] = typeName(c.subject, c.byExtension);
        EXPECT_CODE(0, rc);
        // The shell is given a file name where the native is given an extension, so the comparison
        // puts "x" in front: ".txt" becomes "x.txt", and the empty extension becomes "x", a name
        // without one. Extensions nobody has registered must still yield a name that is not empty.
        EXPECT_EQ(bareTypeName(c.byExtension ? L"x" + c.subject : c.subject, c.byExtension), name);
        EXPECT_FALSE(name.empty());
    }
}

TEST_P(ShellTest, TypeNameOfNothingIsNoMatchAndUnusableSubjectsAreRefused)
{
    TROVASK_LAYER_ONLY();
    ScratchDir dir;
    auto [rc, name] = typeName(wide(dir.file("absent.txt")), false);
    EXPECT_CODE(errNoMatch, rc);
    EXPECT_EQ(L"", name);
    struct Case {
        const char* what;
        std::wstring subject;
        int32_t byExtension;
        int nameLength;
    };
    // The first five subjects are wrong in what they hold, which can only be found by reading the
    // string. The last two are wrong in the flag or the array, whatever the subject says. In "too
    // long" the 300 letters alone exceed the 260 units of MAX_PATH.
    for (const Case& c :
         {Case{"no dot", L"txt", 1, 1}, Case{"separator", L".a\\b", 1, 1}, Case{"wildcard", L".t*", 1, 1},
          Case{"too long", wide(dir.path()) + std::wstring(300, L'a'), 0, 1}, Case{"empty path", L"", 0, 1},
          Case{"byExtension 2", L".txt", 2, 1}, Case{"null name", L".txt", 1, -1}}) {
        host::StringArray out = stringsOrNull(vm(), c.nameLength);
        host::StringRef subject = javaText(vm(), c.subject);
        // Chooses the check that fits the kind of fault. A bad flag or null array goes through
        // `refusesArguments`, which is handed the call to run itself; a bad subject goes through
        // `refusedAfterReading`, which takes the finished call's code.
        if (c.byExtension == 2 || c.nameLength < 0)
            EXPECT_TRUE(refusesArguments(
                vm(), [&] { return host::natives::nativeGetTypeName(vm(), subject, c.byExtension, out); },
                {Output::strings(out)}))
                << c.what;
        else
            EXPECT_TRUE(refusedAfterReading(vm(), host::natives::nativeGetTypeName(vm(), subject, c.byExtension, out),
                                            {Output::strings(out)}))
                << c.what;
    }
}

// A link in full, every field outside the code page and the arguments 1,000
// units long, written and read back exactly.
struct Link {
    // The defaults describe a plain link: no texts, icon 0, a normal window and no hotkey. A case
    // can therefore name only the leading fields, as `Link{never}` does with a target alone.
    std::wstring target = {}, arguments = {}, workingDirectory = {}, description = {}, iconLocation = {};
    int32_t iconIndex = 0, showCommand = SW_SHOWNORMAL, hotkey = 0;
};

class ShellLinkFieldsTest : public ShellTest {
protected:
    // The positions in `values` are fixed by the native: icon index, show command, hotkey. The
    // array must have four elements although only three are set here; a three-element array is
    // refused, as a later test shows.
    int32_t write(const std::wstring& linkPath, const Link& l)
    {
        host::IntArray values = vm().intArray(4);
        vm().setIntAt(values, 0, l.iconIndex);
        vm().setIntAt(values, 1, l.showCommand);
        vm().setIntAt(values, 2, l.hotkey);
        return host::natives::nativeWriteShellLink(
            vm(), javaText(vm(), linkPath), javaText(vm(), l.target), javaText(vm(), l.arguments),
            javaText(vm(), l.workingDirectory), javaText(vm(), l.description), javaText(vm(), l.iconLocation), values);
    }
    // Reading uses five texts and five values, one value more than writing. On failure it returns
    // before touching `l` or `targetExists`, so after a code other than errNone both still hold
    // what the caller put there.
    int32_t read(const std::wstring& linkPath, Link* l, bool* targetExists)
    {
        host::StringArray texts = vm().stringArray(5);
        host::IntArray values = vm().intArray(5);
        int32_t rc = host::natives::nativeReadShellLink(vm(), javaText(vm(), linkPath), texts, values);
        if (rc != errNone) return rc;
        // The pointers stand in the order in which the native fills `texts`, which lets one loop
        // copy them. Reordering this list would put values into the wrong fields without any error
        // code.
        std::wstring* fields[] = {&l->target, &l->arguments, &l->workingDirectory, &l->description, &l->iconLocation};
        for (int i = 0; i < 5; ++i) *fields[i] = textAt(vm(), texts, i).value_or(L"(null)");
        l->iconIndex = vm().intAt(values, 0);
        l->showCommand = vm().intAt(values, 1);
        l->hotkey = vm().intAt(values, 2);
        *targetExists = vm().intAt(values, 3) == 1;
        return rc;
    }
};

// Uses EXPECT throughout, so one run reports every field that differs and does not stop at the
// first.
void expectSame(const Link& want, const Link& got)
{
    EXPECT_EQ(want.target, got.target);
    EXPECT_EQ(want.arguments, got.arguments);
    EXPECT_EQ(want.workingDirectory, got.workingDirectory);
    EXPECT_EQ(want.description, got.description);
    EXPECT_EQ(want.iconLocation, got.iconLocation);
    EXPECT_EQ(want.iconIndex, got.iconIndex);
    EXPECT_EQ(want.showCommand, got.showCommand);
    EXPECT_EQ(want.hotkey, got.hotkey);
}

TEST_P(ShellLinkFieldsTest, EveryFieldIsWrittenAndReadBackExactly)
{
    TROVASK_LAYER_ONLY();
    ScratchDir dir;
    const std::wstring folder = wide(dir.path());
    const std::wstring work = folder + L"\\J\u00fcrgen \u65e5\u672c";
    ASSERT_TRUE(CreateDirectoryW(work.c_str(), nullptr));
    // The name holds a fullwidth quotation mark, which a file name may contain although the ASCII
    // one is forbidden, then a letter with a macron and an emoji of two UTF-16 units. Any lossy
    // conversion on the way would change the path.
    const std::wstring target = work + L"\\a\uff02b\u0100 \U0001F600.txt";
    ASSERT_TRUE(writeFileW(target));
    std::wstring arguments = L"\"a b.txt\" \u65e5\u672c ";
    while (arguments.size() < 1000) arguments += L"x\u00fc";
    // The loop adds two units at a time and can overshoot. The opening text has 13 units, so 494
    // rounds bring it to 1001, and this cuts it back to exactly 1000.
    arguments.resize(1000);
    struct Case {
        int32_t show;
        int32_t hotkey;
    };
    // A hotkey packs the key into the low byte and the modifiers into the high byte. Ctrl+Alt+K is
    // 0x4B with 2 | 4, giving 0x064B; Shift+F5 is 0x74 with 1, giving 0x0174. The first case
    // covers a link that has no hotkey.
    for (const Case& c :
         {Case{SW_SHOWNORMAL, 0}, Case{SW_SHOWMINNOACTIVE, MAKEWORD('K', HOTKEYF_CONTROL | HOTKEYF_ALT)},
          Case{SW_SHOWMAXIMIZED, MAKEWORD(VK_F5, HOTKEYF_SHIFT)}}) {
        SCOPED_TRACE(c.show);
        // The icon file is never created, so the location has to come back as stored text without
        // the file being there.
        Link want{target, arguments, work,    L"Beschreibung \u00fc \u65e5\u672c \U0001F600", work + L"\\icons.dll",
                  3,      c.show,    c.hotkey};
        // The show command goes into the file name, so each case writes a link of its own and
        // cannot read back fields left by the one before.
        const std::wstring linkPath = work + L"\\\u30ea\u30f3\u30af" + wide(std::to_string(c.show)) + L".lnk";
        ASSERT_CODE(0, write(linkPath, want));
        Link got;
        bool targetExists = false;
        ASSERT_CODE(0, read(linkPath, &got, &targetExists));
        expectSame(want, got);
        EXPECT_TRUE(targetExists);
    }
}

TEST_P(ShellLinkFieldsTest, TargetThatIsGoneReadsAsStoredAndSaysSo)
{
    TROVASK_LAYER_ONLY();
    ScratchDir dir;
    const std::wstring folder = wide(dir.path());
    const std::wstring target = folder + L"\\gone \u65e5\u672c.txt", linkPath = folder + L"\\gone.lnk";
    ASSERT_TRUE(writeFileW(target));
    Link want{target, L"", L"", L"", L"", 0, SW_SHOWNORMAL, 0};
    ASSERT_CODE(0, write(linkPath, want));
    // The target is deleted between writing and reading. The stored path must come back unchanged,
    // with no search for a replacement, and only the flag may tell that the file is gone.
    ASSERT_TRUE(DeleteFileW(target.c_str()));
    Link got;
    // Starts at the opposite of the expected answer, so the test passes only if the read really
    // sets it.
    bool targetExists = true;
    ASSERT_CODE(0, read(linkPath, &got, &targetExists));
    EXPECT_EQ(target, got.target);
    EXPECT_FALSE(targetExists);

    // Written while it does not exist: the path as given.
    const std::wstring never = folder + L"\\never.txt", neverLink = folder + L"\\never.lnk";
    ASSERT_CODE(0, write(neverLink, Link{never}));
    ASSERT_CODE(0, read(neverLink, &got, &targetExists));
    EXPECT_EQ(never, got.target);
    EXPECT_FALSE(targetExists);
}

TEST_P(ShellLinkFieldsTest, MissingLinkIsNoMatchAndWhatIsNoLinkFails)
{
    TROVASK_LAYER_ONLY();
    ScratchDir dir;
    Link got;
    bool targetExists = false;
    // A missing file and a missing parent folder both count as no match. A file that exists but
    // holds something else is a failed operation, so callers can tell "not there" from "not a
    // link".
    EXPECT_CODE(errNoMatch, read(wide(dir.file("absent.lnk")), &got, &targetExists));
    EXPECT_CODE(errNoMatch, read(wide(dir.file("absent\\deeper.lnk")), &got, &targetExists));
    EXPECT_CODE(errOperationFailed, read(wide(dir.write("text.lnk", "no link at all")), &got, &targetExists));
    // A link cannot be saved into a folder that does not exist.
    EXPECT_CODE(errOperationFailed, write(wide(dir.file("absent\\a.lnk")), Link{wide(dir.path())}));
    // A failed save must not have created the missing parent folder on the way.
    EXPECT_FALSE(existsW(wide(dir.file("absent"))));
}

TEST_P(ShellLinkFieldsTest, FieldsBeyondWhatALinkHoldsAreRefused)
{
    TROVASK_LAYER_ONLY();
    ScratchDir dir;
    const std::wstring linkPath = wide(dir.file("a.lnk")), target = wide(dir.write("t.txt"));
    struct Case {
        const char* what;
        Link link;
        std::wstring path;
    };
    // The path cases sit right at the limit: "C:\" is 3 units, and 257 letters make 260, which
    // leaves no room for the terminator within MAX_PATH. 0x10000 is the first number that does not
    // fit in 16 bits. Show command 5 is SW_SHOW, which is not among the three that the round trip
    // stores. All other fields are valid, so each refusal has one cause.
    std::vector<Case> cases = {
        {"arguments of 1024 units", Link{target, std::wstring(1024, L'a')}, linkPath},
        {"description of 1024 units", Link{target, L"", L"", std::wstring(1024, L'd')}, linkPath},
        {"target of 260 units", Link{L"C:\\" + std::wstring(257, L't')}, linkPath},
        {"empty target", Link{L""}, linkPath},
        {"working directory of 260 units", Link{target, L"", L"C:\\" + std::wstring(257, L'w')}, linkPath},
        {"show command 5", Link{target, L"", L"", L"", L"", 0, 5}, linkPath},
        {"hotkey past 16 bits", Link{target, L"", L"", L"", L"", 0, SW_SHOWNORMAL, 0x10000}, linkPath},
        {"link path of 260 units", Link{target}, L"C:\\" + std::wstring(257, L'l')},
    };
    for (const Case& c : cases) {
        EXPECT_CODE(errBadArgument, write(c.path, c.link)) << c.what;
        // The refusal must come before anything is saved, so no link file may appear at the path.
        EXPECT_FALSE(existsW(c.path)) << c.what;
    }
    host::IntArray shortValues = vm().intArray(3);
    // Here the arguments text is null, which differs from the empty string that stands for "no
    // arguments". The list of outputs is empty because writing a link hands nothing back through
    // its arrays.
    EXPECT_TRUE(refusesArguments(
        vm(),
        [&] {
            return host::natives::nativeWriteShellLink(vm(), javaText(vm(), linkPath), javaText(vm(), target),
                                                       host::null, javaText(vm(), L""), javaText(vm(), L""),
                                                       javaText(vm(), L""), vm().intArray(4));
        },
        {}, VmAsked::OnlyLengths));
    EXPECT_CODE(errBadArgument, host::natives::nativeWriteShellLink(
                                    vm(), javaText(vm(), linkPath), javaText(vm(), target), javaText(vm(), L""),
                                    javaText(vm(), L""), javaText(vm(), L""), javaText(vm(), L""), shortValues));
    struct ReadCase {
        const char* what;
        bool nullPath;
        int texts, values;
    };
    // Each case is one step away from a valid call: a null path, or one array with four elements
    // where five are needed.
    for (const ReadCase& c :
         {ReadCase{"null link", true, 5, 5}, ReadCase{"4 texts", false, 4, 5}, ReadCase{"4 values", false, 5, 4}}) {
        host::StringArray texts = stringsOrNull(vm(), c.texts);
        host::IntArray values = intsOrNull(vm(), c.values);
        host::StringRef path = c.nullPath ? host::null : javaText(vm(), linkPath);
        EXPECT_TRUE(refusesArguments(vm(),
                                     [&] { return host::natives::nativeReadShellLink(vm(), path, texts, values); },
                                     {Output::strings(texts), Output::ints(values)}))
            << c.what;
    }
}

// The Recycle Bin: each case runs in a process of its own, under a home
// whose trash folder is there or not (the shell finds it once per process).
constexpr const char* kTrashCondition = "TROVASK_TEST_TRASH";

// Asks Wine's own export in kernel32, found at run time because Windows does not have it. The
// result is empty both when the export is absent and when the conversion fails. Wine allocates the
// text on the process heap, so it is copied first and then freed with HeapFree.
std::wstring unixPathOf(const std::wstring& windowsPath)
{
    typedef char*(CDECL * ToUnix)(LPCWSTR);
    auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return L"";
    char* unix = toUnix(windowsPath.c_str());
    if (!unix) return L"";
    std::wstring path = fromUtf8(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return path;
}

// Runs this suite's RecycleBinInAHome cases (trovaskSN's: the others skip them) in a new process whose directory
// for data (XDG_DATA_HOME) is `home` (Windows path), with the condition named; its exit code.
DWORD runInHome(const std::wstring& home, const wchar_t* condition)
{
    // The program starts itself again, with a filter that selects only the suite for a prepared
    // home. The filter contains the suite's name and the build's name, so renaming either means
    // changing this text too.
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=*RecycleBinInAHome*/trovaskSN";
    // The variables are set in this process because the child receives a copy of its environment
    // when it is created. That is why they can be taken back straight after CreateProcessW without
    // affecting the child. XDG_DATA_HOME goes back to `kHomeWithoutTrash`, and the other two are
    // removed.
    SetEnvironmentVariableW(L"XDG_DATA_HOME", unixPathOf(home).c_str());
    SetEnvironmentVariableW(L"TROVASK_TEST_TRASH", condition);
    SetEnvironmentVariableW(L"TROVASK_TEST_HOME", home.c_str());
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    BOOL started =
        CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableW(L"TROVASK_TEST_TRASH", nullptr);
    SetEnvironmentVariableW(L"TROVASK_TEST_HOME", nullptr);
    SetEnvironmentVariableW(L"XDG_DATA_HOME", kHomeWithoutTrash);
    // This value cannot be mistaken for success, since the caller expects 0. The variables are
    // already restored at this point, so a failed start leaves this process as it should be.
    if (!started) return 0xFFFFFFFF;
    UniqueHandle thread(process.hThread), child(process.hProcess);
    // Waits two minutes at most. A child still running after that reports STILL_ACTIVE, 259, as
    // its exit code, which the caller sees as a failure.
    WaitForSingleObject(child.get(), 120000);
    DWORD exitCode = 0xFFFFFFFF;
    GetExitCodeProcess(child.get(), &exitCode);
    return exitCode;
}

TEST_P(ShellTest, RecycleBinRunsUnderAHomeWithAndWithoutItsTrash)
{
    TROVASK_LAYER_ONLY();
    // The condition is set only in a child started by `runInHome`. Skipping there keeps a child
    // from starting further children. Asked with no buffer, the function returns the size needed,
    // so anything but 0 means the variable exists.
    if (GetEnvironmentVariableA(kTrashCondition, nullptr, 0) != 0) GTEST_SKIP() << "already in a home";
    // The shell makes the trash folder when the directory for data is there:
    // "absent" is a home whose directory for data does not exist either.
    for (const wchar_t* condition : {L"present", L"absent"}) {
        SCOPED_TRACE(utf8Of(condition));
        ScratchDir home;
        std::wstring data = wide(home.path());
        // Without a Unix path the child would be given an empty data directory and its results
        // would say nothing about this home, so the test stops here.
        ASSERT_FALSE(unixPathOf(data).empty());
        if (condition[0] == L'p')
            ASSERT_TRUE(CreateDirectoryW((data + L"\\Trash").c_str(), nullptr));
        else
            data += L"\\share";
        // The exit code is 0 only if no test in the child failed; the child's own output has the
        // details.
        EXPECT_EQ(0u, runInHome(data, condition));
        // Checks the home from outside once the child has ended: the trash folder is still there
        // if it was made beforehand, and was not created if it was not.
        EXPECT_EQ(condition[0] == L'p', existsW(data + L"\\Trash"));
    }
}

class RecycleBinInAHome : public ShellTest {
protected:
    // The base class is set up first because the tests need its VM. In an ordinary run the
    // condition is empty and matches neither word, so the skip keeps the test body from running
    // against the user's own trash; only a child of `runInHome` gets past it.
    void SetUp() override
    {
        ShellTest::SetUp();
        char condition[16] = "";
        GetEnvironmentVariableA(kTrashCondition, condition, sizeof condition);
        wchar_t home[MAX_PATH] = L"";
        GetEnvironmentVariableW(L"TROVASK_TEST_HOME", home, MAX_PATH);
        trash_ = std::string(condition) == "present";
        if (!trash_ && std::string(condition) != "absent") GTEST_SKIP() << "runs in a home of its own";
        // Recycled items lie in "files" inside the trash folder, following the desktop's trash
        // layout. In the "absent" condition this path points below a directory that does not
        // exist.
        trashFiles_ = std::wstring(home) + L"\\Trash\\files";
    }
    // The first element of `outcome` gives the reason for a failure and is 0 after a successful
    // move. Callers that care only about the code leave `reason` out.
    int32_t recycle(const std::wstring& path, int32_t* reason = nullptr)
    {
        host::IntArray outcome = vm().intArray(2);
        int32_t rc = host::natives::nativeMoveToRecycleBin(vm(), javaText(vm(), path), outcome);
        if (reason) *reason = vm().intAt(outcome, 0);
        return rc;
    }
    bool trash_ = false;
    std::wstring trashFiles_;
};

TEST_P(RecycleBinInAHome, ItemsGoToTheBinOrStayWhereTheyAre)
{
    TROVASK_LAYER_ONLY();
    ScratchDir dir;
    const std::wstring folder = wide(dir.path());
    const std::wstring text = folder + L"\\J\u00fcrgen \u65e5\u672c.txt", sub = folder + L"\\sub",
                       inside = sub + L"\\inner.txt", held = folder + L"\\held.txt", other = folder + L"\\other.txt";
    ASSERT_TRUE(writeFileW(text));
    ASSERT_TRUE(CreateDirectoryW(sub.c_str(), nullptr));
    ASSERT_TRUE(writeFileW(inside));
    ASSERT_TRUE(writeFileW(held));
    ASSERT_TRUE(writeFileW(other));
    // Open elsewhere without delete sharing: it stays, the others are moved.
    UniqueHandle holder(CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    // The holder must really be open, or the next check would recycle an ordinary file and prove
    // nothing about items in use.
    ASSERT_NE(INVALID_HANDLE_VALUE, holder.get());

    int32_t reason = -1;
    // This runs in both homes with the same expected reason, so "in use" has to be reported even
    // where there is no bin at all.
    EXPECT_CODE(errOperationFailed, recycle(held, &reason));
    EXPECT_EQ(kRecycleInUse, reason);
    EXPECT_TRUE(existsW(held));
    holder.reset();

    // The list holds a file with a name outside the code page, a folder with a file in it and a
    // plain file. The folder must go as a whole, in one call.
    for (const std::wstring& item : {text, sub, other}) {
        SCOPED_TRACE(utf8Of(item));
        // Reset for every item, so that a reason left from the previous one cannot pass for this
        // one's answer.
        reason = -1;
        if (trash_) {
            EXPECT_CODE(0, recycle(item, &reason));
            EXPECT_EQ(0, reason);
            EXPECT_FALSE(existsW(item));
            // The part cut from the path keeps its backslash: for "...\sub" it is "\sub", which
            // can be appended directly to `trashFiles_`. The item must arrive under its own name.
            EXPECT_TRUE(existsW(trashFiles_ + item.substr(item.rfind(L'\\'))));
        } else {
            EXPECT_CODE(errOperationFailed, recycle(item, &reason));
            EXPECT_EQ(kRecycleNoBin, reason);
            EXPECT_TRUE(existsW(item));
        }
    }
    if (!trash_) {
        // Nothing was deleted for good: every file is still there.
        for (const std::wstring& file : {text, inside, held, other}) EXPECT_TRUE(existsW(file)) << utf8Of(file);
        // Failed moves must not create the trash either, or a later attempt would meet a different
        // home.
        EXPECT_FALSE(existsW(trashFiles_));
    }
    EXPECT_TRUE(existsW(held));
}

TEST_P(RecycleBinInAHome, MissingItemsAndUnusablePathsMoveNothing)
{
    TROVASK_LAYER_ONLY();
    ScratchDir dir;
    const std::wstring file = wide(dir.write("kept.txt"));
    // Well-formed paths that lead nowhere are no match, whether the file or its folder is missing.
    // The malformed ones below are refused as bad arguments instead.
    EXPECT_CODE(errNoMatch, recycle(wide(dir.file("absent.txt"))));
    EXPECT_CODE(errNoMatch, recycle(wide(dir.file("absent\\deeper.txt"))));
    struct Case {
        const char* what;
        std::wstring path;
    };
    // Several of these could reach something real if they were let through: the wildcard covers
    // the whole scratch folder, and the device and stream forms name the existing file. That is
    // why the file is checked once more at the end.
    for (const Case& c :
         {Case{"wildcard", wide(dir.path()) + L"\\*"}, Case{"relative", L"kept.txt"}, Case{"root", L"C:\\"},
          Case{"slashes", L"C:/windows"}, Case{"device form", L"\\\\?\\" + file}, Case{"stream", file + L":extra"},
          Case{"260 units", wide(dir.path()) + L"\\" + std::wstring(300, L'a')}}) {
        // A fresh array for each case, so the check for untouched outputs is not blurred by an
        // earlier call.
        host::IntArray outcome = vm().intArray(2);
        host::StringRef path = javaText(vm(), c.path);
        EXPECT_TRUE(refusedAfterReading(vm(), host::natives::nativeMoveToRecycleBin(vm(), path, outcome),
                                        {Output::ints(outcome)}))
            << c.what;
    }
    EXPECT_TRUE(existsW(file));
}

TROVASK_ALL_BUILDS(ShellTest);
TROVASK_ALL_BUILDS(ShellLinkFieldsTest);
// These tests are also registered in a normal run, where `SetUp` skips them; the real work happens
// in the processes started by `runInHome`, whose filter depends on this suite's name.
TROVASK_ALL_BUILDS(RecycleBinInAHome);

}  // namespace
