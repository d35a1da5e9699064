package COM.vardlow.trovask;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.attribute.FileTime;
import java.nio.file.attribute.PosixFilePermissions;
import java.nio.file.attribute.UserPrincipal;
import org.junit.Assume;
import org.junit.Before;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

public class ExtractionTest {
    @Rule
    public TemporaryFolder temp = new TemporaryFolder();

    private File root;
    private byte[] image;

    @Before
    public void setUp() throws IOException {
        root = temp.newFolder("tmp");
        image = NativeLoader.readResource(X86, "trovaskSN");
    }

    private static final String X86 = NativeLoader.RESOURCE_DIRECTORY + "x86/";
    private static final String AMD64 = NativeLoader.RESOURCE_DIRECTORY + "amd64/";

    @Test
    public void theJarHoldsEachBuildOfEachArchitecture() throws IOException {
        for (String[] s : TestFiles.SHIPPED)
            assertArrayEquals(s[0] + "/" + s[1], Files.readAllBytes(TestFiles.shipped(s[0], s[1]).toPath()),
                NativeLoader.readResource(NativeLoader.architectureDirectory(s[1], s[0]), s[1]));
        assertEquals(null, NativeLoader.readResource(X86, "trovaskXX"));
        assertEquals(null, NativeLoader.readResource(AMD64, "trovaskM2"));
        assertEquals(null, NativeLoader.readResource(AMD64, "trovaskMS"));
    }

    // The digests are compiled in when the jar is made, from the DLLs it ships.
    @Test
    public void theLoaderKnowsTheDigestOfEachDllTheJarShipsAndRefusesAnyOther() throws Exception {
        for (String[] s : TestFiles.SHIPPED) {
            String what = s[0] + "/" + s[1];
            byte[] dll = Files.readAllBytes(TestFiles.shipped(s[0], s[1]).toPath());
            StringBuilder hex = new StringBuilder();
            for (byte b : java.security.MessageDigest.getInstance("SHA-256").digest(dll))
                hex.append(String.format("%02x", b & 0xff));
            assertEquals(what, hex.toString(), NativeDigests.sha256(what + ".dll"));
            String directory = NativeLoader.architectureDirectory(s[1], s[0]);
            NativeLoader.checkDigest(directory, s[1], dll);
            byte[] other = dll.clone();
            other[other.length / 2] ^= 1;
            try {
                NativeLoader.checkDigest(directory, s[1], other);
                fail(what + ": another DLL accepted");
            } catch (IOException expected) {
                assertTrue(expected.getMessage(), expected.getMessage().contains("not the DLL this loader was built with"));
            }
        }
        assertEquals(null, NativeDigests.sha256("amd64/trovaskM2.dll"));
        assertEquals(null, NativeDigests.sha256("x86/trovaskXX.dll"));
    }

    @Test
    public void extractsOnceIntoADirectoryOfItsOwnAndReusesItsFile() throws IOException {
        File dll = NativeLoader.extract("trovaskSN", image, root);
        assertArrayEquals(image, Files.readAllBytes(dll.toPath()));
        File dir = dll.getParentFile();
        assertEquals(root, dir.getParentFile());
        assertEquals(NativeLoader.extractionDirectory(image, root), dir);
        assertTrue(dir.getName(), dir.getName().startsWith("trovask-" + NativeLoader.safeUserName(System.getProperty("user.name")) + "-"));
        if (posix())
            assertEquals("rwx------", PosixFilePermissions.toString(Files.getPosixFilePermissions(dir.toPath())));

        FileTime old = FileTime.fromMillis(1000000000000L);
        Files.setLastModifiedTime(dll.toPath(), old);
        assertEquals(dll, NativeLoader.extract("trovaskSN", image, root));
        assertEquals("not written again", old, Files.getLastModifiedTime(dll.toPath()));
        assertArrayEquals(new String[] { "trovaskSN.dll" }, dir.list()); // no part file left behind
    }

    @Test
    public void anotherVersionOrBuildGetsAnotherDirectory() throws IOException {
        byte[] other = image.clone();
        other[other.length - 1] ^= 1;
        File a = NativeLoader.extract("trovaskSN", image, root);
        File b = NativeLoader.extract("trovaskSN", other, root);
        File c = NativeLoader.extract("trovaskM2", NativeLoader.readResource(X86, "trovaskM2"), root);
        File d = NativeLoader.extract("trovaskSN", NativeLoader.readResource(AMD64, "trovaskSN"), root);
        assertNotEquals(a.getParentFile(), b.getParentFile());
        assertNotEquals(a.getParentFile(), c.getParentFile());
        assertNotEquals("the 64-bit DLL of the same name", a.getParentFile(), d.getParentFile());
        assertArrayEquals(image, Files.readAllBytes(a.toPath()));
        assertArrayEquals(other, Files.readAllBytes(b.toPath()));
    }

