package COM.vardlow.trovask;

import static COM.vardlow.trovask.rig.Rig.win;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import COM.vardlow.trovask.rig.Rig;
import java.nio.file.FileSystemException;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.attribute.BasicFileAttributeView;
import java.nio.file.attribute.BasicFileAttributes;
import java.nio.file.attribute.DosFileAttributes;
import java.nio.file.attribute.FileTime;
import java.time.Instant;
import java.util.ArrayList;
import java.util.EnumSet;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/** File records, volumes, shell links and version strings through the typed layer, in the real VM. */
public class ApiFilesTest {
    @Rule public TemporaryFolder scratch = new TemporaryFolder();

    private interface Call {
        void run() throws Exception;
    }

    private static TrovaskException expectFailure(int code, Call call) throws Exception {
        try {
            call.run();
        } catch (TrovaskException e) {
            assertEquals(e.getMessage(), ResultCodes.name(code), e.codeName());
            assertEquals(code, e.code());
            assertEquals(ResultCodes.meaning(code), e.description());
            // The message names the call the library made.
            assertTrue(e.getMessage(), e.getMessage().endsWith(": " + ResultCodes.describeAsMade(code)));
            return e;
        }
        fail("no " + ResultCodes.name(code));
        return null;
    }

    /** A file of 64 bytes that the system takes for an MS-DOS program. */
    private static Path dosProgram(Path path) throws Exception {
        byte[] dosHeader = new byte[64];
        dosHeader[0] = 'M';
        dosHeader[1] = 'Z';
        return Files.write(path, dosHeader);
    }

    @Test
    public void fileRecordsOfProgramsDirectoriesAndDocuments() throws Exception {
        Path dir = scratch.getRoot().toPath();
        Path dos = dosProgram(dir.resolve("old tool.EXE"));
        Files.setLastModifiedTime(dos, FileTime.from(Instant.parse("2020-11-12T13:14:15Z")));
        FileInfo info = FileInfo.read(dos);
        assertTrue(info.isProgram());
        assertFalse(info.isDirectory() || info.isHidden());
        assertEquals(Optional.of(ExecutableType.MS_DOS), info.executableType());
        // The system's own precision: 15 s comes back as 15 s.
        assertEquals(FileTime.from(Instant.parse("2020-11-12T13:14:15Z")), info.lastModifiedTime());
        assertEquals(Optional.of(info.lastModifiedTime().toInstant()), info.time(FileTimeKind.LAST_MODIFIED));
        assertTrue(info.time(FileTimeKind.CREATION).isPresent() && info.time(FileTimeKind.LAST_ACCESS).isPresent());
        assertEquals(info, FileInfo.read(win(dos)));

        Path hiddenDir = Files.createDirectory(dir.resolve(".folder.exe"));
        FileInfo folder = FileInfo.read(hiddenDir);
        assertEquals(EnumSet.of(Win32Attribute.DIRECTORY, Win32Attribute.HIDDEN), folder.attributes());
        assertFalse(folder.isProgram());
        assertTrue("a directory has its times too", folder.time(FileTimeKind.LAST_MODIFIED).isPresent());

        Path text = Files.write(dir.resolve("notes.txt"), new byte[1]);
        Files.setLastModifiedTime(text, FileTime.from(Instant.parse("1979-06-01T00:00:00Z")));
        FileInfo notes = FileInfo.read(text);
        assertEquals(Optional.empty(), notes.executableType());
        assertEquals("before 1980 too", FileTime.from(Instant.parse("1979-06-01T00:00:00Z")), notes.lastModifiedTime());

        assertEquals(Optional.of(ExecutableType.WINDOWS_32),
                     FileInfo.read("C:\\windows\\system32\\notepad.exe").executableType());

        try {
            FileInfo.read(dir.resolve("gone"));
            fail("information of nothing");
        } catch (NoSuchFileException e) {
            assertEquals(win(dir.resolve("gone")), e.getFile());
        }
    }

