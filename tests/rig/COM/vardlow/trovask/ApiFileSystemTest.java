package COM.vardlow.trovask;

import static COM.vardlow.trovask.rig.Rig.win;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.UncheckedIOException;
import java.nio.file.DirectoryIteratorException;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.attribute.FileTime;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.HashSet;
import java.util.Iterator;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.Set;
import java.util.TreeSet;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.junit.Assume;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * The file-system types as a user calls them: every name a listing gives is usable as it
 * was listed (names ending in a dot or a space beside the names without that end), any
 * path the system takes is taken, the recursive walk, empty arguments, and a listing that
 * the system cannot make for want of descriptors.
 */
public class ApiFileSystemTest {
    @Rule public TemporaryFolder own = new TemporaryFolder();

    private interface Call {
        void run() throws Exception;
    }

    private static FileTime year(int year) {
        return FileTime.fromMillis((year - 1970) * 365L * 86_400_000L);
    }

    /** Each entry's path relative to the start ("/" as the separator), in the walk's order. */
    private static List<String> walked(Path start, int maxDepth) throws IOException {
        try (Stream<DirectoryEntry> entries = DirectorySearch.walk(start, maxDepth)) {
            return entries.map(e -> start.relativize(e.path()).toString()).collect(Collectors.toList());
        }
    }

    @Test
    public void namesEndingInADotOrASpaceAreTheFilesTheyName() throws Exception {
        Path root = own.getRoot().toPath();
        Files.createDirectory(root.resolve("trail"));
        Map<String, Integer> files = new LinkedHashMap<>(); // name to size and year
        files.put("trail.", 1);
        files.put("trail ", 2);
        files.put("x. /y.txt", 3);
        files.put("x/y.txt", 4);
        Files.createDirectories(root.resolve("x. "));
        Files.createDirectories(root.resolve("x"));
        for (Map.Entry<String, Integer> f : files.entrySet()) {
            Path file = Files.write(root.resolve(f.getKey()), new byte[f.getValue()]);
            Files.setLastModifiedTime(file, year(2000 + f.getValue()));
        }

        List<String> order = walked(root, 2);
        assertEquals(new TreeSet<>(Arrays.asList("", "trail", "trail.", "trail ", "x. ", "x. /y.txt", "x", "x/y.txt")),
                     new TreeSet<>(order));
        try (Stream<DirectoryEntry> entries = DirectorySearch.walk(root, 2)) {
            for (Iterator<DirectoryEntry> i = entries.iterator(); i.hasNext();) {
                DirectoryEntry e = i.next();
                String name = root.relativize(e.path()).toString();
                if (e.isDirectory()) {
                    assertTrue(name, FileInfo.read(e.path()).isDirectory());
                    continue;
                }
                int size = files.get(name);
                assertEquals(name, win(e.path()), e.win32Path());
                for (FileInfo info : new FileInfo[] {FileInfo.read(e.path()), FileInfo.read(e.win32Path())}) {
                    assertEquals(name, size, info.size());
                    assertEquals(name, year(2000 + size), info.lastModifiedTime());
                    assertFalse(name, info.isDirectory());
                    assertEquals(name, Optional.empty(), info.executableType());
                }
                // A file without a version resource, not a missing one.
                assertEquals(name, Optional.empty(), VersionInfo.open(e.path()));
                assertEquals(name, Optional.empty(), VersionInfo.read(win(e.path())));
            }
        }
        // A directory named with both ends is listed as itself, by a Path and by text.
        try (DirectorySearch search = DirectorySearch.open(root.resolve("x. "))) {
            assertEquals(root.resolve("x. ").resolve("y.txt"), search.iterator().next().path());
        }
        try (DirectorySearch search = DirectorySearch.matching(win(root) + "\\x. \\*.txt")) {
            DirectoryEntry only = search.iterator().next();
            assertEquals(root.resolve("x. ").resolve("y.txt"), only.path());
            assertEquals(3, FileInfo.read(only.path()).size());
        }
        try (DirectorySearch search = DirectorySearch.matching(win(root) + "\\trail.")) {
            assertEquals("trail.", search.iterator().next().name());
        }
    }

