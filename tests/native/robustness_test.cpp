// Random argument shapes against every exported native of every build: each
// call must return a code of the result table (or the native's documented
// other values), write nothing outside its arrays, misuse nothing of the VM
// and leave the host alive.
//   TROVASK_SWEEP_CALLS=200000 TROVASK_SWEEP_SEED=7 tools/wine-run build/bin/robustness_test.exe
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/result_codes.h"
#include "msjava/standin.h"
#include "natives.h"
#include "support/builds.h"

namespace {

struct Signature {
    const char* name;
    const char* parameters;
};
const Signature kSignatures[] = {
#define NATIVE_SIGNATURE(name, parameters) {#name, parameters},
#include "native_signatures.inc"
#undef NATIVE_SIGNATURE
};

enum class Kind { Int, String, IntArray, LongArray, StringArray, Object };

std::vector<Kind> parameterKinds(std::string_view d)
{
    std::vector<Kind> kinds;
    for (size_t i = 0; i < d.size();) {
        if (d.compare(i, 1, "I") == 0) {
            kinds.push_back(Kind::Int);
            i += 1;
        } else if (d.compare(i, 2, "[I") == 0) {
            kinds.push_back(Kind::IntArray);
            i += 2;
        } else if (d.compare(i, 2, "[J") == 0) {
            kinds.push_back(Kind::LongArray);
            i += 2;
        } else if (d.compare(i, 19, "[Ljava/lang/String;") == 0) {
            kinds.push_back(Kind::StringArray);
            i += 19;
        } else if (d.compare(i, 18, "Ljava/lang/String;") == 0) {
            kinds.push_back(Kind::String);
            i += 18;
        } else if (d.compare(i, 18, "Ljava/lang/Object;") == 0) {
            kinds.push_back(Kind::Object);
            i += 18;
        } else {
            ADD_FAILURE() << "unknown descriptor in " << d;
            return {};
        }
    }
    return kinds;
}

// What random input may not do to this machine: start programs, open URLs,
// write links outside the scratch directory, move anything to a bin, or act on handles, windows and
// processes that are not the test's own.
enum class Restriction {
    None,
    ArgumentChecksOnly,  // every call has a null or short reference
    // The first int is a search or version id: one the sweep holds open (of
    // either kind), a made-up one, or any int.
    HandleFirst,
};

Restriction restrictionOf(const std::string& native)
{
    static const std::map<std::string, Restriction> table = {
        {host::natives::nativeLaunchURL.name, Restriction::ArgumentChecksOnly},
        // The shell opens whatever an existing path names (a directory too).
        {host::natives::nativeOpenDocument.name, Restriction::ArgumentChecksOnly},
        // An item it takes would go to a bin outside the scratch directory.
        {host::natives::nativeMoveToRecycleBin.name, Restriction::ArgumentChecksOnly},
        {host::natives::nativeFindNextFile.name, Restriction::HandleFirst},
        {host::natives::nativeFindClose.name, Restriction::HandleFirst},
        {host::natives::nativeVIPVerQueryValue.name, Restriction::HandleFirst},
        {host::natives::nativeVIPGetFileVersionInfoEnd.name, Restriction::HandleFirst},
    };
    auto it = table.find(native);
    return it == table.end() ? Restriction::None : it->second;
}

// String parameters that name a file the native writes or creates: kept in
// the scratch directory.
bool writesToPath(const std::string& native, size_t parameter)
{
    return ((native == host::natives::nativeCreateFileAlias.name ||
             native == host::natives::nativeCreateVolumeAlias.name) &&
            parameter == 1) ||
           (native == host::natives::nativeFindAppsByExtension.name && parameter == 1) ||
           // A started program's output and error files.
           (native == host::natives::nativeStartApp.name && (parameter == 5 || parameter == 6)) ||
           (native == host::natives::nativeWriteShellLink.name && parameter == 0);
}

struct Sweep {
    std::mt19937 rng;
    const ScratchDir& scratch;
    std::vector<std::string> pathPool;

    Sweep(uint32_t seed, const ScratchDir& dir) : rng(seed), scratch(dir)
    {
        scratch.write("file.txt", "text");
        scratch.write("app.exe", "MZ");
        CreateDirectoryA(scratch.file("dir").c_str(), nullptr);
        pathPool = {scratch.file("file.txt"),
                    scratch.file("*"),
                    scratch.file("dir"),
                    scratch.file("app.exe"),
                    scratch.path(),
                    "C:\\",
                    "Z:\\",
                    "C:\\missing\\x.exe %1",
                    "\"C:\\no where\\a.exe\" \"%1\" %2",
                    ".txt",
                    ".exe",
                    "txt",
                    "C:",
                    "\\\\server\\share\\",
                    "C:\\windows\\system32\\*.dll"};
    }

    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }
    bool chance(int percent) { return static_cast<int>(pick(100)) < percent; }

