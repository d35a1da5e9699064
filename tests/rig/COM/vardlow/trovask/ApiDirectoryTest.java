package COM.vardlow.trovask;

import static COM.vardlow.trovask.rig.Rig.win;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.io.IOException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.NotDirectoryException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.EnumSet;
import java.util.Iterator;
import java.util.List;
import java.util.Map;
import java.util.NoSuchElementException;
import java.util.Optional;
import java.util.TreeMap;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicReference;
import java.util.stream.Stream;
import org.junit.Assume;
import org.junit.BeforeClass;
import org.junit.ClassRule;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * The typed directory stream in the real VM: its entries and their paths in
 * the JDK's DirectoryStream shape, the failures told apart from an empty
 * result, and three misuses that could crash or hang the VM (a closed
 * search, a search closed by another thread in the middle of a walk, a
 * search never closed), each of which ends the walk or releases the search.
 */
public class ApiDirectoryTest {
    @ClassRule public static TemporaryFolder scratch = new TemporaryFolder();
    /** Fixtures of one test, beside the shared directory. */
    @Rule public TemporaryFolder own = new TemporaryFolder();
    private static Path dir;

    @BeforeClass
    public static void fixture() throws Exception {
        dir = scratch.getRoot().toPath();
        Files.createDirectory(dir.resolve("sub"));
        Files.createDirectory(dir.resolve(".cache")); // Wine shows a dot-file as hidden
        Files.write(dir.resolve("a file.txt"), new byte[3]);
        for (int i = 0; i < 400; ++i) Files.write(dir.resolve(String.format("n%03d.dat", i)), new byte[0]);
    }

    private static Map<String, DirectoryEntry> all(DirectorySearch search) {
        Map<String, DirectoryEntry> found = new TreeMap<>();
        for (DirectoryEntry e : search) assertNull(e.name(), found.put(e.name(), e));
        return found;
    }

    @Test
    public void entriesWithTheirAttributesAndNoDotEntries() throws Exception {
        Map<String, DirectoryEntry> found;
        try (DirectorySearch search = DirectorySearch.open(dir)) {
            found = all(search);
        }
        assertEquals(403, found.size());
        assertFalse(found.containsKey(".") || found.containsKey(".."));
        DirectoryEntry sub = found.get("sub"), cache = found.get(".cache"), file = found.get("a file.txt");
        assertTrue(sub.isDirectory() && !sub.isHidden());
        assertTrue(cache.isDirectory() && cache.isHidden());
        assertEquals(EnumSet.of(Win32Attribute.DIRECTORY, Win32Attribute.HIDDEN),
                     cache.attributes());
        assertFalse(file.isDirectory() || file.attributes().contains(Win32Attribute.DIRECTORY));
        assertEquals(file, new DirectoryEntry(dir, "a file.txt", file.attributeWord()));

        // A pattern as the system takes it.
        try (DirectorySearch search = DirectorySearch.matching(win(dir) + "\\n00?.dat")) {
            assertEquals(10, all(search).size());
        }
    }

    /**
     * An empty match is an empty stream; a directory that does not exist is the JDK's
     * NoSuchFileException naming it, a file searched as a directory its NotDirectoryException.
     */
    @Test
    public void nothingMatchingIsEmptyAndAMissingDirectoryIsNoSuchFile() throws Exception {
        try (DirectorySearch search = DirectorySearch.matching(win(dir) + "\\*.none")) {
            assertFalse(search.iterator().hasNext());
            search.close();
        }
        Path missing = dir.resolve("missing");
        String[] patterns = {null, win(missing) + "\\*", win(missing) + "\\*.txt", win(missing) + "\\sub\\*"};
        String[] named = {win(missing), win(missing), win(missing), win(missing) + "\\sub"};
        for (int i = 0; i < patterns.length; ++i) {
            try {
                if (patterns[i] == null) DirectorySearch.open(missing);
                else DirectorySearch.matching(patterns[i]);
                fail("a search of " + patterns[i]);
            } catch (NoSuchFileException e) {
                assertEquals(named[i], e.getFile());
            }
        }
        try {
            DirectorySearch.matching(win(dir) + "\\no such name.txt");
            fail("a path without wildcards that names nothing");
        } catch (NoSuchFileException e) {
            assertEquals(win(dir) + "\\no such name.txt", e.getFile());
        }
        try {
            DirectorySearch.open(dir.resolve("a file.txt"));
            fail("a file searched as a directory");
        } catch (NotDirectoryException e) {
            assertEquals(win(dir.resolve("a file.txt")), e.getFile());
        }
    }