    /**
     * An entry's path is absolute and opens in the VM, also for a drive the VM's own file
     * system does not name (Wine's C: on a Unix VM); the deprecated open(String) is matching.
     */
    @Test
    public void entriesOfAPatternHaveAbsolutePathsTheVmOpens() throws Exception {
        List<Path> paths = new ArrayList<>();
        try (DirectorySearch search = DirectorySearch.matching("C:\\windows\\*.exe")) {
            for (DirectoryEntry e : search) {
                assertTrue(e.path().toString(), e.path().isAbsolute());
                assertTrue(e.path().toString(), Files.isRegularFile(e.path()));
                assertEquals(e.name(), Files.size(e.path()), FileInfo.read(e.path()).size());
                assertEquals(e.name(), FileInfo.read("C:\\windows\\" + e.name()).size(), Files.size(e.path()));
                paths.add(e.path());
            }
        }
        assertFalse(paths.isEmpty());
        @SuppressWarnings("deprecation")
        DirectorySearch old = DirectorySearch.open("C:\\windows\\*.exe");
        try (DirectorySearch search = old) {
            List<Path> again = new ArrayList<>();
            for (DirectoryEntry e : search) again.add(e.path());
            assertEquals(paths, again);
        }
        Path dir = own.getRoot().toPath();
        Files.write(dir.resolve("one.txt"), new byte[0]);
        try (DirectorySearch search = DirectorySearch.openDirectory(win(dir))) {
            assertEquals(dir.resolve("one.txt"), search.iterator().next().path());
        }
    }

    /** The natives of AppUtilsMSVM keep 511 characters of a path; the file-system types take all. */
    @Test
    public void pathsOfAnyLengthTheSystemTakesAreTaken() throws Exception {
        Path root = own.getRoot().toPath();
        for (int units : new int[] {1200, 3800}) {
            Path dir = root;
            while (win(dir).length() + 201 <= units) dir = dir.resolve(String.join("", Collections.nCopies(200, "d")));
            dir = Files.createDirectories(dir.resolve(String.join("", Collections.nCopies(units - win(dir).length() - 1, "e"))));
            assertEquals(units, win(dir).length());
            Path file = Files.write(dir.resolve("f.txt"), new byte[5]);
            Files.setLastModifiedTime(file, year(2011));

            assertEquals(Arrays.asList("", "f.txt"), walked(dir, 1));
            try (DirectorySearch search = DirectorySearch.openDirectory(win(dir))) {
                DirectoryEntry entry = search.iterator().next();
                assertEquals(file, entry.path());
                assertFalse(entry.isDirectory());
            }
            for (FileInfo info : new FileInfo[] {FileInfo.read(file), FileInfo.read(win(file))}) {
                assertEquals(5, info.size());
                assertEquals(year(2011), info.lastModifiedTime());
                assertFalse(info.isDirectory() || info.isHidden());
                assertEquals(file, info.toPath());
            }
            assertTrue(FileInfo.read(dir).attributes().contains(Win32Attribute.DIRECTORY));
        }

        // 32,000 characters reach the system, which finds nothing there.
        StringBuilder longest = new StringBuilder(win(root));
        while (longest.length() < 32000) longest.append('\\').append(String.join("", Collections.nCopies(199, "n")));
        longest.setLength(32000);
        String path = longest.toString();
        Call[] calls = {() -> FileInfo.read(path), () -> DirectorySearch.openDirectory(path),
                        () -> DirectorySearch.matching(path + "\\*"), () -> VersionInfo.open(path),
                        () -> DirectorySearch.walk(path, 1)};
        for (int i = 0; i < calls.length; ++i) {
            try {
                calls[i].run();
                fail("case " + i + ": a missing path of 32,000 characters was found");
            } catch (NoSuchFileException e) {
                assertEquals("case " + i, path, e.getFile());
            }
        }
        // Past the system's 32,767 the path is refused, named.
        String tooLong = path + String.join("", Collections.nCopies(800, "n"));
        for (Call call : new Call[] {() -> FileInfo.read(tooLong), () -> VersionInfo.open(tooLong)}) {
            try {
                call.run();
                fail("a path of 32,800 characters was taken");
            } catch (TrovaskException e) {
                assertEquals(ResultCodes.ERR_BAD_ARGUMENT, e.code());
                assertEquals(Optional.of("path"), e.argument());
            }
        }
    }