    @Test
    public void readingAFileLeavesItAsItWasAndGivesTheJdksAttributes() throws Exception {
        Path dir = scratch.getRoot().toPath();
        Path file = dosProgram(dir.resolve("kept.exe"));
        FileTime accessed = FileTime.from(Instant.parse("2001-02-03T04:05:06.7654321Z"));
        FileTime written = FileTime.from(Instant.parse("2002-03-04T05:06:07.1234567Z"));
        Files.getFileAttributeView(file, BasicFileAttributeView.class).setTimes(written, accessed, null);

        FileInfo info = FileInfo.read(file);
        assertEquals(accessed, info.lastAccessTime());
        assertEquals(written, info.lastModifiedTime());
        assertEquals(Optional.of(ExecutableType.MS_DOS), info.executableType());
        // Neither the information nor the type moved the last-access time.
        assertEquals(accessed, FileInfo.read(file).lastAccessTime());
        assertEquals(accessed, Files.readAttributes(file, BasicFileAttributes.class).lastAccessTime());

        // Code written for the JDK's attributes takes it.
        DosFileAttributes dos = FileInfo.read(file);
        BasicFileAttributes jdk = Files.readAttributes(file, BasicFileAttributes.class);
        assertEquals(64, dos.size());
        assertEquals(jdk.size(), dos.size());
        assertEquals(jdk.lastModifiedTime(), dos.lastModifiedTime());
        assertTrue(dos.isRegularFile());
        assertFalse(dos.isDirectory() || dos.isSymbolicLink() || dos.isOther());
        assertFalse(dos.isReadOnly() || dos.isHidden() || dos.isSystem());
        assertNull(dos.fileKey());

        assertTrue(file.toFile().setReadOnly());
        assertTrue("read-only", FileInfo.read(file).isReadOnly());
        DosFileAttributes folder = FileInfo.read(Files.createDirectory(dir.resolve(".hidden")));
        assertTrue(folder.isDirectory() && folder.isHidden());
        assertFalse(folder.isRegularFile());
    }

    @Test
    public void volumesWithTheirRecords() throws Exception {
        List<Volume> volumes = Volume.list();
        List<String> roots = new ArrayList<>();
        for (Volume v : volumes) roots.add(v.root());
        assertTrue(roots.toString(), roots.contains("C:\\") && roots.contains("Z:\\"));
        Volume c = volumes.get(roots.indexOf("C:\\"));
        assertTrue(c.isReady());
        assertEquals("NTFS", c.fileSystem());
        assertTrue(c.flags().contains(VolumeFlag.FIXED));
        assertFalse(c.flags().contains(VolumeFlag.REMOTE));
        assertTrue(c.totalBytes() > 0 && c.freeBytes() >= 0 && c.freeBytes() <= c.totalBytes());
        assertTrue(c.maxComponentLength() > 0);
        assertTrue(c.displayName(), c.displayName().contains("(C:)"));
        assertEquals(c.root(), Volume.read("C:\\").root());

        String unused = null;
        for (char letter = 'Q'; unused == null; ++letter)
            if (!roots.contains(letter + ":\\")) unused = letter + ":\\";
        final String noDrive = unused;
        TrovaskException e = expectFailure(ResultCodes.ERR_NO_DRIVE, () -> Volume.read(noDrive));
        assertTrue(e.getMessage(), e.getMessage().contains(noDrive));
    }

