package COM.vardlow.trovask;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.EnumSet;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.TimeUnit;
import java.util.jar.JarEntry;
import java.util.jar.JarOutputStream;
import org.junit.Assume;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

public class LoaderTest {
    @Rule
    public TemporaryFolder temp = new TemporaryFolder();

    @Test
    public void theBuildFollowsTheVmUnlessForced() {
        String[][] cases = {
            // java.vendor, forcing property, build
            { "Oracle Corporation", null, "trovaskSN" },
            { "Eclipse Adoptium", "", "trovaskSN" },
            { "IBM Corporation", null, "trovaskSN" },
            { "Microsoft Corp.", null, "trovaskM2" },
            { "Microsoft Corp.", "trovaskMS", "trovaskMS" },
            { "Microsoft Corp.", "trovaskSN", "trovaskSN" },
            { "Oracle Corporation", "trovaskMS", "trovaskMS" },
            { "Oracle Corporation", "trovaskM2", "trovaskM2" },
            { null, null, "trovaskSN" },
        };
        for (String[] c : cases)
            assertEquals(c[0] + " / " + c[1], c[2], NativeLoader.chooseBuild(c[0], c[1]));
    }

    @Test
    public void aForcedNameMustBeOneOfTheBuilds() {
        for (String forced : new String[] { "trovasksn", "trovaskSN.dll", "../trovaskSN", "jni", " trovaskSN" }) {
            try {
                NativeLoader.chooseBuild("Oracle Corporation", forced);
                fail(forced + " accepted");
            } catch (IllegalArgumentException expected) {
                assertTrue(expected.getMessage().contains(AppUtilsMSVM.LIBRARY_PROPERTY));
            }
        }
    }

    @Test
    public void theJarsDirectoryFollowsTheVmsArchitecture() {
        String[][] cases = {
            // build, os.arch, directory below native/
            { "trovaskSN", "x86", "x86/" },
            { "trovaskM2", "x86", "x86/" },
            { "trovaskMS", "x86", "x86/" },
            { "trovaskSN", "amd64", "amd64/" },
            // Other systems' names of the same machines (the rig's i386 VM).
            { "trovaskSN", "i386", "x86/" },
            { "trovaskM2", "i686", "x86/" },
            { "trovaskSN", "x86_64", "amd64/" },
        };
        for (String[] c : cases)
            assertEquals(c[0] + " / " + c[1], NativeLoader.RESOURCE_DIRECTORY + c[2],
                NativeLoader.architectureDirectory(c[0], c[1]));
    }

    @Test
    public void aRniBuildOnA64BitVmAndAnUnknownArchitectureAreRefusedSayingWhy() {
        String[][] cases = {
            // build, os.arch, what the message must say
            { "trovaskM2", "amd64", "32 bits only" },
            { "trovaskMS", "amd64", "32 bits only" },
            { "trovaskMS", "x86_64", "32 bits only" },
            { "trovaskSN", "aarch64", "no DLL for os.arch \"aarch64\"" },
            { "trovaskSN", "ia64", "no DLL for os.arch \"ia64\"" },
            { "trovaskSN", "X86", "no DLL for os.arch \"X86\"" },
            { "trovaskSN", "i786", "no DLL for os.arch \"i786\"" },
            { "trovaskSN", "", "no DLL for os.arch \"\"" },
            { "trovaskSN", null, "no DLL for os.arch" },
            { "trovaskM2", "aarch64", "no DLL for os.arch \"aarch64\"" },
        };
        for (String[] c : cases) {
            try {
                NativeLoader.architectureDirectory(c[0], c[1]);
                fail(c[0] + " / " + c[1] + " accepted");
            } catch (IllegalArgumentException expected) {
                assertTrue(expected.getMessage(), expected.getMessage().contains(c[2]));
            }
        }
    }

    @Test
    public void theLibraryPathIsSearchedInOrderForAFile() throws IOException {
        File empty = temp.newFolder("empty");
        File first = temp.newFolder("first");
        File second = temp.newFolder("second");
        String file = System.mapLibraryName("trovaskSN");
        assertTrue(new File(first, file).createNewFile());
        assertTrue(new File(second, file).createNewFile());
        File decoy = temp.newFolder("decoy");
        assertTrue(new File(decoy, file).mkdir()); // a directory of that name is no library
        String sep = File.pathSeparator;

        assertEquals(new File(first, file), NativeLoader.findOnLibraryPath("trovaskSN",
            empty + sep + sep + decoy + sep + first + sep + second));
        assertNull(NativeLoader.findOnLibraryPath("trovaskSN", empty + sep + decoy));
        assertNull(NativeLoader.findOnLibraryPath("trovaskM2", first.getPath()));
        assertNull(NativeLoader.findOnLibraryPath("trovaskSN", ""));
        assertNull(NativeLoader.findOnLibraryPath("trovaskSN", null));
    }

