// The ids Java holds for searches and version blocks: the handle table on
// its own, then through the natives of every build (made-up, closed and
// doubly closed ids, ids of the other kind, searches opened and closed by
// eight threads at once, a search closed while another thread walks it, a
// closed id through ten thousand later opens).
#include <windows.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/handle_table.h"
#include "core/result_codes.h"
#include "core/unique.h"
#include "natives.h"
#include "support/builds.h"

using host::Ref;

namespace {

// Objects whose release the tests count: a release names its object, so a
// wrong or second release shows.
struct Counted {
    std::atomic<int> releases{0};
};
void releaseCounted(void* object) { static_cast<Counted*>(object)->releases.fetch_add(1); }

bool readsAsResultCode(int32_t id) { return (static_cast<uint32_t>(id) & 0xFFFF0000u) == 0x20000000u; }

TEST(HandleTable, IdsAreSmallPositiveNeverResultCodesAndNameTheirObjects)
{
    HandleTable table;
    std::vector<Counted> objects(300);
    std::set<int32_t> ids;
    for (Counted& o : objects) {
        int32_t id = addHandle(table, HandleKind::Search, &o, &releaseCounted);
        EXPECT_GT(id, 0);
        EXPECT_LT(id, 0x20000000);
        EXPECT_FALSE(readsAsResultCode(id));
        EXPECT_TRUE(ids.insert(id).second) << "id " << id << " given twice";
        HandleUse use = useHandle(table, HandleKind::Search, id);
        ASSERT_TRUE(use);
        EXPECT_EQ(&o, use.object());
    }
    EXPECT_EQ(300u, liveHandleCount(table));
    for (int32_t id : ids) EXPECT_TRUE(removeHandle(table, HandleKind::Search, id));
    for (Counted& o : objects) EXPECT_EQ(1, o.releases.load());
    EXPECT_EQ(0u, liveHandleCount(table));
}

TEST(HandleTable, MadeUpClosedAndDoublyClosedIdsFindNothing)
{
    HandleTable table;
    Counted search, block;
    const int32_t id = addHandle(table, HandleKind::Search, &search, &releaseCounted);
    const int32_t other = addHandle(table, HandleKind::VersionBlock, &block, &releaseCounted);
    const int32_t madeUp[] = {0,
                              -1,
                              INT_MIN,
                              INT_MAX,
                              0x20000009,
                              id + 2,
                              id + 0x10000,
                              id - 0x10000,
                              id | 0x10000000,
                              0xFFFF,
                              static_cast<int32_t>(0x8000FFFF)};
    for (int32_t bad : madeUp) {
        if (bad == id || bad == other) continue;
        EXPECT_FALSE(useHandle(table, HandleKind::Search, bad)) << bad;
        EXPECT_FALSE(removeHandle(table, HandleKind::Search, bad)) << bad;
    }
    // An id of the other kind is not live for this one.
    EXPECT_FALSE(useHandle(table, HandleKind::Search, other));
    EXPECT_FALSE(removeHandle(table, HandleKind::VersionBlock, id));
    EXPECT_EQ(0, search.releases.load());

    EXPECT_TRUE(removeHandle(table, HandleKind::Search, id));
    EXPECT_FALSE(removeHandle(table, HandleKind::Search, id));
    EXPECT_FALSE(useHandle(table, HandleKind::Search, id));
    EXPECT_EQ(1, search.releases.load());
    // The next object gets the freed slot under another id.
    Counted next;
    const int32_t reused = addHandle(table, HandleKind::Search, &next, &releaseCounted);
    EXPECT_NE(id, reused);
    EXPECT_FALSE(removeHandle(table, HandleKind::Search, id));
    EXPECT_EQ(0, next.releases.load());
    EXPECT_TRUE(removeHandle(table, HandleKind::Search, reused));
    EXPECT_TRUE(removeHandle(table, HandleKind::VersionBlock, other));
    EXPECT_EQ(1, block.releases.load());
}

TEST(HandleTable, AClosedIdComesBackOnlyAfterEveryGenerationOfItsSlot)
{
    HandleTable table(1);
    Counted o;
    std::set<int32_t> seen;
    int32_t first = 0;
    for (uint32_t i = 0; i < kHandleGenerations; ++i) {
        int32_t id = addHandle(table, HandleKind::VersionBlock, &o, &releaseCounted);
        ASSERT_NE(0, id);
        EXPECT_FALSE(readsAsResultCode(id));
        if (i == 0) first = id;
        EXPECT_TRUE(seen.insert(id).second) << "id " << id << " back after " << i << " reuses";
        ASSERT_TRUE(removeHandle(table, HandleKind::VersionBlock, id));
    }
    EXPECT_EQ(first, addHandle(table, HandleKind::VersionBlock, &o, &releaseCounted));
}

TEST(HandleTable, AClosedIdNamesNothingThroughTenThousandOpensOneAtATime)
{
    // One object open at a time: the slot just freed must not come straight
    // back, or its generation would bring the closed id back within 8,192.
    HandleTable table;
    Counted stale, o;
    const int32_t closed = addHandle(table, HandleKind::Search, &stale, &releaseCounted);
    ASSERT_TRUE(removeHandle(table, HandleKind::Search, closed));
    int named = 0, closedOthers = 0;
    for (int i = 0; i < 10000; ++i) {
        const int32_t id = addHandle(table, HandleKind::Search, &o, &releaseCounted);
        ASSERT_NE(0, id);
        named += id == closed || useHandle(table, HandleKind::Search, closed);
        closedOthers += removeHandle(table, HandleKind::Search, closed);
        ASSERT_TRUE(removeHandle(table, HandleKind::Search, id)) << "open " << i;
    }
    EXPECT_EQ(0, named);
    EXPECT_EQ(0, closedOthers);
    EXPECT_EQ(1, stale.releases.load());
    EXPECT_EQ(10000, o.releases.load());
}

TEST(HandleTable, FreedSlotsComeBackOldestFirstAfterEveryNeverUsedOne)
{
    HandleTable table(4);
    Counted o;
    auto slot = [](int32_t id) { return id & 0xFFFF; };
    const int32_t a = addHandle(table, HandleKind::Search, &o, &releaseCounted);
    const int32_t b = addHandle(table, HandleKind::Search, &o, &releaseCounted);
    ASSERT_TRUE(removeHandle(table, HandleKind::Search, b));
    ASSERT_TRUE(removeHandle(table, HandleKind::Search, a));
    // Slots 3 and 4 were never used; then b's slot, freed first, then a's.
    int32_t next[4];
    for (int32_t& id : next) ASSERT_NE(0, id = addHandle(table, HandleKind::Search, &o, &releaseCounted));
    EXPECT_EQ(3, slot(next[0]));
    EXPECT_EQ(4, slot(next[1]));
    EXPECT_EQ(slot(b), slot(next[2]));
    EXPECT_EQ(slot(a), slot(next[3]));
    EXPECT_NE(a, next[3]);
    EXPECT_NE(b, next[2]);
}

TEST(HandleTable, AFullTableRefusesUntilAnIdIsClosed)
{
    HandleTable table(3);
    Counted o[4];
    int32_t ids[3];
    for (int i = 0; i < 3; ++i) ASSERT_NE(0, ids[i] = addHandle(table, HandleKind::Search, &o[i], &releaseCounted));
    EXPECT_EQ(0, addHandle(table, HandleKind::Search, &o[3], &releaseCounted));
    EXPECT_EQ(0, o[3].releases.load()) << "a refused object stays the caller's";
    ASSERT_TRUE(removeHandle(table, HandleKind::Search, ids[1]));
    EXPECT_NE(0, addHandle(table, HandleKind::Search, &o[3], &releaseCounted));
}

TEST(HandleTable, AnObjectInUseIsReleasedWhenItsLastUseEnds)
{
    HandleTable table;
    Counted o;
    const int32_t id = addHandle(table, HandleKind::Search, &o, &releaseCounted);
    {
        HandleUse walking = useHandle(table, HandleKind::Search, id);
        HandleUse another = useHandle(table, HandleKind::Search, id);
        ASSERT_TRUE(walking && another);
        EXPECT_TRUE(removeHandle(table, HandleKind::Search, id));
        // Dead for everyone new at once, released only after both uses.
        EXPECT_FALSE(useHandle(table, HandleKind::Search, id));
        EXPECT_FALSE(removeHandle(table, HandleKind::Search, id));
        EXPECT_EQ(0, o.releases.load());
        {
            HandleUse moved(std::move(another));
        }
        EXPECT_EQ(0, o.releases.load());
        EXPECT_EQ(&o, walking.object());
    }
    EXPECT_EQ(1, o.releases.load());
    // The slot is free again only now, under a new id.
    Counted next;
    EXPECT_NE(id, addHandle(table, HandleKind::Search, &next, &releaseCounted));
}

TEST(HandleTable, EightThreadsAddUseAndRemoveAtOnce)
{
    HandleTable table;
    constexpr int kThreads = 8, kRounds = 5000;
    std::vector<Counted> objects(kThreads * kRounds);
    std::atomic<int> wrongObjects{0}, failedRemoves{0};
    // Ids of one shared slot that threads close under each other.
    std::atomic<int32_t> shared{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int r = 0; r < kRounds; ++r) {
                Counted* o = &objects[t * kRounds + r];
                int32_t id = addHandle(table, HandleKind::Search, o, &releaseCounted);
                {
                    HandleUse use = useHandle(table, HandleKind::Search, id);
                    if (!use || use.object() != o) wrongObjects.fetch_add(1);
                }
                if (r % 2) {
                    if (!removeHandle(table, HandleKind::Search, id)) failedRemoves.fetch_add(1);
                } else {
                    // Hand it over; close what another thread handed over.
                    // Each id is removed by exactly one thread.
                    int32_t theirs = shared.exchange(id);
                    if (theirs) {
                        HandleUse use = useHandle(table, HandleKind::Search, theirs);
                        if (!use) wrongObjects.fetch_add(1);
                        if (!removeHandle(table, HandleKind::Search, theirs)) failedRemoves.fetch_add(1);
                    }
                }
            }
        });
    for (std::thread& th : threads) th.join();
    if (int32_t last = shared.exchange(0)) EXPECT_TRUE(removeHandle(table, HandleKind::Search, last));
    EXPECT_EQ(0, wrongObjects.load());
    EXPECT_EQ(0, failedRemoves.load());
    int wrongReleases = 0;
    for (Counted& o : objects) wrongReleases += o.releases.load() != 1;
    EXPECT_EQ(0, wrongReleases);
    EXPECT_EQ(0u, liveHandleCount(table));
}

