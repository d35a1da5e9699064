package COM.vardlow.trovask;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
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
    @Test
    public void withoutTheBuildOnTheLibraryPathTheJarsDllIsExtractedAndLoaded() throws Exception {
        String[][] cases = {
            // forcing property, build loaded
            { null, "trovaskSN" },
            { "trovaskM2", "trovaskM2" },
            { "trovaskMS", "trovaskMS" },
        };
        for (String[] c : cases) {
            File tmp = temp.newFolder();
            List<String> options = new ArrayList<String>();
            options.add("-Djava.library.path=" + temp.newFolder());
            options.add("-Djava.io.tmpdir=" + tmp);
            if (c[0] != null) options.add("-D" + AppUtilsMSVM.LIBRARY_PROPERTY + "=" + c[0]);
            String out = probe(options);

            File[] dirs = tmp.listFiles();
            assertEquals(out, 1, dirs.length);
            File dll = new File(dirs[0], c[1] + ".dll");
            assertTrue(out, out.startsWith("refused ") && out.contains(dll.getPath()));
            assertArrayEquals(Files.readAllBytes(TestFiles.dll(c[1]).toPath()), Files.readAllBytes(dll.toPath()));
        }
    }

    @Test
    public void aBuildOnTheLibraryPathIsLoadedByNameAndNothingIsExtracted() throws Exception {
        String[][] cases = {
            { null, "trovaskSN" },
            { "trovaskM2", "trovaskM2" },
        };
        for (String[] c : cases) {
            File tmp = temp.newFolder();
            File libraryDir = temp.newFolder();
            File library = new File(libraryDir, System.mapLibraryName(c[1]));
            Files.write(library.toPath(), new byte[] { 'n', 'o', 't', ' ', 'E', 'L', 'F' });
            List<String> options = new ArrayList<String>();
            options.add("-Djava.library.path=" + temp.newFolder() + File.pathSeparator + libraryDir);
            options.add("-Djava.io.tmpdir=" + tmp);
            options.add("-D" + AppUtilsMSVM.USE_LIBRARY_PATH_PROPERTY + "=true");
            if (c[0] != null) options.add("-D" + AppUtilsMSVM.LIBRARY_PROPERTY + "=" + c[0]);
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
            if (asked != null) options.add("-D" + AppUtilsMSVM.USE_LIBRARY_PATH_PROPERTY + "=" + asked);
            String out = probe(options);
            assertFalse(asked + ": " + out, out.contains(planted.getPath()));
            File[] dirs = tmp.listFiles();
            assertEquals(asked + ": " + out, 1, dirs.length);
            File dll = new File(dirs[0], "trovaskSN.dll");
            assertTrue(asked + ": " + out, out.startsWith("refused ") && out.contains(dll.getPath()));
            assertArrayEquals(Files.readAllBytes(TestFiles.dll("trovaskSN").toPath()), Files.readAllBytes(dll.toPath()));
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

    /** Runs {@link LoadProbe} in a new VM and returns its line of output (or its errors). */
    private String probe(List<String> options) throws IOException, InterruptedException {
        List<String> command = new ArrayList<String>();
        command.add(new File(System.getProperty("java.home"), "bin/java").getPath());
        command.addAll(options);
        command.add("-cp");
        command.add(System.getProperty("java.class.path"));
        command.add(LoadProbe.class.getName());
        File errors = temp.newFile();
        Process p = new ProcessBuilder(command).redirectError(errors).start();
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        try (InputStream in = p.getInputStream()) {
            byte[] chunk = new byte[4096];
            for (int n; (n = in.read(chunk)) > 0;) out.write(chunk, 0, n);
        }
        assertTrue("probe VM ended", p.waitFor(60, TimeUnit.SECONDS));
        String text = out.toString("UTF-8").trim();
        if (text.isEmpty()) return new String(Files.readAllBytes(errors.toPath()), "UTF-8");
        int end = text.indexOf('\n');
        return end < 0 ? text : text.substring(0, end);
    }
}