    // The static initializer in a fresh VM, for each way of choosing: what it
    // tried to load tells the choice (a Windows DLL cannot load here, so the
    // VM's refusal names the file).
    // The VM's architecture is faked with os.arch, which only the loader reads.
    @Test
    public void withoutTheBuildOnTheLibraryPathTheJarsDllIsExtractedAndLoaded() throws Exception {
        String[][] cases = {
            // os.arch (null: this VM's own), forcing property, architecture and build loaded
            { "x86", null, "x86", "trovaskSN" },
            { "x86", "trovaskM2", "x86", "trovaskM2" },
            { "x86", "trovaskMS", "x86", "trovaskMS" },
            { "amd64", null, "amd64", "trovaskSN" },
            { "amd64", "trovaskSN", "amd64", "trovaskSN" },
            // The probe VM's own os.arch, as the build machine's VM has it.
            { null, null, "amd64", "trovaskSN" },
        };
        for (String[] c : cases) {
            if (c[0] == null && !"amd64".equals(System.getProperty("os.arch"))) continue;
            File tmp = temp.newFolder();
            List<String> options = new ArrayList<String>();
            options.add("-Djava.library.path=" + temp.newFolder());
            options.add("-Djava.io.tmpdir=" + tmp);
            if (c[0] != null) options.add("-Dos.arch=" + c[0]);
            if (c[1] != null) options.add("-D" + AppUtilsMSVM.LIBRARY_PROPERTY + "=" + c[1]);
            String out = probe(options);

            File[] dirs = tmp.listFiles();
            assertEquals(out, 1, dirs.length);
            File dll = new File(dirs[0], c[3] + ".dll");
            assertTrue(out, out.startsWith("refused ") && out.contains(dll.getPath()));
            assertArrayEquals(c[2] + "/" + c[3], Files.readAllBytes(TestFiles.shipped(c[2], c[3]).toPath()),
                Files.readAllBytes(dll.toPath()));
        }
    }

    @Test
    public void aRniBuildOnA64BitVmOrAnUnknownArchitectureStopsTheLoadBeforeAnythingIsLoaded() throws Exception {
        String[][] cases = {
            // os.arch, forcing property, what the refusal says
            { "amd64", "trovaskM2", "32 bits only" },
            { null, "trovaskMS", "32 bits only" },
            { "aarch64", null, "no DLL for os.arch \"aarch64\"" },
        };
        for (String[] c : cases) {
            // Refused even when the build lies on a library path the loader is told to use.
            File tmp = temp.newFolder();
            File libraryDir = temp.newFolder();
            String build = c[1] != null ? c[1] : "trovaskSN";
            Files.write(new File(libraryDir, System.mapLibraryName(build)).toPath(), new byte[] { 'M', 'Z' });
            List<String> options = new ArrayList<String>();
            options.add("-Djava.library.path=" + libraryDir);
            options.add("-D" + AppUtilsMSVM.USE_LIBRARY_PATH_PROPERTY + "=true");
            options.add("-Djava.io.tmpdir=" + tmp);
            if (c[0] != null) options.add("-Dos.arch=" + c[0]);
            if (c[1] != null) options.add("-D" + AppUtilsMSVM.LIBRARY_PROPERTY + "=" + c[1]);
            String out = probe(options);
            assertTrue(out, out.startsWith("refused ") && out.contains(c[2]));
            assertFalse(out, out.contains(libraryDir.getPath()));
            assertEquals(out, 0, tmp.listFiles().length);
        }
    }

    @Test
    public void aBuildOnTheLibraryPathIsLoadedByNameAndNothingIsExtracted() throws Exception {
        String[][] cases = {
            // os.arch, forcing property, build
            { null, null, "trovaskSN" },
            { "x86", "trovaskM2", "trovaskM2" },
        };
        for (String[] c : cases) {
            File tmp = temp.newFolder();
            File libraryDir = temp.newFolder();
            File library = new File(libraryDir, System.mapLibraryName(c[2]));
            Files.write(library.toPath(), new byte[] { 'n', 'o', 't', ' ', 'E', 'L', 'F' });
            List<String> options = new ArrayList<String>();
            options.add("-Djava.library.path=" + temp.newFolder() + File.pathSeparator + libraryDir);
            options.add("-Djava.io.tmpdir=" + tmp);
            options.add("-D" + AppUtilsMSVM.USE_LIBRARY_PATH_PROPERTY + "=true");
            if (c[0] != null) options.add("-Dos.arch=" + c[0]);
            if (c[1] != null) options.add("-D" + AppUtilsMSVM.LIBRARY_PROPERTY + "=" + c[1]);
            String out = probe(options);
            assertTrue(out, out.startsWith("refused ") && out.contains(library.getPath()));
            assertEquals(out, 0, tmp.listFiles().length);
        }
    }