    @Test
    public void refusesAPlantedFileItDidNotWrite() throws IOException {
        byte[] sameLength = image.clone();
        sameLength[sameLength.length / 2] ^= 0x55;
        byte[][] planted = { "planted".getBytes("US-ASCII"), new byte[0], truncated(image), sameLength };
        for (byte[] content : planted) {
            File dir = privateDirectory();
            Path dll = new File(dir, "trovaskSN.dll").toPath();
            Files.write(dll, content);
            expectRefusal();
            assertArrayEquals("planted file untouched", content, Files.readAllBytes(dll));
            delete(dir);
        }
    }

    // Even with the right content: another user could change it after the comparison.
    @Test
    public void refusesTheRightContentInAFileThatOthersMayWrite() throws IOException {
        Assume.assumeTrue(posix());
        for (String access : new String[] { "rw-rw-r--", "rw-r--rw-", "rwxrwxrwx" }) {
            File dir = privateDirectory();
            Path dll = new File(dir, "trovaskSN.dll").toPath();
            Files.write(dll, image);
            Files.setPosixFilePermissions(dll, PosixFilePermissions.fromString(access));
            expectRefusal();
            assertArrayEquals(access, image, Files.readAllBytes(dll));
            assertEquals(access, PosixFilePermissions.toString(Files.getPosixFilePermissions(dll)));
            delete(dir);
        }
        File dir = privateDirectory();
        Path dll = new File(dir, "trovaskSN.dll").toPath();
        Files.write(dll, image);
        try {
            Files.setOwner(dll, dll.getFileSystem().getUserPrincipalLookupService().lookupPrincipalByName("nobody"));
        } catch (IOException notPermitted) {
            Assume.assumeNoException("only root can give a file away", notPermitted);
        }
        expectRefusal();
        assertArrayEquals(image, Files.readAllBytes(dll));
    }

    @Test
    public void refusesALinkOrADirectoryInPlaceOfTheDll() throws IOException {
        File dir = privateDirectory();
        File elsewhere = temp.newFile("elsewhere.dll");
        Files.write(elsewhere.toPath(), image); // even with the right content
        Path link = new File(dir, "trovaskSN.dll").toPath();
        Files.createSymbolicLink(link, elsewhere.toPath());
        expectRefusal();
        assertTrue(Files.isSymbolicLink(link));

        Files.delete(link);
        Files.createDirectory(link);
        expectRefusal();
        assertTrue(Files.isDirectory(link, LinkOption.NOFOLLOW_LINKS));
    }

    /**
     * The DLL, loaded from a fresh private directory beside {@code taken}, which is left as it
     * is; each load makes its own.
     */
    private void expectFreshDirectoryBeside(File taken) throws IOException {
        File dll = NativeLoader.extract("trovaskSN", image, root);
        File fresh = dll.getParentFile();
        assertNotEquals(taken, fresh);
        assertEquals(root, fresh.getParentFile());
        assertTrue(fresh.getName(), fresh.getName().startsWith(taken.getName() + "-"));
        if (posix())
            assertEquals("rwx------", PosixFilePermissions.toString(Files.getPosixFilePermissions(fresh.toPath())));
        assertArrayEquals(image, Files.readAllBytes(dll.toPath()));
        assertNotEquals("each load its own", fresh, NativeLoader.extract("trovaskSN", image, root).getParentFile());
    }