    std::string randomBytes(size_t n)
    {
        std::string s(n, ' ');
        for (char& c : s) {
            unsigned v = static_cast<unsigned>(pick(255)) + 1;  // never a zero byte
            if (chance(70)) v = 0x20 + pick(0x5f);
            c = static_cast<char>(v);
        }
        return s;
    }

    std::string randomString()
    {
        static const size_t lengths[] = {0, 1, 2, 3, 8, 259, 260, 261, 511, 512, 513, 2047, 2048, 2049, 4000};
        if (chance(45)) {
            std::string s = pathPool[pick(pathPool.size())];
            if (chance(20)) s += randomBytes(pick(600));
            return s;
        }
        return randomBytes(lengths[pick(std::size(lengths))]);
    }

    // Ids handed out by successful calls, kept open for later calls to use,
    // close and end (a search or not), at most 8, the oldest ended first.
    std::deque<std::pair<int32_t, bool>> held;

    int32_t randomHandle()
    {
        if (!held.empty() && chance(40)) return held[pick(held.size())].first;
        // Small ids, of the first generation or another.
        if (chance(30)) return static_cast<int32_t>((pick(64) + 1) | (chance(50) ? pick(8192) << 16 : 0));
        return randomInt();
    }

    int32_t randomInt()
    {
        static const int32_t values[] = {0,    1,     -1,        2,         3,  4,   5,          6,
                                         7,    16,    18,        20,        32, 48,  255,        256,
                                         1024, 65536, INT32_MIN, INT32_MAX, -2, -16, 0x7ffffff3, 46341};
        if (chance(15)) return static_cast<int32_t>(rng());
        return values[pick(std::size(values))];
    }

    size_t randomLength(Kind kind)
    {
        static const size_t ints[] = {0,  1,  2,  3,   4,   5,   6,    7,    19,   20,   21,  39,
                                      40, 41, 60, 255, 256, 324, 1023, 1024, 1025, 2304, 4096};
        static const size_t strings[] = {0, 1, 2, 3, 4, 5, 8, 16, 64};
        if (kind == Kind::LongArray) return pick(4);
        if (kind == Kind::StringArray) return strings[pick(std::size(strings))];
        return ints[pick(std::size(ints))];
    }
};

class RobustnessTest : public BuildTest {};

