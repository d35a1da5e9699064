#include "vm.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "msjava/standin.h"

namespace host {
namespace {

// Every native of both lists, with its class; the layer's come last.
struct NativeEntry {
    const char* name;
    int bytes;
    bool layer;
};
const NativeEntry kNatives[] = {
#define NATIVE(name, bytes, ...) {#name, bytes, false},
#include "natives.inc"
#undef NATIVE
#define NATIVE(name, bytes, ...) {#name, bytes, true},
#include "layer_natives.inc"
#undef NATIVE
};

const NativeEntry* nativeEntry(const char* javaName)
{
    for (const NativeEntry& e : kNatives)
        if (std::strcmp(e.name, javaName) == 0) return &e;
    return nullptr;
}

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "host: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

// Calling conventions: JNI natives are __stdcall, RNI natives __cdecl, in
// 32 bits; x86-64 has one convention.
struct Stdcall {};
struct Cdecl {};

template <typename Conv, size_t... I>
int32_t invoke(FARPROC fn, const uintptr_t* a, std::index_sequence<I...>)
{
    using Slot = uintptr_t;
#ifdef _WIN64
    using F = int32_t (*)(decltype((void)I, Slot{})...);
    return reinterpret_cast<F>(fn)(a[I]...);
#else
    if constexpr (std::is_same_v<Conv, Stdcall>) {
        using F = int32_t(__stdcall*)(decltype((void)I, Slot{})...);
        return reinterpret_cast<F>(fn)(a[I]...);
    } else {
        using F = int32_t(__cdecl*)(decltype((void)I, Slot{})...);
        return reinterpret_cast<F>(fn)(a[I]...);
    }
#endif
}

constexpr size_t kMaxSlots = 11;  // JNIEnv, class and up to 9 Java parameters

// A call of n slots through the entry of a table made for 0 to kMaxSlots.
template <typename Conv, size_t... N>
int32_t invokeSlots(FARPROC fn, const uintptr_t* a, size_t n, std::index_sequence<N...>)
{
    using Invoker = int32_t (*)(FARPROC, const uintptr_t*);
    static constexpr Invoker bySlots[] = {
        [](FARPROC f, const uintptr_t* s) { return invoke<Conv>(f, s, std::make_index_sequence<N>{}); }...};
    if (n >= sizeof...(N)) fail("too many arguments");
    return bySlots[n](fn, a);
}

template <typename Conv>
int32_t invokeSlots(FARPROC fn, const uintptr_t* a, size_t n)
{
    return invokeSlots<Conv>(fn, a, n, std::make_index_sequence<kMaxSlots + 1>{});
}

// RNI array object: guard words, the reserved word, the length, the elements,
// guard words. A Ref points at the reserved word.
constexpr size_t kRniHeaderWords = 2;

uint32_t* rniWords(Ref r) { return reinterpret_cast<uint32_t*>(r.p); }

}  // namespace

const std::vector<std::string>& buildNames()
{
#ifdef _WIN64
    static const std::vector<std::string> names = {"trovaskSN"};
#else
    static const std::vector<std::string> names = {"trovaskSN", "trovaskMS", "trovaskM2"};
#endif
    return names;
}

std::string exeDirectory()
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string s(path, n);
    return s.substr(0, s.find_last_of("\\/") + 1);
}

Library loadBuild(const std::string& name)
{
    static std::mutex lock;
    static std::map<std::string, Library> loaded;
    std::lock_guard<std::mutex> g(lock);
    auto it = loaded.find(name);
    if (it != loaded.end()) return it->second;
    Library lib;
    lib.name = name;
    lib.binding = name == "trovaskSN" ? Binding::Jni : Binding::Rni;
    std::string path = exeDirectory() + name + ".dll";
    lib.module = LoadLibraryA(path.c_str());
    if (!lib.module) fail("cannot load " + path + ", error " + std::to_string(GetLastError()));
    loaded[name] = lib;
    return lib;
}

int nativeArgumentBytes(const char* javaName)
{
    const NativeEntry* e = nativeEntry(javaName);
    return e ? e->bytes : 0;
}

std::vector<std::string> nativeNames()
{
    std::vector<std::string> names;
    for (const NativeEntry& e : kNatives)
        if (!e.layer) names.emplace_back(e.name);
    return names;
}

std::vector<std::string> layerNativeNames()
{
    std::vector<std::string> names;
    for (const NativeEntry& e : kNatives)
        if (e.layer) names.emplace_back(e.name);
    return names;
}

