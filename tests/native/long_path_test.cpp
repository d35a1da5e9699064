// The path that reaches the file-system functions: from 248 units on, an
// absolute path in its \\?\ form, normalised first, since the system takes
// that form literally. (This system's calls reach long paths without the
// prefix too; Windows' do not, so the form itself is what is checked.)
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/bounded_copy.h"
#include "files/long_path.h"

namespace {

std::wstring systemPathOf(const std::wstring& path)
{
    SystemPath out;
    if (!toSystemPath(path.c_str(), out)) return L"<refused>";
    return out.text;
}

TEST(LongPath, LongAbsolutePathsGoInTheirPrefixedForm)
{
    const std::wstring deep = std::wstring(L"C:\\") + std::wstring(260, L'd') + L"\\f.txt";
    const std::wstring share = L"\\\\server\\share\\" + std::wstring(260, L's') + L"\\*";
    const struct {
        std::wstring in, out;
    } cases[] = {
        // Short paths, relative ones and those already prefixed go as they are.
        {L"C:\\dir\\file.txt", L"C:\\dir\\file.txt"},
        {L"C:/dir/../file.txt", L"C:/dir/../file.txt"},
        {std::wstring(300, L'r'), std::wstring(300, L'r')},
        {L"C:" + std::wstring(300, L'r'), L"C:" + std::wstring(300, L'r')},
        {L"\\\\?\\" + deep, L"\\\\?\\" + deep},
        {L"\\\\.\\" + deep, L"\\\\.\\" + deep},
        {std::wstring(L"C:\\") + std::wstring(244, L'x'), std::wstring(L"C:\\") + std::wstring(244, L'x')},
        // 248 units and more: the prefix.
        {std::wstring(L"C:\\") + std::wstring(245, L'x'), std::wstring(L"\\\\?\\C:\\") + std::wstring(245, L'x')},
        {deep, L"\\\\?\\" + deep},
        // Forward slashes, "." and ".." are resolved first: the prefixed form
        // would take them as names.
        {std::wstring(L"C:/") + std::wstring(260, L'd') + L"/./x/../f.txt", L"\\\\?\\" + deep},
        // A share: \\?\UNC\server\share\..., wildcards kept.
        {share, L"\\\\?\\UNC\\server\\share\\" + std::wstring(260, L's') + L"\\*"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.out, systemPathOf(c.in)) << c.in.size();
}

// A name ending in a dot or a space would lose its end to the system's
// normalisation and name another file: such a path goes prefixed whatever
// its length, its names kept exactly.
TEST(LongPath, NamesEndingInADotOrASpaceGoInThePrefixedForm)
{
    const struct {
        std::wstring in, out;
    } cases[] = {
        {L"C:\\dir\\trail.", L"\\\\?\\C:\\dir\\trail."},
        {L"C:\\dir\\trail ", L"\\\\?\\C:\\dir\\trail "},
        {L"C:\\dir\\x. \\y.txt", L"\\\\?\\C:\\dir\\x. \\y.txt"},
        {L"c:/dir/x. /./z/../y.txt", L"\\\\?\\C:\\dir\\x. \\y.txt"},
        {L"C:\\dir\\trail.\\", L"\\\\?\\C:\\dir\\trail.\\"},
        {L"\\\\server\\share\\dots...\\f", L"\\\\?\\UNC\\server\\share\\dots...\\f"},
        {L"\\\\server\\share\\x \\..\\..\\f.", L"\\\\?\\UNC\\server\\share\\f."},
        // "." and ".." are steps, a wildcard component a pattern, a
        // relative path goes as it is: none needs the form.
        {L"C:\\dir\\.\\sub\\..\\f.txt", L"C:\\dir\\.\\sub\\..\\f.txt"},
        {L"C:\\dir\\*.", L"C:\\dir\\*."},
        {L"C:\\dir\\?? \\*", L"C:\\dir\\?? \\*"},
        {L"dir\\trail.", L"dir\\trail."},
        {L"\\\\?\\C:\\dir\\trail.", L"\\\\?\\C:\\dir\\trail."},
        // A pattern below such a name keeps its wildcards.
        {L"C:\\x. \\*", L"\\\\?\\C:\\x. \\*"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.out, systemPathOf(c.in)) << c.in.size();
}

// The layer's natives take a path whole, up to the system's 32,767 units.
TEST(LongPath, APathOfAnyLengthGoesWhole)
{
    std::wstring path = L"C:";
    while (path.size() < 32000) path += L"\\" + std::wstring(199, L'q');
    EXPECT_EQ(L"\\\\?\\" + path, systemPathOf(path));
    EXPECT_EQ(L"\\\\?\\" + path + L"\\*", systemPathOf(path + L"/*"));
}

TEST(LongPath, ThePrefixedFormOfTheLongestStringFits)
{
    const std::wstring longest = L"\\\\server\\share\\" + std::wstring(kPathBufferSize - 1 - 15, L'z');
    EXPECT_EQ(L"\\\\?\\UNC\\server\\share\\" + std::wstring(kPathBufferSize - 1 - 15, L'z'), systemPathOf(longest));
}

}  // namespace