    // On Windows the library path is built from PATH and the working
    // directory: a DLL planted there must not be what the VM loads.
    @Test
    public void unlessAskedForTheLibraryPathIsPassedOverForTheJarsOwnCopy() throws Exception {
        for (String asked : new String[] { null, "false", "yes", "" }) {
            File tmp = temp.newFolder();
            File libraryDir = temp.newFolder();
            File planted = new File(libraryDir, System.mapLibraryName("trovaskSN"));
            Files.write(planted.toPath(), new byte[] { 'p', 'l', 'a', 'n', 't', 'e', 'd' });
            List<String> options = new ArrayList<String>();
            options.add("-Djava.library.path=" + libraryDir);
            options.add("-Djava.io.tmpdir=" + tmp);
            options.add("-Dos.arch=x86");
            if (asked != null) options.add("-D" + AppUtilsMSVM.USE_LIBRARY_PATH_PROPERTY + "=" + asked);
            String out = probe(options);
            assertFalse(asked + ": " + out, out.contains(planted.getPath()));
            File[] dirs = tmp.listFiles();
            assertEquals(asked + ": " + out, 1, dirs.length);
            File dll = new File(dirs[0], "trovaskSN.dll");
            assertTrue(asked + ": " + out, out.startsWith("refused ") && out.contains(dll.getPath()));
            assertArrayEquals(Files.readAllBytes(TestFiles.shipped("x86", "trovaskSN").toPath()),
                Files.readAllBytes(dll.toPath()));
        }
    }

    @Test
    public void aForcedNameThatIsNoBuildStopsTheLoad() throws Exception {
        File tmp = temp.newFolder();
        List<String> options = new ArrayList<String>();
        options.add("-Djava.io.tmpdir=" + tmp);
        options.add("-D" + AppUtilsMSVM.LIBRARY_PROPERTY + "=kernel32");
        String out = probe(options);
        assertTrue(out, out.startsWith("refused ") && out.contains("must be trovaskSN"));
        assertFalse(out, out.contains(".dll"));
        assertEquals(0, tmp.listFiles().length);
    }

    // A jar earlier on the class path may hold a file of the DLL's name: the
    // loader takes the DLL it was built with, or nothing.
    @Test
    public void aDllShadowedByAJarEarlierOnTheClassPathIsRefused() throws Exception {
        for (String arch : new String[] { "x86", "amd64" }) {
            File shadow = new File(temp.newFolder(), "shadow.jar");
            try (JarOutputStream jar = new JarOutputStream(new FileOutputStream(shadow))) {
                jar.putNextEntry(new JarEntry("COM/vardlow/trovask/native/" + arch + "/trovaskSN.dll"));
                jar.write(Files.readAllBytes(TestFiles.planted().toPath()));
            }
            File tmp = temp.newFolder();
            List<String> options = new ArrayList<String>();
            options.add("-Djava.library.path=" + temp.newFolder());
            options.add("-Djava.io.tmpdir=" + tmp);
            options.add("-Duser.home=" + temp.newFolder());
            options.add("-Dos.arch=" + arch);
            String out = run(options, shadow, LoadProbe.class.getName());
            assertTrue(arch + ": " + out, out.startsWith("refused ")
                && out.contains("is not the DLL this loader was built with") && out.contains(shadow.getPath()));
            assertEquals(out, 0, tmp.listFiles().length);
            assertFalse(out, marker().exists());
        }
    }