    // Whatever of the user's own holds the name and is not the library's own directory is left
    // as it is, and a fresh directory is used.
    @Test
    public void anEntryThatIsNotItsOwnDirectoryIsLeftAndAFreshPrivateDirectoryUsed() throws IOException {
        File dir = NativeLoader.extractionDirectory(image, root);
        // A plain file of that name.
        assertTrue(dir.createNewFile());
        expectFreshDirectoryBeside(dir);
        assertTrue(dir.isFile());
        assertEquals(0, dir.length());
        assertTrue(dir.delete());

        // A hard link to one of the user's own files.
        File own = temp.newFile("own.txt");
        Files.write(own.toPath(), "mine".getBytes("US-ASCII"));
        Files.createLink(dir.toPath(), own.toPath());
        expectFreshDirectoryBeside(dir);
        assertArrayEquals("mine".getBytes("US-ASCII"), Files.readAllBytes(own.toPath()));
        assertTrue(dir.isFile());
        Files.delete(dir.toPath());

        // A link to a directory elsewhere.
        File target = temp.newFolder("target");
        Files.createSymbolicLink(dir.toPath(), target.toPath());
        expectFreshDirectoryBeside(dir);
        assertEquals(0, target.list().length);
        assertTrue(Files.isSymbolicLink(dir.toPath()));
        Files.delete(dir.toPath());

        Assume.assumeTrue(posix());
        // A directory that other users may write into.
        assertTrue(dir.mkdir());
        for (String access : new String[] { "rwxrwxrwx", "rwx-w----" }) {
            Files.setPosixFilePermissions(dir.toPath(), PosixFilePermissions.fromString(access));
            expectFreshDirectoryBeside(dir);
            assertEquals(0, dir.list().length);
            assertEquals(access, PosixFilePermissions.toString(Files.getPosixFilePermissions(dir.toPath())));
        }
    }

    @Test
    public void aNameTakenByAnotherUserIsLeftAndAFreshPrivateDirectoryUsed() throws IOException {
        File dir = NativeLoader.extractionDirectory(image, root);
        for (boolean directory : new boolean[] { true, false }) {
            if (directory) assertTrue(dir.mkdir());
            else assertTrue(dir.createNewFile());
            try {
                UserPrincipal nobody = dir.toPath().getFileSystem().getUserPrincipalLookupService().lookupPrincipalByName("nobody");
                Files.setOwner(dir.toPath(), nobody);
            } catch (IOException notPermitted) {
                Assume.assumeNoException("only root can give a file away", notPermitted);
            }
            expectFreshDirectoryBeside(dir);
            if (directory) assertEquals("the other user's directory is left as it is", 0, dir.list().length);
            else assertEquals(0, dir.length());
            Files.delete(dir.toPath());
        }
    }

    @Test
    public void reuseWritesNothingSoAReadOnlyTemporaryDirectoryWillDo() throws IOException {
        File dll = NativeLoader.extract("trovaskSN", image, root);
        String[] before = root.list();
        FileTime old = FileTime.fromMillis(1000000000000L);
        Files.setLastModifiedTime(root.toPath(), old);
        Files.setLastModifiedTime(dll.getParentFile().toPath(), old);
        if (posix()) Files.setPosixFilePermissions(root.toPath(), PosixFilePermissions.fromString("r-xr-xr-x"));
        try {
            assertEquals(dll, NativeLoader.extract("trovaskSN", image, root));
        } finally {
            if (posix()) Files.setPosixFilePermissions(root.toPath(), PosixFilePermissions.fromString("rwx------"));
        }
        // Even a file made and deleted again would have changed the times.
        assertEquals(old, Files.getLastModifiedTime(root.toPath()));
        assertEquals(old, Files.getLastModifiedTime(dll.getParentFile().toPath()));
        assertArrayEquals(before, root.list());
    }

    @Test
    public void userNamesBecomePlainFileNameCharacters() {
        String[][] cases = {
            { "ann", "ann" },
            { "CORP\\ann smith", "CORP_ann_smith" },
            { "../x", ".._x" },
            { "j\u00f6rg", "j_rg" },
            { "", "user" },
            { null, "user" },
        };
        for (String[] c : cases) assertEquals(c[1], NativeLoader.safeUserName(c[0]));
    }

    private File privateDirectory() throws IOException {
        File dir = NativeLoader.extractionDirectory(image, root);
        assertTrue(dir.mkdir());
        if (posix()) Files.setPosixFilePermissions(dir.toPath(), PosixFilePermissions.fromString("rwx------"));
        return dir;
    }

    private void expectRefusal() {
        try {
            NativeLoader.extract("trovaskSN", image, root);
            fail("extracted over something the loader did not make");
        } catch (IOException expected) {
            assertFalse(expected.getMessage().isEmpty());
        }
    }

    private static boolean posix() {
        return java.nio.file.FileSystems.getDefault().supportedFileAttributeViews().contains("posix");
    }

    private static byte[] truncated(byte[] b) {
        byte[] t = new byte[b.length - 1];
        System.arraycopy(b, 0, t, 0, t.length);
        return t;
    }

    private static void delete(File dir) {
        for (File f : dir.listFiles()) assertTrue(f.delete());
        assertTrue(dir.delete());
    }
}
