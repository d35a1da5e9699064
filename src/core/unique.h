#pragma once
// Scoped owners of every resource the library takes from the system: one
// template over a close function, one alias per kind. An acquisition is
// wrapped on the line that makes it:
//
//   UniqueKey key;  if (RegOpenKeyExW(root, name, 0, KEY_READ, key.put())) return errRegistryRoot;
//   UniqueFind search(FindFirstFileW(pattern, &data));  if (!search) return errNoMatch;
//   UniqueDC dc(CreateCompatibleDC(nullptr));  if (!dc) return errCreateDC;
//
// Every owner has the same verbs: get() reads the value, put() hands an empty
// owner's slot to a function that fills it, release() takes ownership out,
// reset() closes what is held (and takes a new value), bool tells whether it
// holds something to release. No copies; moves only. An owner whose close
// needs more than the handle (the window a DC came from, the DC an object
// is selected into) stores a small record of both: its storage type.
//
// Closing keeps the thread's last error: a caller reads the error of the
// call that failed even when an owner was closed since.
//
// Locks: an SRWLOCK set to SRWLOCK_INIT where it is declared, at namespace
// scope for process-wide state or as a member of the one object it guards,
// so it is constant-initialised (no set-up at load, no guarded static,
// nothing to delete); taken only through lockExclusive() below.
#include <windows.h>
#include <ddeml.h>
#include <objbase.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "core/string_list.h"