    /**
     * Every failure of the system's search but "nothing matched" is an IOException, never an
     * empty stream: here the searches a process can hold open are used up (the directory
     * has 403 entries, so no match is no answer). Skipped where the walk's natives still
     * answer such a failure as "nothing matched", which no layer can tell apart.
     */
    @Test
    public void aFailingSystemSearchIsAnExceptionNotAnEmptyStream() throws Exception {
        Path small = own.getRoot().toPath();
        Files.write(small.resolve("one"), new byte[0]);
        // Classes the failure paths load, loaded before file descriptors run out.
        expectNoSuchFile(dir.resolve("missing"));
        List<Integer> held = new ArrayList<>();
        int[] handle = new int[1], attributes = new int[1];
        String[] name = new String[1];
        int code = ResultCodes.OK, direct = ResultCodes.OK;
        Throwable outcome = null;
        try {
            // Searches are held open until the layer's own search fails. The system may give
            // one back now and then (a failed open can free what it took), so the layer is
            // asked after every failure of a held one: each answer it gives must be whole.
            while (held.size() < 70_000 && outcome == null) {
                code = AppUtilsMSVM.nativeFindFirstFile(win(small) + "\\*", handle, attributes, name);
                if (code == ResultCodes.OK) {
                    held.add(handle[0]);
                    continue;
                }
                direct = code;
                if (code == ResultCodes.ERR_NO_MATCH) break;
                try (DirectorySearch search = DirectorySearch.open(dir)) {
                    assertEquals("a search that opened after " + held.size() + " searches", 403, all(search).size());
                } catch (IOException t) {
                    outcome = t;
                }
            }
        } finally {
            for (int h : held) AppUtilsMSVM.nativeFindClose(h);
        }
        Assume.assumeTrue("the walk's natives answer " + ResultCodes.name(code) + " after " + held.size()
                              + " searches as nothing matched",
                          direct != ResultCodes.ERR_NO_MATCH);
        assertTrue("no exception after " + held.size() + " searches", outcome instanceof IOException);
        assertFalse(String.valueOf(outcome), outcome instanceof NoSuchFileException);
        try (DirectorySearch search = DirectorySearch.open(dir)) {
            assertEquals(403, all(search).size());
        }
    }

    private static void expectNoSuchFile(Path missing) throws IOException {
        try {
            DirectorySearch.open(missing);
            fail("a search of a missing directory");
        } catch (NoSuchFileException expected) {
        }
    }

    /**
     * A directory longer than the library takes whole is refused, naming it, not listed as
     * the sibling its first 511 characters name.
     */
    /**
     * A step of the walk that the system fails is a DirectoryIteratorException around
     * the failure, not the end of the walk. The search is ended under the stream's feet
     * (its id closed through the natives), so its next step fails as a broken search does.
     */
    @Test
    public void aStepThatFailsMidLoopIsADirectoryIteratorException() throws Exception {
        try (DirectorySearch search = DirectorySearch.open(dir)) {
            Iterator<DirectoryEntry> entries = search.iterator();
            assertTrue(entries.hasNext());
            entries.next();
            java.lang.reflect.Field handleField = DirectorySearch.class.getDeclaredField("handle");
            handleField.setAccessible(true);
            Object handle = handleField.get(search);
            java.lang.reflect.Field valueField = handle.getClass().getDeclaredField("value");
            valueField.setAccessible(true);
            assertEquals(ResultCodes.OK, AppUtilsMSVM.nativeFindClose(valueField.getInt(handle)));
            try {
                // The first entry of the search is read ahead, so at most one more comes.
                if (entries.hasNext()) entries.next();
                entries.hasNext();
                fail("a failed step read as the end of the walk");
            } catch (java.nio.file.DirectoryIteratorException e) {
                assertTrue(String.valueOf(e.getCause()), e.getCause() instanceof TrovaskException);
                assertEquals(ResultCodes.ERR_FIND_NEXT, ((TrovaskException) e.getCause()).code());
            }
        }
    }

    /** A path longer than the 511 characters the natives of AppUtilsMSVM keep is searched whole. */
    @Test
    public void aLongPathIsSearchedWholeNotCut() throws Exception {
        Path deep = own.getRoot().toPath().resolve("deep");
        while (win(deep).length() < 400) deep = deep.resolve(String.join("", Collections.nCopies(100, "d")));
        // The sibling's path is 511 characters, the long one's 518 and begins with it.
        Path sibling = deep.resolve(String.join("", Collections.nCopies(510 - win(deep).length(), "s")));
        Path longer = Files.createDirectories(sibling.resolveSibling(sibling.getFileName() + "1234567"));
        Files.createDirectories(sibling);
        Files.write(sibling.resolve("of the sibling"), new byte[0]);
        Files.write(longer.resolve("of the long one"), new byte[0]);
        assertEquals(511, win(sibling).length());
        assertEquals(518, win(longer).length());
        for (boolean asPath : new boolean[] {true, false}) {
            try (DirectorySearch search = asPath ? DirectorySearch.open(longer)
                                                 : DirectorySearch.matching(win(longer) + "\\*")) {
                assertEquals(Collections.singleton("of the long one"), all(search).keySet());
            }
        }
    }