FARPROC findNative(const Library& lib, const char* javaName)
{
    const NativeEntry* e = nativeEntry(javaName);
    if (!e) return nullptr;
    const std::string cls = e->layer ? "LayerNatives_" : "AppUtilsMSVM_";
    std::string exportName;
    if (lib.binding == Binding::Jni) {
#ifdef _WIN64
        exportName = "Java_COM_vardlow_trovask_" + cls + javaName;
#else
        exportName = "_Java_COM_vardlow_trovask_" + cls + javaName + "@" + std::to_string(e->bytes);
#endif
    } else {
        // Under its RNI name, which no build exports for a layer native.
        exportName = "COM_vardlow_trovask_" + cls + javaName;
    }
    return GetProcAddress(lib.module, exportName.c_str());
}

Vm::Vm(const Library& lib) : lib_(lib)
{
    if (jni()) {
        jvm_ = std::make_unique<FakeJvm>();
    } else {
        StandInCounters c;
        standInCounters(&c);
        rniMisusesAtStart_ = c.misuses;
    }
}

Vm::~Vm() = default;

StringRef Vm::string(std::string_view bytes)
{
    if (jni()) return StringRef{{reinterpret_cast<uintptr_t>(jvm_->newString(std::string(bytes)))}};
    return StringRef{{reinterpret_cast<uintptr_t>(standInNewString(bytes.data(), static_cast<int>(bytes.size())))}};
}

Ref Vm::rniArray(size_t length, size_t wordsPerElement, uint32_t fill)
{
    rniHeap_.emplace_back(kGuardWords + kRniHeaderWords + length * wordsPerElement + kGuardWords, kGuardValue);
    std::vector<uint32_t>& v = rniHeap_.back();
    uint32_t* object = v.data() + kGuardWords;
    object[0] = 0;
    object[1] = static_cast<uint32_t>(length);
    for (size_t i = 0; i < length * wordsPerElement; ++i) object[kRniHeaderWords + i] = fill;
    return Ref{reinterpret_cast<uintptr_t>(object)};
}

IntArray Vm::intArray(size_t length, int32_t fill)
{
    if (jni()) return IntArray{{reinterpret_cast<uintptr_t>(jvm_->newIntArray(length, fill))}};
    return IntArray{rniArray(length, 1, static_cast<uint32_t>(fill))};
}

LongArray Vm::longArray(size_t length, int64_t fill)
{
    if (jni()) return LongArray{{reinterpret_cast<uintptr_t>(jvm_->newLongArray(length, fill))}};
    Ref r = rniArray(length, 2, 0);
    for (size_t i = 0; i < length; ++i) {
        rniWords(r)[kRniHeaderWords + 2 * i] = static_cast<uint32_t>(fill);
        rniWords(r)[kRniHeaderWords + 2 * i + 1] = static_cast<uint32_t>(static_cast<uint64_t>(fill) >> 32);
    }
    return LongArray{r};
}

StringArray Vm::stringArray(size_t length)
{
    if (jni()) return StringArray{{reinterpret_cast<uintptr_t>(jvm_->newObjectArray(length))}};
    return StringArray{rniArray(length, 1, 0)};
}

size_t Vm::length(Ref array) const
{
    if (jni()) return FakeJvm::object(reinterpret_cast<jobject>(array.p))->length;
    return rniWords(array)[1];
}

int32_t* Vm::ints(Ref array) const
{
    if (jni()) return jvm_->intElements(reinterpret_cast<jintArray>(array.p));
    return reinterpret_cast<int32_t*>(rniWords(array) + kRniHeaderWords);
}

int32_t Vm::intAt(Ref array, size_t index) const
{
    if (index >= length(array)) fail("intAt out of range");
    return ints(array)[index];
}

void Vm::setIntAt(Ref array, size_t index, int32_t value)
{
    if (index >= length(array)) fail("setIntAt out of range");
    ints(array)[index] = value;
}

int64_t Vm::longAt(Ref array, size_t index) const
{
    if (index >= length(array)) fail("longAt out of range");
    if (jni()) return jvm_->longElements(reinterpret_cast<jlongArray>(array.p))[index];
    const uint32_t* w = rniWords(array) + kRniHeaderWords + 2 * index;
    return static_cast<int64_t>(static_cast<uint64_t>(w[0]) | (static_cast<uint64_t>(w[1]) << 32));
}

std::optional<std::string> Vm::stringAt(Ref array, size_t index) const
{
    if (index >= length(array)) fail("stringAt out of range");
    if (jni()) {
        JavaObject* e = FakeJvm::object(reinterpret_cast<jobject>(array.p))->objects[index];
        if (!e) return std::nullopt;
        return e->utf;
    }
    auto* s = reinterpret_cast<StandInString*>(rniWords(array)[kRniHeaderWords + index]);
    if (!s) return std::nullopt;
    if (s->magic != kStandInStringMagic) fail("stringAt: element is not a stand-in string");
    return std::string(s->text, s->length);
}