// The same cases through the natives of each build.
class HandleIdsTest : public BuildTest {
protected:
    // A directory of `count` files; returns its pattern.
    std::string directory(const ScratchDir& dir, int count)
    {
        for (int i = 0; i < count; ++i) dir.write("f" + std::to_string(i));
        return dir.file("*");
    }
    int32_t findFirst(const std::string& pattern)
    {
        host::IntArray handle = vm().intArray(1), attrs = vm().intArray(1);
        host::StringArray name = vm().stringArray(1);
        int32_t rc = host::natives::nativeFindFirstFile(vm(), vm().string(pattern), handle, attrs, name);
        EXPECT_CODE(0, rc) << pattern;
        return rc == 0 ? vm().intAt(handle, 0) : 0;
    }
    int32_t findNext(int32_t id)
    {
        host::IntArray attrs = vm().intArray(1);
        host::StringArray name = vm().stringArray(1);
        int32_t rc = host::natives::nativeFindNextFile(vm(), id, attrs, name);
        if (rc != 0) {
            EXPECT_EQ(host::kUnset, vm().intAt(attrs, 0)) << "written on " << codeText(rc);
            EXPECT_FALSE(vm().stringAt(name, 0)) << "written on " << codeText(rc);
        }
        return rc;
    }
    int32_t query(int32_t id)
    {
        host::StringArray value = vm().stringArray(1);
        int32_t rc = host::natives::nativeVIPVerQueryValue(vm(), id, vm().string("FileVersion"), value);
        if (rc != 0) EXPECT_FALSE(vm().stringAt(value, 0)) << "written on " << codeText(rc);
        return rc;
    }
    std::string versioned() { return host::exeDirectory() + "version_one.dll"; }
};