    /** Depth first, each directory's entries right after it, as Files.walk; every search closed. */
    @Test
    public void aWalkIsDepthFirstAndClosesEverySearchItOpened() throws Exception {
        Path root = own.getRoot().toPath();
        Files.createDirectories(root.resolve("a").resolve("b"));
        Files.createDirectories(root.resolve("d"));
        Files.write(root.resolve("a").resolve("a1.txt"), new byte[0]);
        Files.write(root.resolve("a").resolve("b").resolve("b1.txt"), new byte[0]);
        Files.write(root.resolve("c.txt"), new byte[0]);
        int before = NativeHandle.live();

        List<String> all = walked(root, Integer.MAX_VALUE);
        try (Stream<Path> jdk = Files.walk(root)) {
            assertEquals(jdk.map(p -> root.relativize(p).toString()).collect(Collectors.toSet()), new HashSet<>(all));
        }
        assertEquals("", all.get(0));
        // Each entry's directory is the one before it or one above that.
        for (int i = 1; i + 1 < all.size(); ++i) {
            Path next = root.resolve(all.get(i + 1)).getParent();
            Path at = root.resolve(all.get(i));
            assertTrue(all.toString(), at.startsWith(next));
        }
        for (int depth = 0; depth <= 3; ++depth) {
            try (Stream<Path> jdk = Files.walk(root, depth)) {
                assertEquals(jdk.map(p -> root.relativize(p).toString()).collect(Collectors.toSet()),
                             new HashSet<>(walked(root, depth)));
            }
        }
        assertEquals("a file's walk is its own entry", Arrays.asList(""), walked(root.resolve("c.txt"), 5));
        assertEquals(before, NativeHandle.live());

        // Closed half-way, at the deepest level: every search ends.
        try (Stream<DirectoryEntry> entries = DirectorySearch.walk(root)) {
            Iterator<DirectoryEntry> i = entries.iterator();
            while (!i.next().name().equals("b1.txt")) assertTrue(NativeHandle.live() <= before + 3);
            assertTrue(NativeHandle.live() > before);
        }
        assertEquals(before, NativeHandle.live());

        try {
            DirectorySearch.walk(root.resolve("missing"), 1).close();
            fail("a walk of nothing");
        } catch (NoSuchFileException e) {
            assertEquals(win(root.resolve("missing")), e.getFile());
        }
        try {
            DirectorySearch.walk(root, -1).close();
            fail("a negative depth");
        } catch (IllegalArgumentException expected) {
        }
    }

    /** A directory that vanishes before the walk enters it: an UncheckedIOException, searches closed. */
    @Test
    public void aDirectoryThatCannotBeListedFailsTheWalk() throws Exception {
        Path root = own.getRoot().toPath();
        Path gone = Files.createDirectories(root.resolve("gone"));
        Files.write(gone.resolve("inner.txt"), new byte[0]);
        int before = NativeHandle.live();
        try (Stream<DirectoryEntry> entries = DirectorySearch.walk(root)) {
            Iterator<DirectoryEntry> i = entries.iterator();
            assertEquals(root, i.next().path());
            assertEquals(gone, i.next().path());
            Files.delete(gone.resolve("inner.txt"));
            Files.delete(gone);
            i.hasNext();
            fail("a directory that is not there was walked");
        } catch (UncheckedIOException e) {
            assertTrue(String.valueOf(e.getCause()), e.getCause() instanceof NoSuchFileException);
            assertEquals(win(gone), ((NoSuchFileException) e.getCause()).getFile());
        }
        assertEquals(before, NativeHandle.live());
    }