void Vm::setStringAt(Ref array, size_t index, StringRef string)
{
    if (index >= length(array)) fail("setStringAt out of range");
    if (jni())
        FakeJvm::object(reinterpret_cast<jobject>(array.p))->objects[index] =
            FakeJvm::object(reinterpret_cast<jobject>(string.p));
    else
        rniWords(array)[kRniHeaderWords + index] = static_cast<uint32_t>(string.p);
}

bool Vm::guardsIntact(Ref array) const
{
    if (jni()) return jvm_->guardsIntact(reinterpret_cast<jobject>(array.p));
    const uint32_t* object = rniWords(array);
    const uint32_t* before = object - kGuardWords;
    // The element size is not recorded; string and int arrays use one word
    // an element, long arrays two: find which end of storage holds guards.
    size_t len = object[1];
    for (size_t i = 0; i < kGuardWords; ++i)
        if (before[i] != static_cast<uint32_t>(kGuardValue)) return false;
    for (size_t wordsPer : {size_t{1}, size_t{2}}) {
        const uint32_t* after = object + kRniHeaderWords + len * wordsPer;
        bool ok = true;
        for (size_t i = 0; i < kGuardWords; ++i)
            if (after[i] != static_cast<uint32_t>(kGuardValue)) ok = false;
        if (ok) return true;
    }
    return false;
}

Vm::Native Vm::bind(const char* javaName) const
{
    int bytes = nativeArgumentBytes(javaName);
    if (bytes == 0) fail(std::string("unknown native ") + javaName);
    FARPROC fn = findNative(lib_, javaName);
    if (!fn) fail(lib_.name + " does not export " + javaName);
    return Native{fn, bytes / 4 - 2, javaName};
}

int32_t Vm::call(const char* javaName, std::initializer_list<Arg> args) { return call(bind(javaName), args); }

int32_t Vm::call(const Native& native, std::initializer_list<Arg> args)
{
    return call(native, args.begin(), args.size());
}

int32_t Vm::call(const Native& native, const std::vector<Arg>& args) { return call(native, args.data(), args.size()); }

int32_t Vm::call(const Native& native, const Arg* args, size_t count)
{
    if (static_cast<int>(count) != native.arguments)
        fail(std::string(native.name) + " takes " + std::to_string(native.arguments) + " arguments");
    if (count + 2 > kMaxSlots) fail(std::string(native.name) + ": more arguments than the host passes");
    uintptr_t slots[kMaxSlots];
    size_t n = 0;
    if (jni()) {
        slots[n++] = reinterpret_cast<uintptr_t>(jvm_->env());
        slots[n++] = 0;  // the class: never used by static natives
        for (size_t i = 0; i < count; ++i) slots[n++] = args[i].slot;
        jvm_->beginCall();
        int32_t rc = invokeSlots<Stdcall>(native.entry, slots, n);
        // A VM out of memory throws its error into Java when the native
        // returns; any other exception left pending is the native's fault
        // and stays for the test to see.
        jvm_->thrownOnReturn.clear();
        if (jvm_->pendingException == host::FakeJvm::kOutOfMemory) {
            jvm_->thrownOnReturn = jvm_->pendingException;
            jvm_->pendingException.clear();
        }
        return rc;
    }
    slots[n++] = 0;  // the leading argument RNI natives ignore
    for (size_t i = 0; i < count; ++i) slots[n++] = args[i].slot;
    return invokeSlots<Cdecl>(native.entry, slots, n);
}

uint32_t Vm::rniCompatibleVersion()
{
    using F = uint32_t(__cdecl*)();
    FARPROC fn = GetProcAddress(lib_.module, "RNIGetCompatibleVersion");
    if (!fn) fail(lib_.name + " does not export RNIGetCompatibleVersion");
    return reinterpret_cast<F>(fn)();
}

std::vector<std::string> Vm::violations() const
{
    if (jni()) {
        std::vector<std::string> v = jvm_->violations;
        if (jvm_->outstandingStringChars != 0) v.push_back("string chars not released");
        if (jvm_->pinnedArrays() != 0) v.push_back("array elements not released");
        return v;
    }
    StandInCounters c;
    standInCounters(&c);
    if (c.misuses != rniMisusesAtStart_)
        return {"msjava stand-in misused " + std::to_string(c.misuses - rniMisusesAtStart_) + " times"};
    return {};
}

}  // namespace host