TEST_P(HandleIdsTest, IdsAreSmallAndNeverReadAsResultCodes)
{
    ScratchDir dir;
    const std::string pattern = directory(dir, 1);
    std::vector<int32_t> searches, blocks;
    for (int i = 0; i < 50; ++i) {
        searches.push_back(findFirst(pattern));
        blocks.push_back(host::natives::nativeVIPGetFileVersionInfoStart(vm(), vm().string(versioned())));
    }
    std::set<int32_t> distinct;
    for (const std::vector<int32_t>* ids : {&searches, &blocks})
        for (int32_t id : *ids) {
            EXPECT_GT(id, 0);
            EXPECT_LT(id, 0x20000000);
            EXPECT_FALSE(readsAsResultCode(id)) << id;
            EXPECT_TRUE(distinct.insert(id).second) << "id " << id << " given twice";
        }
    for (int32_t id : searches) EXPECT_CODE(0, host::natives::nativeFindClose(vm(), id));
    for (int32_t id : blocks) EXPECT_CODE(0, host::natives::nativeVIPGetFileVersionInfoEnd(vm(), id));
}

// Each kind of id: made-up ids, one closed and one closed twice answer as
// no live id of that kind, and none of them touches the open one.
TEST_P(HandleIdsTest, MadeUpClosedAndDoublyClosedIds)
{
    ScratchDir dir;
    const std::string pattern = directory(dir, 3);
    const struct {
        const char* kind;
        std::function<int32_t()> open;
        std::function<int32_t(int32_t)> use, close;
        int32_t notLive;  // what a use of an id that is not live answers
        int32_t ownMadeUp;  // one more made-up id, this kind's own
    } kinds[] = {
        {"search", [&] { return findFirst(pattern); }, [&](int32_t id) { return findNext(id); },
         [&](int32_t id) { return host::natives::nativeFindClose(vm(), id); }, errFindNext, 0x00ab0000},
        {"version block",
         [&] { return host::natives::nativeVIPGetFileVersionInfoStart(vm(), vm().string(versioned())); },
         [&](int32_t id) { return query(id); },
         [&](int32_t id) { return host::natives::nativeVIPGetFileVersionInfoEnd(vm(), id); }, errVersionValue, -1},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        const int32_t open = k.open();
        ASSERT_NE(0, open);
        const int32_t madeUp[] = {1,  2,          0xFFFF,      0x10000,  0x1FFFFFFF,     INT_MAX,          INT_MIN,
                                  -2, 0x20000009, k.ownMadeUp, open + 1, open + 0x10000, open ^ 0x10000000};
        for (int32_t id : madeUp) {
            if (id == open) continue;
            EXPECT_CODE(k.notLive, k.use(id)) << id;
            EXPECT_CODE(0, k.close(id)) << id;
        }
        // None of that touched the open id.
        EXPECT_CODE(0, k.use(open));
        EXPECT_CODE(0, k.close(open));
        EXPECT_CODE(k.notLive, k.use(open));
        EXPECT_CODE(0, k.close(open));
        EXPECT_CODE(k.notLive, k.use(open));
        // The edge cases of 0 keep their answers.
        EXPECT_CODE(errBadArgument, k.use(0));
        EXPECT_CODE(errBadArgument, k.close(0));
        // A new one does not bring the closed id back.
        const int32_t next = k.open();
        EXPECT_NE(open, next);
        EXPECT_CODE(k.notLive, k.use(open));
        EXPECT_CODE(0, k.use(next));
        EXPECT_CODE(0, k.close(next));
    }
}

