// What FileInfo.read costs in natives against the bare sequence that gets
// the same facts, in the same process, on one existing file: the layer's
// nativeReadFileInfo through trovaskSN, the five natives of AppUtilsMSVM
// that give the same facts one at a time (attributes, executable type, three times),
// and bare CreateFileW + GetFileInformationByHandle + CloseHandle; prints the
// time per call and each ratio to the bare one-open sequence.
//   bench_file_record [PATH]   (default: this program)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "clock.h"
#include "core/unique.h"
#include "natives.h"
#include "vm.h"

namespace {
// Batches of each path alternate, so that a change of the machine's load
// falls on all of them alike; each path's time is its best round.
constexpr int kBatch = 100;
constexpr int kBatches = 20;
constexpr int kRounds = 5;

volatile DWORD sink = 0;

void bareCall(const std::wstring& path)
{
    const UniqueHandle h(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(h.get(), &info)) sink = sink + info.nFileSizeLow;
}

template <typename Call>
double timed(Call call)
{
    double t = seconds();
    for (int i = 0; i < kBatch; ++i) call();
    return seconds() - t;
}
}  // namespace

int main(int argc, char** argv)
{
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    const std::string path = argc > 1 ? argv[1] : self;
    const std::wstring wide(path.begin(), path.end());  // ASCII paths only

    host::Vm vm(host::loadBuild("trovaskSN"));
    vm.jvm()->recordCalls = false;
    host::StringRef p = vm.string(path);
    host::LongArray info = vm.longArray(5);
    host::IntArray word = vm.intArray(1), date = vm.intArray(6);
    auto layerCall = [&] { host::natives::nativeReadFileInfo(vm, p, info); };
    auto beforeCall = [&] {
        host::natives::nativeGetFileAttributes(vm, p, word);
        host::natives::nativeGetExecutableType(vm, p, word);
        for (int selector = 0; selector < 3; ++selector) host::natives::nativeGetFileDate(vm, selector, p, date);
    };
    double bare = 1e9, layer = 1e9, before = 1e9;
    for (int r = 0; r < kRounds; ++r) {
        double b = 0, l = 0, o = 0;
        for (int n = 0; n < kBatches; ++n) {
            b += timed([&] { bareCall(wide); });
            l += timed(layerCall);
            o += timed(beforeCall);
        }
        bare = std::min(bare, b / (kBatch * kBatches));
        layer = std::min(layer, l / (kBatch * kBatches));
        before = std::min(before, o / (kBatch * kBatches));
    }
    std::printf("%-34s %9.2f us/call\n", "bare one open", bare * 1e6);
    std::printf("%-34s %9.2f us/call  ratio %.3f\n", host::natives::nativeReadFileInfo, layer * 1e6, layer / bare);
    std::printf("%-34s %9.2f us/call  ratio %.3f\n", "attributes, type, three dates", before * 1e6, before / bare);
    return 0;
}