    // The DLL goes below the temporary directory only where no other user
    // can rename or replace what the loader makes there; else below the
    // user's home.
    @Test
    public void aTemporaryDirectoryOthersMayChangeGivesWayToADirectoryOfTheUsersOwn() throws Exception {
        Assume.assumeTrue(posix());
        String[][] cases = {
            // mode of the temporary directory, mode of its parent, owner of the temporary directory, where the DLL goes
            { "700", "755", null, "tmp" },
            { "755", "755", null, "tmp" },
            { "1777", "755", null, "tmp" },
            { "1777", "1777", null, "tmp" },
            { "777", "755", null, "home" },
            { "775", "755", null, "home" },
            { "757", "755", null, "home" },
            { "755", "777", null, "home" },
            { "755", "775", null, "home" },
            { "755", "755", OTHER_USER, "home" },
        };
        for (String[] c : cases) {
            String what = Arrays.toString(c);
            if (c[2] != null && !isRoot()) continue;
            File parent = temp.newFolder();
            File tmp = new File(parent, "tmp");
            assertTrue(tmp.mkdir());
            File home = temp.newFolder();
            if (c[2] != null) command("chown", c[2], tmp.getPath());
            command("chmod", c[0], tmp.getPath());
            command("chmod", c[1], parent.getPath());
            String out = probe(Arrays.asList("-Djava.library.path=" + temp.newFolder(), "-Djava.io.tmpdir=" + tmp,
                "-Duser.home=" + home, "-Dos.arch=x86"));
            File root = c[3].equals("tmp") ? tmp : new File(home, ".trovask");
            File[] dirs = root.listFiles();
            assertTrue(what + ": " + out, dirs != null && dirs.length == 1);
            File dll = new File(dirs[0], "trovaskSN.dll");
            assertTrue(what + ": " + out, out.startsWith("refused ") && out.contains(dll.getPath()));
            assertArrayEquals(what, Files.readAllBytes(TestFiles.shipped("x86", "trovaskSN").toPath()),
                Files.readAllBytes(dll.toPath()));
            if (c[3].equals("home")) {
                assertEquals(what, 0, tmp.list().length);
                assertEquals(what, "rwx------", PosixFilePermissions.toString(Files.getPosixFilePermissions(root.toPath())));
            }
            assertEquals(what, "rwx------", PosixFilePermissions.toString(Files.getPosixFilePermissions(dirs[0].toPath())));
        }
    }

    @Test
    public void whereNeitherWillDoTheLoadFailsSayingWhyAndNothingIsWritten() throws Exception {
        Assume.assumeTrue(posix());
        File tmp = temp.newFolder();
        File home = temp.newFolder();
        command("chmod", "777", tmp.getPath());
        command("chmod", "777", home.getPath());
        String out = probe(Arrays.asList("-Djava.io.tmpdir=" + tmp, "-Duser.home=" + home, "-Dos.arch=x86"));
        assertTrue(out, out.startsWith("refused ") && out.contains(tmp + " may be written by other users")
            && out.contains(home + " may be written by other users"));
        assertEquals(out, 0, tmp.list().length);
        assertEquals(out, 0, home.list().length);
    }

    // In a shared temporary directory without the sticky bit, another user
    // can rename the loader's directory aside and move one of its own, with
    // its file under the DLL's name, into its place between the check of the
    // file and its load. No load may run that file: not in such a directory,
    // which the loader passes over, and not in a sticky one, where no other
    // user can move the loader's directory, a fresh one beside a name the
    // other user holds included.
    @Test
    public void anotherUserSwappingDirectoriesInASharedTemporaryDirectoryNeverGetsItsFileLoaded() throws Exception {
        Assume.assumeTrue("starting another user's process takes root", isRoot() && SETPRIV.canExecute());
        // The other user must reach the shared directories and the tests'
        // classes: every directory above them lets others through while the
        // test runs (a checkout inside a private directory, as mktemp -d
        // makes, does not).
        Files.setPosixFilePermissions(temp.getRoot().toPath(), PosixFilePermissions.fromString("rwx--x--x"));
        Map<Path, Set<PosixFilePermission>> opened = new LinkedHashMap<Path, Set<PosixFilePermission>>();
        try {
            for (Path p = temp.getRoot().toPath().toAbsolutePath().getParent(); p != null; p = p.getParent()) {
                Set<PosixFilePermission> was = Files.getPosixFilePermissions(p);
                if (was.contains(PosixFilePermission.OTHERS_EXECUTE)) continue;
                Set<PosixFilePermission> through = EnumSet.copyOf(was);
                through.add(PosixFilePermission.OTHERS_EXECUTE);
                Files.setPosixFilePermissions(p, through);
                opened.put(p, was);
            }
            swapDirectoriesAsAnotherUser();
        } finally {
            for (Map.Entry<Path, Set<PosixFilePermission>> e : opened.entrySet())
                Files.setPosixFilePermissions(e.getKey(), e.getValue());
        }
    }