TEST_P(HandleIdsTest, AnIdOfTheOtherKindIsNotLive)
{
    ScratchDir dir;
    const int32_t search = findFirst(directory(dir, 3));
    const int32_t block = host::natives::nativeVIPGetFileVersionInfoStart(vm(), vm().string(versioned()));
    ASSERT_NE(0, search);
    ASSERT_NE(0, block);
    EXPECT_CODE(errVersionValue, query(search));
    EXPECT_CODE(0, host::natives::nativeVIPGetFileVersionInfoEnd(vm(), search));
    EXPECT_CODE(errFindNext, findNext(block));
    EXPECT_CODE(0, host::natives::nativeFindClose(vm(), block));
    // Both still work.
    EXPECT_CODE(0, findNext(search));
    EXPECT_CODE(0, query(block));
    EXPECT_CODE(0, host::natives::nativeFindClose(vm(), search));
    EXPECT_CODE(0, host::natives::nativeVIPGetFileVersionInfoEnd(vm(), block));
}

TEST_P(HandleIdsTest, AClosedIdNeverNamesALaterSearchThroughTenThousandOpens)
{
    // A program that keeps one search open at a time, and a late second use
    // and close of a search it closed long ago.
    ScratchDir dir;
    const std::string pattern = directory(dir, 2);
    const int32_t closed = findFirst(pattern);
    ASSERT_NE(0, closed);
    ASSERT_CODE(0, host::natives::nativeFindClose(vm(), closed));
    const auto first = host::natives::nativeFindFirstFile.bind(vm());
    const auto next = host::natives::nativeFindNextFile.bind(vm());
    const auto close = host::natives::nativeFindClose.bind(vm());
    if (vm().jni()) vm().jvm()->recordCalls = false;
    host::StringRef p = vm().string(pattern);
    host::IntArray h = vm().intArray(1), a = vm().intArray(1);
    host::StringArray n = vm().stringArray(1);
    int named = 0, cut = 0;
    for (int i = 0; i < 10000; ++i) {
        ASSERT_CODE(0, first(p, h, a, n)) << "open " << i;
        const int32_t id = vm().intAt(h, 0);
        named += id == closed || next(closed, a, n) != errFindNext;
        close(closed);
        // The close of the stale id left this search open.
        cut += next(id, a, n) != 0;
        ASSERT_CODE(0, close(id));
    }
    EXPECT_EQ(0, named);
    EXPECT_EQ(0, cut);
}

