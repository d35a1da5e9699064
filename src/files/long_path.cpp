#include "long_path.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <string_view>

namespace {
bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }
bool isLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// A name the system's normalisation would change: one ending in a dot or
// a space ("." and ".." are steps, not names; a wildcard component is a
// pattern, which the search reads by its own rules).
bool hasStrippedEnd(std::wstring_view text)
{
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && !isSeparator(text[end])) ++end;
        std::wstring_view name = text.substr(start, end - start);
        bool pattern = name.find_first_of(L"*?") != std::wstring_view::npos;
        if (!name.empty() && name != L"." && name != L".." && !pattern && (name.back() == L'.' || name.back() == L' '))
            return true;
        start = end + 1;
    }
    return false;
}

// Appends the components of `rest` to out[0..length), whose first `root`
// units are the volume's and are never stepped out of: separators as
// backslashes, empty and "." components dropped, ".." taking the last one
// back; a final separator kept. Names are kept exactly, ends included.
size_t appendResolved(wchar_t* out, size_t length, size_t root, std::wstring_view rest)
{
    size_t start = 0;
    while (start < rest.size()) {
        size_t end = start;
        while (end < rest.size() && !isSeparator(rest[end])) ++end;
        std::wstring_view name = rest.substr(start, end - start);
        if (name == L"..") {
            while (length > root && out[length - 1] != L'\\') --length;
            if (length > root) --length;
        } else if (!name.empty() && name != L".") {
            if (length == 0 || out[length - 1] != L'\\') out[length++] = L'\\';
            std::wmemcpy(out + length, name.data(), name.size());
            length += name.size();
        }
        start = end + 1;
    }
    if (!rest.empty() && isSeparator(rest.back()) && (length == 0 || out[length - 1] != L'\\')) out[length++] = L'\\';
    return length;
}
}  // namespace

bool toSystemPath(const wchar_t* path, SystemPath& out)
{
    out.prefixed.reset();
    out.text = path;
    std::wstring_view text(path);
    bool drive = text.size() >= 3 && isLetter(text[0]) && text[1] == L':' && isSeparator(text[2]);
    bool share = text.size() >= 3 && isSeparator(text[0]) && isSeparator(text[1]) && !isSeparator(text[2]);
    bool device = share && (text[2] == L'?' || text[2] == L'.') && text.size() >= 4 && isSeparator(text[3]);
    if (!(drive || share) || device || (text.size() < kLongPathFrom && !hasStrippedEnd(text))) return true;

    // The prefixed form is taken literally: the normalisation the system
    // does on any other path is done here first, except the stripping of
    // names' ends.
    std::wstring_view prefix = drive ? L"\\\\?\\" : L"\\\\?\\UNC";
    UniqueMalloc<wchar_t> block(
        static_cast<wchar_t*>(std::malloc((prefix.size() + text.size() + 2) * sizeof(wchar_t))));
    if (!block) return false;
    wchar_t* p = block.get();
    std::wmemcpy(p, prefix.data(), prefix.size());
    size_t length = prefix.size(), root;
    if (drive) {
        p[length++] = static_cast<wchar_t>(text[0] & ~0x20);  // the drive letter in upper case
        p[length++] = L':';
        root = length;
        length = appendResolved(p, length, root, text.substr(2));
        if (length == root) p[length++] = L'\\';
    } else {
        // \\server\share: both names are the root, ".." stops below them.
        std::wstring_view rest = text.substr(2);
        size_t server = rest.find_first_of(L"\\/");
        size_t shareEnd = server == std::wstring_view::npos ? rest.size() : rest.find_first_of(L"\\/", server + 1);
        if (shareEnd == std::wstring_view::npos) shareEnd = rest.size();
        length = appendResolved(p, length, length, rest.substr(0, shareEnd));
        root = length;
        length = appendResolved(p, length, root, rest.substr(shareEnd));
    }
    p[length] = L'\0';
    out.prefixed = std::move(block);
    out.text = out.prefixed.get();
    return true;
}
