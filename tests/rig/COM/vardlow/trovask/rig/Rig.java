package COM.vardlow.trovask.rig;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assume.assumeTrue;

import COM.vardlow.trovask.AppUtilsMSVM;
import COM.vardlow.trovask.ResultCodes;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.concurrent.Callable;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;

/** What the rig's Java tests share: paths across the two worlds, codes, searches. */
public final class Rig {
    private Rig() {}

    /**
     * The value the tests preset output elements with, to see what was written: the same as the C++ test
     * host's (host::kUnset), both from the one list tests/host/shared_values.inc.
     */
    public static final int UNSET = SharedValues.UNSET;

    /** The Win32 path of a Linux path: Wine's drive Z: is the Linux root. */
    public static String win(Path path) {
        return "Z:" + path.toAbsolutePath().toString().replace('/', '\\');
    }

    /** A file of the build's bin/: the DLLs and the test fixtures. */
    public static Path bin(String name) {
        return java.nio.file.Paths.get(System.getProperty("trovask.bin"), name);
    }

    /** Waits, with a generous bound, for another process to write a file whole; null if it never does. */
    public static List<String> awaitLines(Path file) throws IOException, InterruptedException {
        for (long end = System.nanoTime() + 20_000_000_000L; System.nanoTime() < end; Thread.sleep(20))
            if (Files.exists(file)) return Files.readAllLines(file, java.nio.charset.StandardCharsets.UTF_8);
        return null;
    }

    /** Wine's reg.exe in the rig's own prefix: the registry fixtures of a test. */
    public static void reg(String... args) throws IOException, InterruptedException {
        List<String> command = new ArrayList<>(Arrays.asList("wine", "reg"));
        command.addAll(Arrays.asList(args));
        // Never a pipe: Wine's services would inherit it and hold it open.
        Process reg = new ProcessBuilder(command).redirectOutput(ProcessBuilder.Redirect.DISCARD)
                          .redirectError(ProcessBuilder.Redirect.DISCARD).start();
        assertEquals("wine reg " + command, 0, reg.waitFor());
    }

    /** Sets the default value of HKEY_CLASSES_ROOT\key. */
    public static void setClassesValue(String key, String value) throws IOException, InterruptedException {
        reg("add", "HKCR\\" + key, "/ve", "/d", value, "/f");
    }

    /**
     * Registers a URL scheme: its class under HKEY_CLASSES_ROOT, marked as a URL protocol (the
     * "URL Protocol" value), whose open command is {@code command}.
     */
    public static void setUrlScheme(String scheme, String command) throws IOException, InterruptedException {
        setClassesValue(scheme, "URL:trovask rig test");
        reg("add", "HKCR\\" + scheme, "/v", "URL Protocol", "/d", "", "/f");
        setClassesValue(scheme + "\\shell\\open\\command", command);
    }

    public static void deleteClassesKey(String key) throws IOException, InterruptedException {
        reg("delete", "HKCR\\" + key, "/f");
    }

    /** What each of the threads of {@link #atOnce} runs, given its number. */
    public interface ThreadBody {
        void run(int thread) throws Exception;
    }

    /** Runs the body on this many Java threads released together; rethrows the first thread's failure. */
    public static void atOnce(int threads, ThreadBody body) throws Exception {
        CyclicBarrier start = new CyclicBarrier(threads);
        ExecutorService pool = Executors.newFixedThreadPool(threads);
        List<Future<Void>> results = new ArrayList<>();
        for (int t = 0; t < threads; ++t) {
            final int thread = t;
            results.add(pool.submit((Callable<Void>) () -> {
                start.await();
                body.run(thread);
                return null;
            }));
        }
        pool.shutdown();
        assertTrue("threads finished", pool.awaitTermination(120, TimeUnit.SECONDS));
        for (Future<Void> f : results) f.get();
    }

    public static boolean bound(String name) {
        return Natives.bound(name);
    }

    /** Skips a test of a native that the library does not export yet. */
    public static void assumeBound(String... natives) {
        for (String n : natives) assumeTrue(n + " is not in natives.inc yet", Natives.bound(n));
    }

    public static void assertCode(int expected, int actual) {
        assertEquals(ResultCodes.describe(expected), ResultCodes.describe(actual));
    }

    public static void assertCode(String what, int expected, int actual) {
        assertEquals(what, ResultCodes.describe(expected), ResultCodes.describe(actual));
    }

    public static int[] unsetInts(int length) {
        int[] values = new int[length];
        java.util.Arrays.fill(values, UNSET);
        return values;
    }

    /** Every entry of one search, name to attributes in the order found; closes the search. */
    public static Map<String, Integer> list(String pattern) {
        Map<String, Integer> entries = new LinkedHashMap<>();
        int[] handle = unsetInts(1), attributes = unsetInts(1);
        String[] name = new String[1];
        int rc = AppUtilsMSVM.nativeFindFirstFile(pattern, handle, attributes, name);
        if (rc == ResultCodes.ERR_NO_MATCH) return entries;
        assertCode(pattern, ResultCodes.OK, rc);
        do {
            entries.put(name[0], attributes[0]);
            name[0] = null;
        } while ((rc = AppUtilsMSVM.nativeFindNextFile(handle[0], attributes, name)) == ResultCodes.OK);
        assertCode(pattern, ResultCodes.ERR_NO_MORE_FILES, rc);
        assertCode(pattern, ResultCodes.OK, AppUtilsMSVM.nativeFindClose(handle[0]));
        return entries;
    }
}
