// No C++ exception crosses into the VM. The library's code is compiled into
// this suite with the JNI exports, so that the operator new it calls is the
// one below, which fails large allocations on request: the natives then
// answer errNoMemory, as for every other allocation that fails, and no
// std::bad_alloc reaches the VM's frames.
#include <jni.h>

#include <cstdlib>
#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

#include "COM_vardlow_trovask_LayerNatives.h"
#include "binding/no_exception.h"
#include "core/result_codes.h"
#include "display/icon_images.h"
#include "fake_jvm.h"

namespace {
// Allocations of at least this many bytes fail while it is not 0: the
// icon's pixels take 256 KB, the stand-in VM's own blocks far less.
size_t gFailFrom = 0;
}  // namespace

void* operator new(size_t size)
{
    if (gFailFrom != 0 && size >= gFailFrom) throw std::bad_alloc();
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }

namespace {

struct FailingAllocations {
    explicit FailingAllocations(size_t from) { gFailFrom = from; }
    ~FailingAllocations() { gFailFrom = 0; }
};

TEST(NoException, TheWallTurnsEveryExceptionIntoAResultCode)
{
    EXPECT_EQ(errNoMemory, resultOf([]() -> int32_t { throw std::bad_alloc(); }));
    EXPECT_EQ(errOperationFailed, resultOf([]() -> int32_t { throw std::runtime_error("x"); }));
    EXPECT_EQ(errOperationFailed, resultOf([]() -> int32_t { throw 7; }));
    EXPECT_EQ(errNoIcon, resultOf([] { return static_cast<int32_t>(errNoIcon); }));
}

TEST(NoException, AnIconWhosePixelsCannotBeHeldIsErrNoMemory)
{
    host::FakeJvm vm;
    const int32_t side = 256;
    jintArray pixels = vm.newIntArray(side * side, 0);
    jstring type = vm.newString(".txt");
    int32_t code = errNone;
    {
        FailingAllocations failing(64 * 1024);
        EXPECT_NO_THROW(code = Java_COM_vardlow_trovask_LayerNatives_nativeGetIconImage(vm.env(), nullptr, kIconOfType,
                                                                                        type, side, pixels));
    }
    EXPECT_EQ(errNoMemory, code);
    EXPECT_EQ(0, vm.intElements(pixels)[0]) << "written on failure";
    // With memory, the same call gives the icon.
    EXPECT_EQ(errNone, Java_COM_vardlow_trovask_LayerNatives_nativeGetIconImage(vm.env(), nullptr, kIconOfType, type,
                                                                                side, pixels));
}

}  // namespace