    @Test
    public void linksMadeAndResolvedOnPathsAndStrings() throws Exception {
        Path dir = Files.createDirectory(scratch.getRoot().toPath().resolve("a long directory name"));
        Path target = Files.write(dir.resolve("target document.txt"), new byte[1]);
        Path link = dir.resolve("doc.lnk");
        ShellLinks.create(target, link);
        String resolved = ShellLinks.resolve(link).get();
        assertEquals(resolved, ShellLinks.resolve(win(link)).get());
        // The short form names the same file.
        try (DirectorySearch search = DirectorySearch.open(resolved)) {
            assertEquals("target document.txt", search.iterator().next().name());
        }

        Path notALink = Files.write(dir.resolve("plain.lnk"), "no link".getBytes("US-ASCII"));
        TrovaskException e = expectFailure(ResultCodes.ERR_OPERATION_FAILED, () -> ShellLinks.resolve(notALink));
        assertTrue(e.getMessage(), e.getMessage().contains("plain.lnk"));
        expectFailure(ResultCodes.ERR_OPERATION_FAILED,
                      () -> ShellLinks.create(target, dir.resolve("no such folder").resolve("x.lnk")));
    }

    @Test
    public void versionStringsOfTheFixtureModule() throws Exception {
        try (VersionInfo info = VersionInfo.open(Rig.bin("version_one.dll")).get()) {
            assertEquals(Optional.of("Vardlow Fixtures"), info.get(VersionInfo.COMPANY_NAME));
            assertEquals(Optional.of("1.2.3.4"), info.get(VersionInfo.FILE_VERSION));
            assertEquals(Optional.of(""), info.get("Empty"));
            assertEquals(Optional.empty(), info.get("Missing"));
        }
        expectNoSuchFile(Rig.bin("missing.dll"), () -> VersionInfo.open(Rig.bin("missing.dll")));
        assertEquals("a file without a resource", Optional.empty(), VersionInfo.open(Rig.bin("rig-java")));
    }

    /** The standard strings in one call, nothing to close; empty only for a file without a resource. */
    @Test
    public void versionStringsReadInOneCall() throws Exception {
        int before = NativeHandle.live();
        Map<String, String> strings = VersionInfo.read(Rig.bin("version_one.dll")).get();
        assertEquals("Vardlow Fixtures", strings.get(VersionInfo.COMPANY_NAME));
        assertEquals("1.2.3.4", strings.get(VersionInfo.FILE_VERSION));
        try (VersionInfo info = VersionInfo.open(win(Rig.bin("version_one.dll"))).get()) {
            for (String name : new String[] {VersionInfo.COMPANY_NAME, VersionInfo.FILE_DESCRIPTION,
                                             VersionInfo.FILE_VERSION, VersionInfo.INTERNAL_NAME,
                                             VersionInfo.LEGAL_COPYRIGHT, VersionInfo.ORIGINAL_FILENAME,
                                             VersionInfo.PRODUCT_NAME, VersionInfo.PRODUCT_VERSION,
                                             VersionInfo.COMMENTS})
                assertEquals(name, info.get(name), Optional.ofNullable(strings.get(name)));
        }
        assertEquals("nothing left to close", before, NativeHandle.live());
        try {
            strings.put("x", "y");
            fail("a snapshot that changes");
        } catch (UnsupportedOperationException expected) {
        }
        assertEquals(Optional.empty(), VersionInfo.read(Rig.bin("rig-java")));
        expectNoSuchFile(Rig.bin("missing.dll"), () -> VersionInfo.read(Rig.bin("missing.dll")));
    }

    private static void expectNoSuchFile(Path missing, Call call) throws Exception {
        try {
            call.run();
            fail("no NoSuchFileException for " + missing);
        } catch (NoSuchFileException e) {
            assertEquals(win(missing), e.getFile());
        }
    }

    /**
     * A file the layer could not read is a FileSystemException naming the path, as the JDK's
     * are; a link file that does not exist the JDK's NoSuchFileException.
     */
    @Test
    public void failuresNameTheirFileAsTheJdksDo() throws Exception {
        Path plain = Files.write(scratch.getRoot().toPath().resolve("plain.lnk"), "no link".getBytes("US-ASCII"));
        FileSystemException e = expectFailure(ResultCodes.ERR_OPERATION_FAILED, () -> ShellLinks.resolve(plain));
        assertEquals(win(plain), e.getFile());
        assertTrue(e.getMessage(), e.getMessage().contains(win(plain)));
        Path missing = scratch.getRoot().toPath().resolve("missing.lnk");
        expectNoSuchFile(missing, () -> ShellLinks.resolve(missing));
        expectNoSuchFile(missing, () -> ShellLinks.resolve(win(missing)));
    }

