// Walks a directory of 10,000 files through each build's natives and through
// bare FindFirstFileW/FindNextFileW in the same process, and prints entries
// per second, the time per entry and the ratio of the two.
//   bench_find_file [DIR]   (DIR is filled with 10,000 files when empty)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "binding/rni/rni.h"
#include "clock.h"
#include "core/codepage.h"
#include "core/handle_table.h"
#include "core/unique.h"
#include "fake_jvm.h"
#include "natives.h"
#include "vm.h"

namespace {
constexpr int kFiles = 10000;
constexpr int kRounds = 15;
constexpr int kSteps = 100000;

long bareWalk(const std::wstring& pattern)
{
    WIN32_FIND_DATAW d;
    const UniqueFind search(FindFirstFileW(pattern.c_str(), &d));
    if (!search) return 0;
    const HANDLE h = search.get();
    long n = 1;
    while (FindNextFileW(h, &d)) ++n;
    return n;
}

// The bare walk making each entry as a JNI native must, through the same VM:
// the name made with NewString, stored, its local reference deleted, the
// attributes stored. The natives' ratio against it is what the library adds
// to the VM's own work (in the test host, whose strings cost more than a
// real VM's).
long bareWalkThroughVm(host::Vm& vm, host::Ref attrs, host::Ref name, const std::wstring& pattern)
{
    JNIEnv* env = vm.jvm()->env();
    auto attributes = reinterpret_cast<jintArray>(attrs.p);
    auto names = reinterpret_cast<jobjectArray>(name.p);
    vm.jvm()->beginCall();
    WIN32_FIND_DATAW d;
    const UniqueFind search(FindFirstFileW(pattern.c_str(), &d));
    if (!search) return 0;
    const HANDLE h = search.get();
    long n = 0;
    do {
        jstring made =
            env->NewString(reinterpret_cast<const jchar*>(d.cFileName), static_cast<jsize>(lstrlenW(d.cFileName)));
        env->SetObjectArrayElement(names, 0, made);
        env->DeleteLocalRef(made);
        const jint word = static_cast<jint>(d.dwFileAttributes);
        env->SetIntArrayRegion(attributes, 0, 1, &word);
        ++n;
    } while (FindNextFileW(h, &d));
    return n;
}

// The same for an RNI native: the name in the VM's code page, made with the
// VM's makeJavaString, stored; the attributes stored.
long bareWalkThroughRni(host::Ref attrs, host::Ref name, const std::wstring& pattern)
{
    auto* attributes = reinterpret_cast<RniIntArray*>(attrs.p);
    auto* names = reinterpret_cast<RniStringArray*>(name.p);
    WIN32_FIND_DATAW d;
    const UniqueFind search(FindFirstFileW(pattern.c_str(), &d));
    if (!search) return 0;
    const HANDLE h = search.get();
    long n = 0;
    do {
        char text[MAX_PATH * 2];
        if (wideToAnsi(d.cFileName, text, sizeof text) != errNone) break;
        names->elements[0] = makeJavaString(text, lstrlenA(text));
        attributes->elements[0] = static_cast<int32_t>(d.dwFileAttributes);
        ++n;
    } while (FindNextFileW(h, &d));
    return n;
}

// Nanoseconds per FindNextFileW on a search already at its end: what a
// step costs beyond the system's work.
double bareExhaustedStep(const std::wstring& pattern)
{
    WIN32_FIND_DATAW d;
    const UniqueFind search(FindFirstFileW(pattern.c_str(), &d));
    if (!search) return 0;
    const HANDLE h = search.get();
    while (FindNextFileW(h, &d)) {}
    double t = seconds();
    for (int i = 0; i < kSteps; ++i) FindNextFileW(h, &d);
    t = seconds() - t;
    return 1e9 * t / kSteps;
}

// Nanoseconds per use of an open id (what each step of a walk asks of the
// handle table), on a table of its own.
double handleUse()
{
    HandleTable table;
    int object = 0;
    const int32_t id = addHandle(table, HandleKind::Search, &object, nullptr);
    double best = 1e9;
    for (int r = 0; r < 5; ++r) {
        double t = seconds();
        for (int i = 0; i < kSteps; ++i) {
            HandleUse use = useHandle(table, HandleKind::Search, id);
            if (!use) return 0;
        }
        best = std::min(best, seconds() - t);
    }
    removeHandle(table, HandleKind::Search, id);
    return 1e9 * best / kSteps;
}

// The natives bound once, as a VM binds them.
struct Walker {
    host::natives::BoundOf<host::natives::nativeFindFirstFile> first;
    host::natives::BoundOf<host::natives::nativeFindNextFile> next;
    host::natives::BoundOf<host::natives::nativeFindClose> close;
    explicit Walker(host::Vm& vm)
        : first(host::natives::nativeFindFirstFile.bind(vm)),
          next(host::natives::nativeFindNextFile.bind(vm)),
          close(host::natives::nativeFindClose.bind(vm))
    {}
};

// The same through the natives.
double nativeExhaustedStep(host::Vm& vm, const Walker& w, host::StringRef pattern, host::IntArray handle,
                           host::IntArray attrs, host::StringArray name)
{
    if (w.first(pattern, handle, attrs, name) != 0) return 0;
    int32_t search = vm.intAt(handle, 0);
    while (w.next(search, attrs, name) == 0) {}
    double t = seconds();
    for (int i = 0; i < kSteps; ++i) w.next(search, attrs, name);
    t = seconds() - t;
    w.close(search);
    return 1e9 * t / kSteps;
}

long nativeWalk(host::Vm& vm, const Walker& w, host::StringRef pattern, host::IntArray handle, host::IntArray attrs,
                host::StringArray name)
{
    if (w.first(pattern, handle, attrs, name) != 0) return 0;
    int32_t search = vm.intAt(handle, 0);
    long n = 1;
    while (w.next(search, attrs, name) == 0) ++n;
    w.close(search);
    return n;
}
}