    private void swapDirectoriesAsAnotherUser() throws Exception {
        for (String mode : new String[] { "777", "1777" }) {
            File shared = temp.newFolder();
            command("chmod", mode, shared.getPath());
            // The other user also holds the loader's name there, so that the
            // loader makes fresh directories beside it, each to be swapped too.
            File squatted = NativeLoader.extractionDirectory(
                NativeLoader.readResource(NativeLoader.RESOURCE_DIRECTORY + "x86/", "trovaskSN"), shared);
            command(SETPRIV.getPath(), "--reuid=" + OTHER_USER, "--regid=" + OTHER_USER, "--clear-groups",
                "mkdir", squatted.getPath());
            File stop = new File(temp.getRoot(), "stop-" + mode);
            List<String> swapperCommand = new ArrayList<String>(Arrays.asList(SETPRIV.getPath(),
                "--reuid=" + OTHER_USER, "--regid=" + OTHER_USER, "--clear-groups", java(), "-XX:-UsePerfData",
                "-cp", System.getProperty("java.class.path"), DirectorySwapper.class.getName(),
                shared.getPath(), TestFiles.planted().getPath(), stop.getPath()));
            File swapperOut = temp.newFile();
            Process swapper = new ProcessBuilder(swapperCommand).redirectErrorStream(true).redirectOutput(swapperOut).start();
            try {
                File running = new File(shared, ".swapper-running");
                while (!running.exists()) {
                    assertTrue(new String(Files.readAllBytes(swapperOut.toPath()), "UTF-8"), swapper.isAlive());
                    Thread.sleep(10);
                }
                String out = run(Arrays.asList("-Djava.library.path=" + temp.newFolder(), "-Djava.io.tmpdir=" + shared,
                    "-Duser.home=" + temp.newFolder(), "-Dos.arch=x86"), null, LoadLoop.class.getName(),
                    String.valueOf(SWAPPED_LOADS));
                assertTrue(stop.createNewFile());
                assertTrue("swapper ended", swapper.waitFor(60, TimeUnit.SECONDS));
                String swapped = new String(Files.readAllBytes(swapperOut.toPath()), "UTF-8").trim();
                assertTrue(mode + ": " + out + "; " + swapped, out.startsWith("refused all ") && swapped.startsWith("swapped "));
                assertFalse(mode + ": " + out + "; " + swapped, marker().exists());
            } finally {
                swapper.destroy();
            }
        }
    }

    /** Loads while the other user swaps: enough that a race won by a few loads in a thousand shows. */
    private static final int SWAPPED_LOADS = 5000;
    private static final String OTHER_USER = "12345";
    private static final File SETPRIV = new File("/usr/bin/setpriv");

    private File marker() {
        return new File(temp.getRoot(), "planted-library-loaded");
    }

    private static boolean posix() {
        return java.nio.file.FileSystems.getDefault().supportedFileAttributeViews().contains("posix");
    }

    private static boolean isRoot() {
        return "root".equals(System.getProperty("user.name"));
    }

    private static void command(String... command) throws IOException, InterruptedException {
        Process p = new ProcessBuilder(command).inheritIO().start();
        assertTrue(Arrays.toString(command), p.waitFor(60, TimeUnit.SECONDS) && p.exitValue() == 0);
    }

    private static String java() {
        return new File(System.getProperty("java.home"), "bin/java").getPath();
    }

    /** Runs {@link LoadProbe} in a new VM and returns its line of output (or its errors). */
    private String probe(List<String> options) throws IOException, InterruptedException {
        return run(options, null, LoadProbe.class.getName());
    }

    /**
     * Runs a class of the tests in a new VM, with {@code first} ahead of the
     * tests' class path when given, and returns its line of output (or its
     * errors).
     */
    private String run(List<String> options, File first, String... mainAndArguments)
            throws IOException, InterruptedException {
        List<String> command = new ArrayList<String>();
        command.add(java());
        command.addAll(options);
        command.add("-cp");
        command.add((first != null ? first + File.pathSeparator : "") + System.getProperty("java.class.path"));
        command.addAll(Arrays.asList(mainAndArguments));
        File errors = temp.newFile();
        ProcessBuilder builder = new ProcessBuilder(command).redirectError(errors);
        builder.environment().put("TROVASK_PLANTED_MARKER", marker().getPath());
        Process p = builder.start();
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        try (InputStream in = p.getInputStream()) {
            byte[] chunk = new byte[4096];
            for (int n; (n = in.read(chunk)) > 0;) out.write(chunk, 0, n);
        }
        assertTrue("probe VM ended", p.waitFor(300, TimeUnit.SECONDS));
        String text = out.toString("UTF-8").trim();
        if (text.isEmpty()) return new String(Files.readAllBytes(errors.toPath()), "UTF-8");
        int end = text.indexOf('\n');
        return end < 0 ? text : text.substring(0, end);
    }
}
