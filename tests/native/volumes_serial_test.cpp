// Drive letters defined for a test: one that the system reports but that
// leads nowhere, and more drives than a VM has local references for.
// Defining one changes what every process sees (and Wine's drive
// enumeration can skip entries while the set changes), so these cases run
// alone.
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/result_codes.h"
#include "core/unique.h"
#include "natives.h"
#include "support/builds.h"
#include "support/volumes_system.h"

using host::Ref;
using namespace volumes_system;

namespace {

// A drive letter the system reports but that leads nowhere: mapped to a
// directory that does not exist. Removed again when the object goes.
struct DanglingDrive {
    std::string drive = unusedDrive();
    bool defined = false;
    DanglingDrive()
    {
        std::string target = "C:\\trovask-missing-" + std::to_string(GetCurrentProcessId());
        if (!drive.empty()) defined = DefineDosDeviceA(0, drive.c_str(), target.c_str()) != 0;
    }
    ~DanglingDrive()
    {
        if (defined) DefineDosDeviceA(DDD_REMOVE_DEFINITION, drive.c_str(), nullptr);
    }
    std::string root() const { return drive + "\\"; }
};

class DanglingDriveTest : public BuildTest {};

TEST_P(DanglingDriveTest, IsLeftOutOfTheListAndAnsweredAsTheSystemAnswers)
{
    DanglingDrive dangling;
    ASSERT_TRUE(dangling.defined) << "DefineDosDeviceA " << dangling.drive;
    const std::string root = dangling.root();
    std::vector<std::string> reported = reportedRoots();
    ASSERT_NE(reported.end(), std::find(reported.begin(), reported.end(), root));

    // The list: every searchable drive, without the dangling one, and only
    // as many roots written as listed.
    host::IntArray count = vm().intArray(1);
    host::StringArray roots = vm().stringArray(26);
    ASSERT_CODE(0, host::natives::nativeGetVolumes(vm(), 26, count, roots));
    std::vector<std::string> listed;
    for (int32_t i = 0; i < vm().intAt(count, 0); ++i) listed.push_back(vm().stringAt(roots, i).value_or("(null)"));
    EXPECT_EQ(searchableRoots(), listed);
    EXPECT_EQ(listed.end(), std::find(listed.begin(), listed.end(), root));
    EXPECT_LT(listed.size(), reported.size());
    for (size_t i = listed.size(); i < 26; ++i) EXPECT_FALSE(vm().stringAt(roots, i)) << i;
    EXPECT_TRUE(vm().guardsIntact(roots));

    // Information: nothing written.
    host::StringArray names = vm().stringArray(2);
    host::IntArray values = vm().intArray(3);
    EXPECT_CODE(errVolumeInfo, host::natives::nativeGetVolumeInformation(vm(), vm().string(root), names, values));
    EXPECT_FALSE(vm().stringAt(names, 0));
    EXPECT_FALSE(vm().stringAt(names, 1));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(host::kUnset, vm().intAt(values, i));

    // The flag word, from the drive type and volume the system reports.
    FlagAnswer expected = systemFlagWord(root);
    for (const auto& native : {host::natives::nativeGetVolumeFlags, host::natives::nativeGetVolumeReadFlagsMask}) {
        host::IntArray flags = vm().intArray(1);
        EXPECT_CODE(expected.code, native(vm(), vm().string(root), flags)) << native;
        EXPECT_EQ(expected.word, vm().intAt(flags, 0)) << native;
    }

    // Capacity: zeros.
    DWORD a, b, c, d;
    ASSERT_FALSE(GetDiskFreeSpaceA(root.c_str(), &a, &b, &c, &d));
    host::LongArray capacity = vm().longArray(2);
    EXPECT_CODE(errDiskFreeSpace, host::natives::nativeGetVolumeCapInfo(vm(), vm().string(root), capacity));
    EXPECT_EQ(0, vm().longAt(capacity, 0));
    EXPECT_EQ(0, vm().longAt(capacity, 1));
}

TROVASK_ALL_BUILDS(DanglingDriveTest);

// Drive letters mapped to /tmp, until the system reports at least `total`
// drives; removed again when the object goes. Through Wine's mount manager,
// as its configuration tool defines drives: a drive that DefineDosDevice
// maps to a directory is reported but cannot be searched on Wine
// (tools/repro/dos_device_drive.cpp).
struct ExtraDrives {
    std::vector<char> letters;
    explicit ExtraDrives(size_t total)
    {
        while (reportedRoots().size() < total) {
            std::string drive = unusedDrive();
            if (drive.empty() || !defineUnixDrive(drive[0], "/tmp")) break;
            letters.push_back(drive[0]);
        }
    }
    ~ExtraDrives()
    {
        for (char letter : letters) defineUnixDrive(letter, nullptr);
    }
    // Wine's IOCTL_MOUNTMGR_DEFINE_UNIX_DRIVE and its record
    // (include/ddk/mountmgr.h); no mount point removes the drive.
    static bool defineUnixDrive(char letter, const char* mountPoint)
    {
        struct UnixDrive {
            ULONG size, type, fsType;
            DWORD serial;
            ULONGLONG unixDevice;
            WCHAR letter;
            USHORT mountPointOffset, deviceOffset, labelOffset;
        };
        constexpr DWORD kDefineUnixDrive =
            CTL_CODE(static_cast<ULONG>('m'), 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);
        const size_t pathBytes = mountPoint ? strlen(mountPoint) + 1 : 0;
        std::vector<char> request(sizeof(UnixDrive) + pathBytes);
        UnixDrive* drive = reinterpret_cast<UnixDrive*>(request.data());
        drive->size = static_cast<ULONG>(request.size());
        drive->type = mountPoint ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
        drive->letter = static_cast<WCHAR>(letter - 'A' + 'a');
        if (mountPoint) {
            drive->mountPointOffset = sizeof(UnixDrive);
            memcpy(request.data() + sizeof(UnixDrive), mountPoint, pathBytes);
        }
        const UniqueHandle manager(CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!manager) return false;
        DWORD returned;
        return DeviceIoControl(manager.get(), kDefineUnixDrive, request.data(), static_cast<DWORD>(request.size()),
                               nullptr, 0, &returned, nullptr) != FALSE;
    }
};

class ManyDrivesTest : public BuildTest {};

TEST_P(ManyDrivesTest, ListHoldsOneLocalReferenceAtATime)
{
    // More roots than the 16 local references a VM guarantees at once (the
    // fake JVM fails the call past them): each is given back once stored.
    ExtraDrives extra(20);
    const std::vector<std::string> expected = searchableRoots();
    ASSERT_LE(20u, expected.size()) << "drives defined: " << extra.letters.size();
    host::IntArray count = vm().intArray(1);
    host::StringArray roots = vm().stringArray(26);
    ASSERT_CODE(0, host::natives::nativeGetVolumes(vm(), 26, count, roots));
    std::vector<std::string> listed;
    for (int32_t i = 0; i < vm().intAt(count, 0); ++i) listed.push_back(vm().stringAt(roots, i).value_or("(null)"));
    EXPECT_EQ(expected, listed);
    if (jni()) EXPECT_GE(1u, vm().jvm()->mostLocals);
    // A volume's two names: two strings, each given back once stored.
    host::StringArray names = vm().stringArray(2);
    host::IntArray values = vm().intArray(3);
    EXPECT_CODE(0, host::natives::nativeGetVolumeInformation(vm(), vm().string("C:\\"), names, values));
    if (jni()) EXPECT_GE(2u, vm().jvm()->mostLocals);
}

TROVASK_ALL_BUILDS(ManyDrivesTest);

}  // namespace