int main(int argc, char** argv)
{
    std::string dir;
    if (argc > 1) {
        dir = argv[1];
    } else {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        dir = std::string(temp) + "trovask-bench";
    }
    CreateDirectoryA(dir.c_str(), nullptr);
    std::string pattern = dir + "\\*";
    const std::wstring widePattern(pattern.begin(), pattern.end());  // an ASCII path
    if (bareWalk(widePattern) < kFiles) {
        for (int i = 0; i < kFiles; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "\\file-%05d.dat", i);
            UniqueHandle(CreateFileA((dir + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        }
    }

    // Best of several rounds for each, interleaved so both see the same cache.
    double bare = 1e9;
    long bareEntries = 0;
    for (int r = 0; r < kRounds; ++r) {
        double t = seconds();
        bareEntries = bareWalk(widePattern);
        bare = std::min(bare, seconds() - t);
    }
    std::printf("%-10s %8ld entries  %12.0f entries/s  %6.0f ns/entry\n", "bare", bareEntries, bareEntries / bare,
                1e9 * bare / bareEntries);
    std::printf("%-10s a use of a search id: %.1f ns\n", "table", handleUse());
    for (const std::string& build : host::buildNames()) {
        host::Vm vm(host::loadBuild(build));
        if (vm.jni()) vm.jvm()->recordCalls = false;
        Walker walker(vm);
        double best = 1e9;
        long entries = 0;
        // The ratio of each round's two walks, taken back to back, so that a
        // load the machine takes on meanwhile weighs on both; the median of
        // them stays where the best times of a busy machine move about.
        std::vector<double> ratios;
        for (int r = 0; r < kRounds; ++r) {
            host::StringRef p = vm.string(pattern);
            host::IntArray handle = vm.intArray(1), attrs = vm.intArray(1);
            host::StringArray name = vm.stringArray(1);
            double t = seconds();
            entries = nativeWalk(vm, walker, p, handle, attrs, name);
            const double walked = seconds() - t;
            best = std::min(best, walked);
            double b = seconds();
            bareWalk(widePattern);
            const double bareWalked = seconds() - b;
            bare = std::min(bare, bareWalked);
            ratios.push_back(walked / bareWalked);
        }
        std::sort(ratios.begin(), ratios.end());
        std::printf("%-10s %8ld entries  %12.0f entries/s  %6.0f ns/entry  ratio %.3f (median of rounds %.3f)\n",
                    build.c_str(), entries, entries / best, 1e9 * best / entries, best / bare,
                    ratios[ratios.size() / 2]);
        {
            // Against the bare walk that makes the same strings through the same VM.
            std::vector<double> vmRatios;
            double bareVm = 1e9;
            for (int r = 0; r < kRounds; ++r) {
                host::StringRef p = vm.string(pattern);
                host::IntArray handle = vm.intArray(1), attrs = vm.intArray(1);
                host::StringArray name = vm.stringArray(1);
                double t = seconds();
                nativeWalk(vm, walker, p, handle, attrs, name);
                const double walked = seconds() - t;
                double b = seconds();
                if (vm.jni())
                    bareWalkThroughVm(vm, attrs, name, widePattern);
                else
                    bareWalkThroughRni(attrs, name, widePattern);
                const double bareWalked = seconds() - b;
                bareVm = std::min(bareVm, bareWalked);
                vmRatios.push_back(walked / bareWalked);
            }
            std::sort(vmRatios.begin(), vmRatios.end());
            std::printf("%-10s bare through the VM: %6.0f ns/entry  ratio %.3f (median of rounds %.3f)\n",
                        build.c_str(), 1e9 * bareVm / entries, best / bareVm, vmRatios[vmRatios.size() / 2]);
        }
        double step = 1e9, bareStep = 1e9;
        for (int r = 0; r < 3; ++r) {
            host::StringRef p = vm.string(pattern);
            host::IntArray handle = vm.intArray(1), attrs = vm.intArray(1);
            host::StringArray name = vm.stringArray(1);
            step = std::min(step, nativeExhaustedStep(vm, walker, p, handle, attrs, name));
            bareStep = std::min(bareStep, bareExhaustedStep(widePattern));
        }
        std::printf("%-10s a step at the end: %.0f ns (bare %.0f ns)\n", build.c_str(), step, bareStep);
    }
    return 0;
}