TEST_P(HandleIdsTest, EightThreadsOpenWalkAndCloseSearchesAtOnce)
{
    // Each thread walks a directory of its own: the entries it gets are
    // exactly that directory's, whatever the other threads open and close.
    constexpr int kThreads = 8, kFiles = 5;
    std::vector<std::unique_ptr<ScratchDir>> dirs;
    for (int t = 0; t < kThreads; ++t) {
        dirs.push_back(std::make_unique<ScratchDir>());
        for (int i = 0; i < kFiles; ++i) dirs[t]->write("t" + std::to_string(t) + "-" + std::to_string(i));
    }
    const host::Library lib = vm().library();
    std::vector<int> wrong(kThreads, 0), walks(kThreads, 0);
    std::vector<std::vector<int32_t>> closed(kThreads);
    std::vector<std::thread> threads;
    const DWORD deadline = GetTickCount() + 2000;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            host::Vm own(lib);
            if (own.jni()) own.jvm()->recordCalls = false;
            const std::string prefix = "t" + std::to_string(t) + "-";
            // At most 2,000 walks a thread: far fewer reuses of a slot than
            // it takes for one of its ids to come back.
            while ((GetTickCount() < deadline && walks[t] < 2000) || walks[t] < 20) {
                host::IntArray h = own.intArray(1), a = own.intArray(1);
                host::StringArray n = own.stringArray(1);
                if (host::natives::nativeFindFirstFile(own, own.string(dirs[t]->file("*")), h, a, n) != 0) {
                    ++wrong[t];
                    break;
                }
                const int32_t id = own.intAt(h, 0);
                std::set<std::string> names;
                do names.insert(own.stringAt(n, 0).value_or("?"));
                while (host::natives::nativeFindNextFile(own, id, a, n) == 0);
                host::natives::nativeFindClose(own, id);
                size_t ours = 0;
                for (const std::string& name : names) ours += name.rfind(prefix, 0) == 0;
                if (ours != kFiles || names.size() != kFiles + 2) ++wrong[t];  // and "." and ".."
                closed[t].push_back(id);
                ++walks[t];
            }
        });
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(0, wrong[t]) << "thread " << t << " of " << walks[t] << " walks";
        EXPECT_GT(walks[t], 0);
    }
    // Each closed id stays dead (an open search is needed for one to be reused).
    for (const std::vector<int32_t>& ids : closed)
        for (int32_t id : ids) EXPECT_CODE(errFindNext, findNext(id)) << id;
}