    /**
     * The JDK's DirectoryStream: entries with their Path resolved against the directory,
     * for a Path and for a pattern; a stream() whose close closes the search.
     */
    @Test
    public void aDirectoryStreamOfEntriesWithTheirPaths() throws Exception {
        int n = 0;
        try (DirectoryStream<DirectoryEntry> stream = DirectorySearch.open(dir)) {
            for (DirectoryEntry e : stream) {
                assertEquals(dir.resolve(e.name()), e.path());
                assertEquals(e.name(), e.isDirectory(), Files.isDirectory(e.path()));
                ++n;
            }
        }
        assertEquals(403, n);
        try (DirectorySearch search = DirectorySearch.matching(win(dir) + "\\n00?.dat")) {
            for (DirectoryEntry e : search) assertEquals(dir.resolve(e.name()), e.path());
        }
        DirectorySearch search = DirectorySearch.open(dir);
        try (Stream<DirectoryEntry> entries = search.stream()) {
            assertEquals(400, entries.filter(e -> e.name().endsWith(".dat")).count());
        }
        expectClosed(search::iterator);
        try (DirectorySearch once = DirectorySearch.open(dir)) {
            once.stream();
            try {
                once.stream();
                fail("a second stream");
            } catch (IllegalStateException expected) {
            }
        }
    }

    /** Trap one: a closed search. Nothing reaches a native; a new iterator throws, an old one is at its end. */
    @Test
    public void aClosedStreamThrowsAndClosesOnce() throws Exception {
        DirectorySearch unused = DirectorySearch.open(dir);
        unused.close();
        unused.close();
        expectClosed(unused::iterator);

        // Once closed, the iterator is at its end: after the one entry it read ahead, if any.
        DirectorySearch search = DirectorySearch.open(dir);
        Iterator<DirectoryEntry> entries = search.iterator();
        entries.next();
        search.close();
        for (int i = 0; i < 3; ++i) {
            assertFalse(entries.hasNext());
            try {
                entries.next();
                fail("an entry after the close");
            } catch (NoSuchElementException expected) {
            }
        }
        search = DirectorySearch.open(dir);
        entries = search.iterator();
        entries.next();
        assertTrue(entries.hasNext()); // reads one ahead
        search.close();
        assertTrue(entries.hasNext());
        assertTrue(entries.next().name().length() > 0);
        assertFalse(entries.hasNext());

        try (DirectorySearch again = DirectorySearch.open(dir)) {
            again.iterator();
            try {
                again.iterator();
                fail("a second iterator");
            } catch (IllegalStateException expected) {
            }
        }
    }

    private static void expectClosed(Runnable use) {
        try {
            use.run();
            fail("a closed search was used");
        } catch (IllegalStateException expected) {
            assertTrue(expected.getMessage(), expected.getMessage().contains("closed"));
        }
    }

    /**
     * Trap two: one thread walks while another closes. The walk ends as at the end of the
     * directory, never inside the system's search and without an exception; with the walker
     * paused inside the loop's body (nothing read ahead) no entry comes after the close.
     * Rounds with the close at different points, and eight closers.
     */
    @Test
    public void closingFromAnotherThreadEndsTheWalk() throws Exception {
        for (int round = 0; round < 40; ++round) {
            DirectorySearch search = DirectorySearch.open(dir);
            CountDownLatch walking = new CountDownLatch(1), closed = new CountDownLatch(1);
            AtomicReference<Throwable> outcome = new AtomicReference<>();
            AtomicInteger afterClose = new AtomicInteger(-1);
            final int stopAfter = round * 10;
            final boolean pause = round % 2 == 0;
            Thread walker = new Thread(() -> {
                int n = 0, after = 0;
                try {
                    for (DirectoryEntry e : search) {
                        if (closed.getCount() == 0) ++after;
                        if (++n == stopAfter + 1) {
                            walking.countDown();
                            if (pause) closed.await();
                        }
                    }
                    walking.countDown();
                    afterClose.set(after);
                } catch (Throwable t) {
                    outcome.set(t);
                    walking.countDown();
                }
            });
            walker.start();
            walking.await();
            List<Thread> closers = new ArrayList<>();
            for (int c = 0; c < 8; ++c) closers.add(new Thread(search::close));
            for (Thread t : closers) t.start();
            for (Thread t : closers) t.join();
            closed.countDown();
            walker.join(20_000);
            assertFalse("the walk hangs", walker.isAlive());
            if (outcome.get() != null) throw new AssertionError("round " + round, outcome.get());
            if (pause) assertEquals("entries after the close, round " + round, 0, afterClose.get());
            expectClosed(search::iterator);
        }
    }

    /** Trap three: searches never closed are ended once they are unreachable. */
    @Test
    public void aStreamNeverClosedIsReleasedWhenCollected() throws Exception {
        int before = NativeHandle.live();
        for (int i = 0; i < 300; ++i) DirectorySearch.open(dir).iterator().next();
        for (long end = System.nanoTime() + 20_000_000_000L; NativeHandle.live() > before && System.nanoTime() < end;) {
            System.gc();
            Thread.sleep(50);
        }
        assertTrue("searches still open: " + NativeHandle.live(), NativeHandle.live() <= before);
        // And the system's searches still work.
        try (DirectorySearch search = DirectorySearch.open(dir)) {
            assertEquals(403, all(search).size());
        }
    }
}