// `calls` random calls of the natives `exported` of a build.
void sweepNatives(const std::string& build, const std::vector<std::string>& exported, long calls)
{
    const char* seedText = std::getenv("TROVASK_SWEEP_SEED");
    const uint32_t seed = seedText ? static_cast<uint32_t>(std::strtoul(seedText, nullptr, 0)) : 0x7a0b5u;
    ScratchDir scratch;
    Sweep sweep(seed, scratch);

    std::map<std::string, std::vector<Kind>> kinds;
    for (const Signature& s : kSignatures) kinds[s.name] = parameterKinds(s.parameters);

    std::map<int32_t, long> codes;
    long made = 0, overruns = 0, misuses = 0;
    std::unique_ptr<host::Vm> vm;
    std::map<std::string, host::Vm::Native> bound;
    for (long n = 0; n < calls; ++n) {
        // A fresh VM now and then keeps the fake heap small.
        if (n % 500 == 0) {
            vm = nullptr;
            standInReset();  // the stand-in VM's strings of the last round
            vm = std::make_unique<host::Vm>(host::loadBuild(build));
            if (vm->jni()) vm->jvm()->recordCalls = false;
            bound.clear();
            for (const std::string& name : exported) bound[name] = vm->bind(name.c_str());
        }
        const std::string& native = exported[sweep.pick(exported.size())];
        ASSERT_TRUE(kinds.count(native)) << native << " has no signature";
        const std::vector<Kind>& params = kinds[native];
        Restriction restriction = restrictionOf(native);

        std::vector<host::Arg> args;
        std::vector<host::Ref> arrays;
        bool forcedBad = false;
        for (size_t i = 0; i < params.size(); ++i) {
            Kind k = params[i];
            bool makeNull = sweep.chance(12) || (restriction == Restriction::ArgumentChecksOnly && !forcedBad &&
                                                 k != Kind::Int && sweep.chance(60));
            if (k == Kind::Int) {
                int32_t v = sweep.randomInt();
                // The handle-taking natives take their handle first.
                if (i == 0 && restriction == Restriction::HandleFirst) v = sweep.randomHandle();
                args.emplace_back(v);
                continue;
            }
            if (makeNull) {
                forcedBad = true;
                args.emplace_back(host::null);
                continue;
            }
            host::Ref r;
            switch (k) {
            case Kind::String:
                if (writesToPath(native, i))
                    r = vm->string(scratch.file("w" + std::to_string(sweep.pick(50))));
                else
                    r = vm->string(sweep.randomString());
                break;
            case Kind::Object: r = vm->string("reserved"); break;
            case Kind::IntArray:
                r = vm->intArray(sweep.randomLength(k));
                arrays.push_back(r);
                break;
            case Kind::LongArray:
                r = vm->longArray(sweep.randomLength(k));
                arrays.push_back(r);
                break;
            case Kind::StringArray: {
                r = vm->stringArray(sweep.randomLength(k));
                for (size_t e = 0; e < vm->length(r); ++e)
                    if (sweep.chance(60)) vm->setStringAt(r, e, vm->string(sweep.randomString()));
                arrays.push_back(r);
                break;
            }
            default: break;
            }
            args.emplace_back(r);
        }
        if (restriction == Restriction::ArgumentChecksOnly && !forcedBad) continue;

        const host::Vm::Native& entry = bound[native];
        ASSERT_EQ(entry.arguments, static_cast<int>(args.size())) << native << ": its signature and natives.inc differ";
        int32_t rc = vm->call(entry, args);
        ++made;

        // Start answers a handle or 0, never a code that Java would take for one.
        bool versionHandle = native == host::natives::nativeVIPGetFileVersionInfoStart.name && rc != 0;
        if (versionHandle) EXPECT_NE(errBadArgument, rc) << native;
        // Hold what a successful call handed over; end the oldest held id.
        if ((native == host::natives::nativeFindFirstFile.name && rc == 0) || versionHandle) {
            if (sweep.held.size() == 8) {
                auto [id, search] = sweep.held.front();
                sweep.held.pop_front();
                (search ? host::natives::nativeFindClose : host::natives::nativeVIPGetFileVersionInfoEnd)(*vm, id);
            }
            sweep.held.emplace_back(versionHandle ? rc : vm->intAt(host::Ref{args[1].slot}, 0), !versionHandle);
        }

        bool known = rc == 0 || resultCodeName(rc) != nullptr || versionHandle ||
                     (native == host::natives::nativeGetDriveDisplayName.name && rc == -1);
        EXPECT_TRUE(known) << native << " returned " << rc;
        ++codes[versionHandle ? 1 : rc];
        for (host::Ref a : arrays)
            if (!vm->guardsIntact(a)) {
                ++overruns;
                ADD_FAILURE() << native << " wrote outside an array";
            }
        std::vector<std::string> v = vm->violations();
        if (vm->jni()) {
            if (!vm->jvm()->pendingException.empty()) v.push_back("left " + vm->jvm()->pendingException + " pending");
            vm->jvm()->pendingException.clear();
            vm->jvm()->violations.clear();
        }
        if (!v.empty()) {
            ++misuses;
            ADD_FAILURE() << native << ": " << v.front();
            vm = nullptr;  // start clean
            n = (n / 500 + 1) * 500 - 1;
        }
    }
    std::printf(
        "[%s] sweep: %ld calls over %zu natives, %zu distinct results, overruns %ld, VM misuses %ld, crashes 0\n",
        build.c_str(), made, exported.size(), codes.size(), overruns, misuses);
    for (auto& [code, count] : codes)
        std::printf("    %-40s %ld\n",
                    code == 1    ? "(a version handle)"
                    : code == -1 ? "-1 (no display name)"
                                 : codeText(code).c_str(),
                    count);
    EXPECT_EQ(0, overruns);
    EXPECT_EQ(0, misuses);
    if (!vm) vm = std::make_unique<host::Vm>(host::loadBuild(build));
    for (auto [id, search] : sweep.held)
        (search ? host::natives::nativeFindClose : host::natives::nativeVIPGetFileVersionInfoEnd)(*vm, id);
    vm = nullptr;
}

TEST_P(RobustnessTest, RandomArgumentsGiveCodesAndWriteNothingOutside)
{
    const char* env = std::getenv("TROVASK_SWEEP_CALLS");
    sweepNatives(GetParam(), host::nativeNames(), env ? std::atol(env) : 20000);
}

// The typed layer's own natives, the JNI build's alone, swept apart so that
// the sweep of AppUtilsMSVM's natives stays the same in every build.
TEST_P(RobustnessTest, TheLayersNativesToo)
{
    if (GetParam() != "trovaskSN") GTEST_SKIP() << "the RNI builds have no layer natives";
    const char* env = std::getenv("TROVASK_SWEEP_LAYER_CALLS");
    sweepNatives(GetParam(), host::layerNativeNames(), env ? std::atol(env) : 20000);
}

TROVASK_ALL_BUILDS(RobustnessTest);

}  // namespace