namespace unique_detail {
template <typename T>
bool notEmpty(T value)
{
    return value != T{};
}
inline bool validHandle(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
}  // namespace unique_detail

// Owns one T (a handle, or a storage record of a handle and what its close
// needs); releases it with Close when IsValid says there is something to
// release. Close may be any function taking a T (a Win32 stdcall one too).
template <typename T, auto Close, auto IsValid = &unique_detail::notEmpty<T>>
class Unique {
public:
    Unique() = default;
    explicit Unique(T value) : value_(value) {}
    Unique(Unique&& other) noexcept : value_(other.release()) {}
    Unique& operator=(Unique&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    ~Unique() { reset(); }

    explicit operator bool() const { return IsValid(value_); }
    T get() const { return value_; }
    // Releases what is held, then gives the empty slot to an out-parameter.
    T* put()
    {
        reset();
        return &value_;
    }
    T release()
    {
        T value = value_;
        value_ = T{};
        return value;
    }
    void reset(T value = T{})
    {
        if (IsValid(value_)) {
            const DWORD error = GetLastError();
            Close(value_);
            SetLastError(error);
        }
        value_ = value;
    }

private:
    T value_{};
};

// Storage records of the owners whose close needs more than the handle.
// The DC of a window from GetDC, released to that window; made from the DC
// alone, the screen's (GetDC(nullptr)).
struct WindowDC {
    WindowDC() = default;
    WindowDC(HDC dc, HWND window = nullptr) : dc(dc), window(window) {}
    operator HDC() const { return dc; }
    HDC dc = nullptr;
    HWND window = nullptr;
};
// An object selected into a DC and the one it replaced, put back on close:
// the object can then be deleted after this owner (declare it first).
struct Selection {
    HDC dc = nullptr;
    HGDIOBJ previous = nullptr;
};
inline Selection selectObject(HDC dc, HGDIOBJ object) { return {dc, SelectObject(dc, object)}; }
// A DDE string handle, freed through the instance that made it. Narrow
// (CP_WINANSI): the only DDE use is the browsers' WWW_OpenURL, whose
// service, topic and item are ASCII text.
struct DdeString {
    DWORD instance = 0;
    HSZ handle = nullptr;
    operator HSZ() const { return handle; }
};
inline DdeString ddeString(DWORD instance, const char* text)
{
    return {instance, DdeCreateStringHandleA(instance, text, CP_WINANSI)};
}
// A table from calloc of records whose string fields are malloc'd blocks; the
// first `count` records are filled (the filler sets count as it goes).
template <typename T>
struct RecordTable {
    T* records = nullptr;
    int32_t count = 0;
};

namespace unique_detail {
inline void freeBlock(void* block) { std::free(block); }
inline void deleteObject(HGDIOBJ object) { DeleteObject(object); }
inline void releaseWindowDC(WindowDC d) { ReleaseDC(d.window, d.dc); }
inline bool validWindowDC(WindowDC d) { return d.dc != nullptr; }
inline void restoreSelection(Selection s) { SelectObject(s.dc, s.previous); }
inline bool validSelection(Selection s) { return s.previous && s.previous != HGDI_ERROR; }
inline void freeDdeString(DdeString s) { DdeFreeStringHandle(s.instance, s.handle); }
inline bool validDdeString(DdeString s) { return s.handle != nullptr; }
template <typename T, auto... Fields>
void freeRecords(RecordTable<T> t)
{
    for (int32_t i = 0; i < t.count; ++i) (std::free(t.records[i].*Fields), ...);
    std::free(t.records);
}
template <typename T>
bool validRecords(RecordTable<T> t)
{
    return t.records != nullptr;
}
}  // namespace unique_detail

// Kernel handles (processes, threads, files, events, mappings): 0 and
// INVALID_HANDLE_VALUE both mean none.
using UniqueHandle = Unique<HANDLE, &CloseHandle, &unique_detail::validHandle>;
using UniqueFind = Unique<HANDLE, &FindClose, &unique_detail::validHandle>;
using UniqueView = Unique<LPVOID, &UnmapViewOfFile>;
using UniqueKey = Unique<HKEY, &RegCloseKey>;
using UniqueModule = Unique<HMODULE, &FreeLibrary>;
// A memory DC (CreateCompatibleDC, CreateDCA).
using UniqueDC = Unique<HDC, &DeleteDC>;
// A window's DC from GetDC: UniqueWindowDC screen(GetDC(nullptr)), or
// UniqueWindowDC dc(WindowDC{GetDC(window), window}).
using UniqueWindowDC = Unique<WindowDC, &unique_detail::releaseWindowDC, &unique_detail::validWindowDC>;
using UniqueBitmap = Unique<HBITMAP, &unique_detail::deleteObject>;
using UniqueIcon = Unique<HICON, &DestroyIcon>;
// A window the calling thread made (CreateWindowEx), destroyed on that thread.
using UniqueWindow = Unique<HWND, &DestroyWindow>;
using UniqueWideStringList = Unique<WideStringList*, &freeWideStringList>;
using UniqueDdeInstance = Unique<DWORD, &DdeUninitialize>;
using UniqueConversation = Unique<HCONV, &DdeDisconnect>;
using UniqueDdeData = Unique<HDDEDATA, &DdeFreeDataHandle>;
// A process attribute list that InitializeProcThreadAttributeList set up
// in memory the caller owns.
using UniqueAttributeList = Unique<LPPROC_THREAD_ATTRIBUTE_LIST, &DeleteProcThreadAttributeList>;
// A block from malloc or calloc.
template <typename T>
using UniqueMalloc = Unique<T*, &unique_detail::freeBlock>;
// A string the shell allocated with CoTaskMemAlloc (SHGetKnownFolderPath).
using UniqueCoTaskString = Unique<PWSTR, &CoTaskMemFree>;

//   UniqueDdeString topic(ddeString(instance, "WWW_OpenURL"));
using UniqueDdeString = Unique<DdeString, &unique_detail::freeDdeString, &unique_detail::validDdeString>;
//   UniqueSelection selected(selectObject(dc.get(), bitmap.get()));
using UniqueSelection = Unique<Selection, &unique_detail::restoreSelection, &unique_detail::validSelection>;
// A record table and the strings of its filled records:
//   using UniqueVerbTable = UniqueRecordTable<VerbEntry, &VerbEntry::ext, &VerbEntry::verb>;
//   UniqueVerbTable found;  iNativeFindVerbs(path, maxVerbs, found.put());  found.get().count
template <typename T, auto... Fields>
using UniqueRecordTable =
    Unique<RecordTable<T>, &unique_detail::freeRecords<T, Fields...>, &unique_detail::validRecords<T>>;

// An exclusive acquisition of an SRW lock, released once:
//   SRWLOCK gLock = SRWLOCK_INIT;  ...  auto held = lockExclusive(gLock);
using UniqueSrwExclusive = Unique<SRWLOCK*, &ReleaseSRWLockExclusive>;
[[nodiscard]] inline UniqueSrwExclusive lockExclusive(SRWLOCK& lock)
{
    AcquireSRWLockExclusive(&lock);
    return UniqueSrwExclusive(&lock);
}

// COM on the calling thread for one call (a scope, not a held value: no
// get, put or release). A thread that is already in an
// apartment of another model (RPC_E_CHANGED_MODE) can still make and use
// the in-process objects the library needs: the call carries on in that
// apartment and leaves it as it was. Only an initialisation this owner
// made is undone.
class ComApartment {
public:
    explicit ComApartment(DWORD model = COINIT_APARTMENTTHREADED) : result_(CoInitializeEx(nullptr, model)) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment()
    {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    // True when COM can be used on this thread now.
    explicit operator bool() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }
    HRESULT result() const { return result_; }

private:
    HRESULT result_;
};

// A COM interface pointer, released once.
//   ComPtr<IShellLinkW> link;  CoCreateInstance(..., IID_IShellLinkW, link.putVoid());
template <typename I>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(ComPtr&& other) noexcept : p_(other.release()) {}
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() { reset(); }

    explicit operator bool() const { return p_ != nullptr; }
    I* get() const { return p_; }
    I* operator->() const { return p_; }
    I** put()
    {
        reset();
        return &p_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }
    I* release()
    {
        I* p = p_;
        p_ = nullptr;
        return p;
    }
    void reset(I* p = nullptr)
    {
        if (p_) {
            const DWORD error = GetLastError();
            p_->Release();
            SetLastError(error);
        }
        p_ = p;
    }

private:
    I* p_ = nullptr;
};
