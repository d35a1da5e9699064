#pragma once
// One way to host any of the three builds: a Vm makes Java values in the
// form its build expects (JNI objects of the fake JVM, or RNI objects laid
// out as the Microsoft VM lays them out) and calls natives through the very
// entry points a VM uses.
//
//   host::Library lib = host::loadBuild("trovaskMS");
//   host::Vm vm(lib);
//   host::StringArray names = vm.stringArray(1);
//   int32_t rc = host::natives::nativeFindFirstFile(vm, vm.string("C:\\*"), handle, attrs, names);
//
// Callers name a native through its typed caller (natives.h); a sweep over
// every native binds them by name and calls them untyped.
#include <windows.h>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "fake_jvm.h"

namespace host {

namespace natives {
template <typename Signature>
struct Native;
}

enum class Binding { Jni, Rni };

struct Library {
    std::string name;  // "trovaskSN", "trovaskMS", "trovaskM2"
    HMODULE module = nullptr;
    Binding binding = Binding::Jni;
};

// The builds of this tree, in the order tests run them: trovaskSN,
// trovaskMS, trovaskM2 in 32 bits; trovaskSN alone in 64 bits.
const std::vector<std::string>& buildNames();

// Loads build `name` from the directory of the running executable (once per
// process; later calls return the same module). Aborts with a message when
// the DLL cannot be loaded.
Library loadBuild(const std::string& name);

// The entry point of a native in a build, by its VM-visible export name;
// nullptr when the build does not export it.
FARPROC findNative(const Library& lib, const char* javaName);

// The JNI argument bytes of a native from the list of natives; 0 if unknown.
int nativeArgumentBytes(const char* javaName);
// The names of AppUtilsMSVM's natives (src/natives.inc), in order.
std::vector<std::string> nativeNames();
// The names of the typed layer's natives (src/layer_natives.inc, class
// LayerNatives), in order: trovaskSN alone exports them.
std::vector<std::string> layerNativeNames();

// A reference to a Java object; 0 is null.
struct Ref {
    uintptr_t p = 0;
    explicit operator bool() const { return p != 0; }
};
// References of the kinds natives take (natives.h): what the Vm makes says
// its kind, so a typed caller refuses, at compile time, an array where a
// string goes. Each is a Ref for the Vm's accessors.
struct StringRef : Ref {};
struct IntArray : Ref {};
struct LongArray : Ref {};
struct StringArray : Ref {};

// Null, of whichever reference kind it is passed as.
struct Null {
    template <typename R, typename = std::enable_if_t<std::is_base_of_v<Ref, R>>>
    constexpr operator R() const
    {
        return R{};
    }
};
constexpr Null null{};

// An argument slot: an int or a reference (pointer-wide; an int is
// sign-extended, as a VM passes it).
struct Arg {
    Arg(int32_t v) : slot(static_cast<uintptr_t>(static_cast<intptr_t>(v))) {}
    Arg(Ref r) : slot(r.p) {}
    Arg(Null) : slot(0) {}
    uintptr_t slot;
};

// The values shared with the rig's Java tests (shared_values.inc).
namespace shared {
#define SHARED_VALUE(name, value) constexpr int32_t name = value;
#include "shared_values.inc"
#undef SHARED_VALUE
}  // namespace shared

// The value unwritten elements of new arrays hold, to tell "untouched"; the
// rig's Java tests preset theirs with the same one (Rig.UNSET).
constexpr int32_t kUnset = shared::UNSET;

struct Vm {
    explicit Vm(const Library& lib);
    Vm(const Vm&) = delete;
    Vm& operator=(const Vm&) = delete;
    ~Vm();

    const Library& library() const { return lib_; }
    bool jni() const { return lib_.binding == Binding::Jni; }

    StringRef string(std::string_view bytes);
    IntArray intArray(size_t length, int32_t fill = kUnset);
    LongArray longArray(size_t length, int64_t fill = kUnset);
    StringArray stringArray(size_t length);

    int32_t intAt(Ref array, size_t index) const;
    int64_t longAt(Ref array, size_t index) const;
    void setIntAt(Ref array, size_t index, int32_t value);
    int32_t* ints(Ref array) const;  // element 0, for bulk reads
    // nullopt for a null element.
    std::optional<std::string> stringAt(Ref array, size_t index) const;
    void setStringAt(Ref array, size_t index, StringRef string);
    size_t length(Ref array) const;
    bool guardsIntact(Ref array) const;

    // A native looked up once, as a VM binds it, for calls in a loop (a
    // typed caller's bind gives the same, typed).
    struct Native {
        FARPROC entry = nullptr;
        int arguments = 0;  // Java parameters
        const char* name = nullptr;
    };
    Native bind(const char* javaName) const;
    int32_t call(const Native& native, std::initializer_list<Arg> args);
    // For arguments made at run time, as a sweep over every native makes them.
    int32_t call(const Native& native, const std::vector<Arg>& args);
    uint32_t rniCompatibleVersion();

    // Misuse of the VM recorded so far (JNI: see FakeJvm; RNI: misuses
    // counted by the msjava stand-in during this Vm's calls).
    std::vector<std::string> violations() const;

    // The fake JVM behind a JNI Vm, for JNI-only checks; nullptr for RNI.
    FakeJvm* jvm() { return jvm_.get(); }

private:
    // Calls a native with its Java arguments; aborts when the native is not
    // exported or the argument count does not match its signature. Callers
    // name a native through its typed caller, which forwards here.
    template <typename Signature>
    friend struct natives::Native;
    int32_t call(const char* javaName, std::initializer_list<Arg> args);

    Library lib_;
    std::unique_ptr<FakeJvm> jvm_;
    std::deque<std::vector<uint32_t>> rniHeap_;
    long rniMisusesAtStart_ = 0;
    Ref rniArray(size_t length, size_t wordsPerElement, uint32_t fill);
    int32_t call(const Native& native, const Arg* args, size_t count);
};

// Directory of the running executable, with a trailing backslash.
std::string exeDirectory();

}  // namespace host