TEST_P(HandleIdsTest, ASearchClosedWhileAnotherThreadWalksIt)
{
    ScratchDir dir;
    const std::string pattern = directory(dir, 400);
    const host::Library lib = vm().library();
    for (int round = 0; round < 20; ++round) {
        const int32_t id = findFirst(pattern);
        ASSERT_NE(0, id);
        std::atomic<bool> started{false};
        int entries = 0, lastCode = 0;
        std::thread walker([&] {
            host::Vm own(lib);
            host::IntArray a = own.intArray(1);
            host::StringArray n = own.stringArray(1);
            started = true;
            while ((lastCode = host::natives::nativeFindNextFile(own, id, a, n)) == 0) ++entries;
        });
        while (!started) Sleep(0);
        Sleep(round % 3);
        EXPECT_CODE(0, host::natives::nativeFindClose(vm(), id));
        walker.join();
        // Either the walk ended first, or the close cut it short.
        EXPECT_TRUE(lastCode == errNoMoreFiles || lastCode == errFindNext) << codeText(lastCode);
        EXPECT_LE(entries, 401);
        EXPECT_CODE(errFindNext, findNext(id));
    }
}

#ifdef _WIN64
TEST_P(HandleIdsTest, ObjectsLieAboveFourGigabytes)
{
    // The test programs of the 64-bit tree start with everything below 4 GB
    // taken (tools/wine-run-x64), as heaps lie on 64-bit Windows: a pointer
    // cut to a Java int would fault here, not pass by luck.
    WIN32_FIND_DATAA data;
    const UniqueFind search(FindFirstFileA("C:\\windows\\*", &data));
    const UniqueMalloc<void> block(std::malloc(64));
    const uint64_t k4GB = 0x100000000ull;
    EXPECT_GE(reinterpret_cast<uint64_t>(search.get()), k4GB) << "run through tools/wine-run-x64";
    EXPECT_GE(reinterpret_cast<uint64_t>(block.get()), k4GB) << "run through tools/wine-run-x64";
    // The ids stay small all the same.
    ScratchDir dir;
    const int32_t id = findFirst(directory(dir, 1));
    EXPECT_GT(id, 0);
    EXPECT_LT(id, 0x20000000);
    EXPECT_CODE(0, host::natives::nativeFindClose(vm(), id));
}
#endif

TROVASK_ALL_BUILDS(HandleIdsTest);

}  // namespace