    @Test
    public void anEmptyArgumentIsRefusedNamingIt() throws Exception {
        @SuppressWarnings("deprecation")
        Call deprecated = () -> DirectorySearch.open("");
        Object[][] cases = {
            {"path", (Call) () -> FileInfo.read("")},
            {"pattern", (Call) () -> DirectorySearch.matching("")},
            {"pattern", deprecated},
            {"directory", (Call) () -> DirectorySearch.openDirectory("")},
            {"start", (Call) () -> DirectorySearch.walk("", 1)},
            {"path", (Call) () -> VersionInfo.open("")},
            {"path", (Call) () -> VersionInfo.read("")},
            {"root", (Call) () -> Volume.read("")},
            // A share's root is two names; a directory below it is no root.
            {"root", (Call) () -> Volume.read("\\\\server\\share\\dir\\")},
        };
        for (Object[] c : cases) {
            try {
                ((Call) c[1]).run();
                fail(c[0] + ": an empty argument was taken");
            } catch (TrovaskException e) {
                assertEquals(e.getMessage(), ResultCodes.ERR_BAD_ARGUMENT, e.code());
                assertEquals(e.getMessage(), Optional.of(c[0]), e.argument());
            }
        }
        assertEquals("Z:\\", Volume.read(own.getRoot().toPath().getRoot()).root());
    }

    /** An empty value is a value, through the block and through the one-call map alike. */
    @Test
    public void emptyVersionValuesAreKept() throws Exception {
        Path module = COM.vardlow.trovask.rig.Rig.bin("version_one.dll");
        Map<String, String> strings = VersionInfo.read(module).get();
        try (VersionInfo info = VersionInfo.open(module).get()) {
            for (String name : new String[] {VersionInfo.LEGAL_COPYRIGHT, VersionInfo.COMMENTS}) {
                assertEquals(name, Optional.of(""), info.get(name));
                assertEquals(name, "", strings.get(name));
            }
            assertEquals(module, info.toPath());
        }
    }

    /**
     * With one or two descriptors left to the process, the system cannot list a directory:
     * that is a failure, never a directory without entries.
     */
    @Test
    public void aListingWithoutDescriptorsIsAFailureNotEmpty() throws Exception {
        Path dir = own.newFolder("forty-one").toPath();
        for (int i = 0; i < 41; ++i) Files.write(dir.resolve("e" + i), new byte[0]);
        Path any = dir.resolve("e0");
        List<Integer> counts = new ArrayList<>(); // -1 for a failure
        List<InputStream> held = new ArrayList<>();
        // Everything the listing and its failure use is loaded first.
        try (DirectorySearch search = DirectorySearch.open(dir)) {
            counts.add(count(search));
        }
        new TrovaskException("x", "x", ResultCodes.ERR_FIND_FIRST, null).getMessage();
        try {
            for (int left : new int[] {1, 2}) {
                if (!exhaust(held, any)) break;
                for (int i = 0; i < left; ++i) held.remove(held.size() - 1).close();
                try (DirectorySearch search = DirectorySearch.open(dir)) {
                    counts.add(count(search));
                } catch (IOException | DirectoryIteratorException e) {
                    counts.add(-1);
                }
            }
        } finally {
            for (InputStream in : held) in.close();
        }
        assertEquals(Integer.valueOf(41), counts.get(0));
        Assume.assumeTrue("the process may hold more than 100,000 descriptors", counts.size() == 3);
        for (int count : counts) assertTrue(counts.toString(), count == 41 || count == -1);
    }

    private static int count(DirectorySearch search) {
        int n = 0;
        for (DirectoryEntry e : search) ++n;
        return n;
    }

    /** Opens the file until the process has no descriptor left; false past 100,000 open. */
    private static boolean exhaust(List<InputStream> held, Path any) throws IOException {
        while (held.size() < 100_000) {
            try {
                held.add(new FileInputStream(any.toFile()));
            } catch (IOException e) {
                return true; // too many open files
            }
        }
        return false;
    }
}