    /**
     * A volume is read by its root only, the drive letter in any case; two reads of one
     * volume are equal whatever its free space did in between.
     */
    @Test
    public void volumesByTheirRootOnly() throws Exception {
        for (String notARoot : new String[] {"Z:", "C:", "Z:\\tmp", "C:\\windows\\", "C:\\windows", "Z", "\\\\server\\",
                                             "\\\\server\\share", "Z:/", ""}) {
            TrovaskException e = expectFailure(ResultCodes.ERR_BAD_ARGUMENT, () -> Volume.read(notARoot));
            assertEquals(notARoot, Optional.of("root"), e.argument());
            assertEquals(notARoot, e.getFile());
        }
        Volume upper = Volume.read("Z:\\"), lower = Volume.read("z:\\");
        assertEquals("Z:\\", lower.root());
        assertEquals(upper, lower);
        assertEquals(upper.hashCode(), lower.hashCode());
        Path big = scratch.getRoot().toPath().resolve("space");
        Files.write(big, new byte[8 << 20]);
        Files.delete(big);
        assertEquals("the same volume", upper, Volume.read("Z:\\"));
    }


    /** A closed block is never queried or released again: every use throws. */
    @Test
    public void aClosedVersionInfoThrowsAndReleasesOnce() throws Exception {
        VersionInfo info = VersionInfo.open(Rig.bin("version_one.dll")).get();
        info.close();
        info.close();
        for (int i = 0; i < 3; ++i) {
            try {
                info.get(VersionInfo.FILE_VERSION);
                fail("a closed block was queried");
            } catch (IllegalStateException expected) {
            }
        }
    }

    /**
     * Eight threads query one block while another closes it: each query
     * either answers whole or throws, and none runs on a released block.
     */
    @Test
    public void closingWhileOtherThreadsQueryIsSafe() throws Exception {
        for (int round = 0; round < 20; ++round) {
            VersionInfo info = VersionInfo.open(Rig.bin("version_one.dll")).get();
            CountDownLatch started = new CountDownLatch(8);
            AtomicInteger answered = new AtomicInteger(), refused = new AtomicInteger();
            List<Thread> threads = new ArrayList<>();
            List<Throwable> failures = java.util.Collections.synchronizedList(new ArrayList<>());
            for (int t = 0; t < 8; ++t)
                threads.add(new Thread(() -> {
                    started.countDown();
                    try {
                        for (;;) {
                            assertEquals(Optional.of("1.2.3.4"), info.get(VersionInfo.FILE_VERSION));
                            answered.incrementAndGet();
                        }
                    } catch (IllegalStateException closed) {
                        refused.incrementAndGet();
                    } catch (Throwable other) {
                        failures.add(other);
                    }
                }));
            for (Thread t : threads) t.start();
            started.await();
            Thread.sleep(round % 4);
            info.close();
            for (Thread t : threads) t.join(20_000);
            assertEquals(failures.toString(), 0, failures.size());
            assertEquals(8, refused.get());
        }
    }

    @Test
    public void versionInfosNeverClosedAreReleasedWhenCollected() throws Exception {
        int before = NativeHandle.live();
        for (int i = 0; i < 200; ++i) assertNotEquals(Optional.empty(), VersionInfo.open(Rig.bin("version_one.dll")));
        for (long end = System.nanoTime() + 20_000_000_000L; NativeHandle.live() > before && System.nanoTime() < end;) {
            System.gc();
            Thread.sleep(50);
        }
        assertTrue("blocks still held: " + NativeHandle.live(), NativeHandle.live() <= before);
    }
}
