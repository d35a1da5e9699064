package COM.vardlow.trovask;

import static COM.vardlow.trovask.rig.Rig.deleteClassesKey;
import static COM.vardlow.trovask.rig.Rig.setClassesValue;
import static COM.vardlow.trovask.rig.Rig.win;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertSame;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import COM.vardlow.trovask.rig.Rig;
import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.time.Duration;
import java.util.HashMap;
import java.util.Map;
import java.util.Optional;
import java.util.concurrent.ThreadLocalRandom;
import java.util.concurrent.TimeUnit;
import org.junit.After;
import org.junit.Before;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * A launched program as a {@link Process} is one, through the typed layer: the
 * launcher's working directory, environment and redirections, ending the
 * program by its windows or at once, and documents opened through the shell
 * with a verb of their own class. Run once per code page: the names and
 * values beyond ASCII reach the program exactly in both.
 */
public class ApiProcessTest {
    @Rule public TemporaryFolder scratch = new TemporaryFolder();

    private static final String TEXT = "J\u00fcrgen \u65e5\u672c \u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u2603";
    private final String tag = "trvkproc" + Integer.toHexString(ThreadLocalRandom.current().nextInt());
    private final String ext = "." + tag, fileClass = "trovask.proc." + tag;
    private final Path guiApp = Rig.bin("gui_app.exe");

    @Before
    public void register() throws Exception {
        setClassesValue(ext, fileClass);
        setClassesValue(fileClass + "\\shell\\open\\command", "\"" + win(guiApp) + "\" \"--record=%1.rec\"");
        setClassesValue(fileClass + "\\shell\\view\\command",
                        "\"" + win(guiApp) + "\" --hidden \"--record=%1.rec\"");
    }

    @After
    public void unregister() throws Exception {
        deleteClassesKey(ext);
        deleteClassesKey(fileClass);
    }

    /** The gui_app fixture's record (key=value lines, UTF-8), once whole. */
    private static Map<String, String> awaitRecord(Path file) throws Exception {
        for (long end = System.nanoTime() + 20_000_000_000L; System.nanoTime() < end; Thread.sleep(20)) {
            if (!Files.exists(file)) continue;
            Map<String, String> record = new HashMap<>();
            for (String line : Files.readAllLines(file, StandardCharsets.UTF_8)) {
                int at = line.indexOf('=');
                if (at < 0) {
                    record.put(line, "");
                    continue;
                }
                String key = line.substring(0, at), value = line.substring(at + 1);
                // env=NAME=value and unset=NAME: one key per variable.
                if (key.equals("env")) {
                    int eq = value.indexOf('=');
                    record.put("env " + value.substring(0, eq), value.substring(eq + 1));
                } else if (key.equals("unset")) {
                    record.put("unset " + value, "");
                } else {
                    record.put(key, value);
                }
            }
            if (record.containsKey("cwd")) return record;
        }
        fail("no record in " + file);
        return null;
    }

    private Launcher gui(Path record, String options) {
        return new Launcher(guiApp).template("\"gui_app.exe\" " + options + " %1").documents("--record=" + win(record));
    }

    @Test
    public void theProgramRunsInTheDirectoryAndEnvironmentGiven() throws Exception {
        Path work = Files.createDirectories(scratch.getRoot().toPath().resolve(TEXT));
        Path record = scratch.getRoot().toPath().resolve("record.txt");
        Launcher launcher = gui(record, "--no-window --env=TROVASK_PROBE --env=TROVASK_GONE").directory(work);
        assertEquals(win(work), launcher.directory());
        Map<String, String> environment = launcher.environment();
        assertSame(environment, launcher.environment());
        environment.put("TROVASK_PROBE", TEXT + " = x");
        environment.put("TROVASK_GONE", "soon");
        environment.remove("trovask_gone"); // names compare as Windows' do
        try (App app = launcher.start()) {
            Map<String, String> got = awaitRecord(record);
            assertEquals(win(work), got.get("cwd"));
            assertEquals(TEXT + " = x", got.get("env TROVASK_PROBE"));
            assertTrue(got.toString(), got.containsKey("unset TROVASK_GONE"));
            assertEquals(app.pid(), app.processId());
            app.destroyForcibly();
            assertEquals(1, app.waitFor());
        }
        // The String form, and the VM's own directory by default.
        Launcher plain = gui(record, "--no-window").directory(win(work));
        assertEquals(win(work), plain.directory());
        Files.delete(record);
        try (App app = plain.directory((String) null).start()) {
            assertNotEquals(win(work), awaitRecord(record).get("cwd"));
            app.destroyForcibly().waitFor();
        }
    }

    @Test
    public void standardOutputAndErrorGoToFilesWrittenAfreshOrAppended() throws Exception {
        Path dir = scratch.getRoot().toPath();
        String out = "gui_app output\r\n", err = "gui_app error\r\n";
        Path output = Files.write(dir.resolve("out " + TEXT + ".txt"), "an older and longer text".getBytes());
        Path error = Files.write(dir.resolve("err.txt"), "before\r\n".getBytes());
        Path record = dir.resolve("record.txt");
        try (App app = gui(record, "--no-window --write-std")
                           .redirectOutput(ProcessBuilder.Redirect.to(output.toFile()))
                           .redirectError(ProcessBuilder.Redirect.appendTo(error.toFile()))
                           .start()) {
            Map<String, String> got = awaitRecord(record);
            assertEquals("1,1", got.get("wrote"));
            assertTrue(got.get("std"), got.get("std").endsWith(",disk,disk"));
            app.destroyForcibly().waitFor();
        }
        assertEquals(out, new String(Files.readAllBytes(output)));
        assertEquals("before\r\n" + err, new String(Files.readAllBytes(error)));

        // One stream for both, appended.
        Files.delete(record);
        try (App app = gui(record, "--no-window --write-std")
                           .redirectOutput(ProcessBuilder.Redirect.appendTo(output.toFile()))
                           .redirectErrorStream(true)
                           .start()) {
            assertEquals("1,1", awaitRecord(record).get("wrote"));
            app.destroyForcibly().waitFor();
        }
        assertEquals(out + out + err, new String(Files.readAllBytes(output)));

        // Discarded: the null device takes what is written.
        Files.delete(record);
        try (App app = gui(record, "--no-window --write-std")
                           .redirectOutput(ProcessBuilder.Redirect.DISCARD)
                           .redirectError(ProcessBuilder.Redirect.DISCARD)
                           .start()) {
            Map<String, String> got = awaitRecord(record);
            assertEquals("1,1", got.get("wrote"));
            app.destroyForcibly().waitFor();
        }

        // By default: the console, opened afresh, or none; never the VM's own handles.
        Files.delete(record);
        Launcher defaults = gui(record, "--no-window");
        assertEquals(ProcessBuilder.Redirect.INHERIT, defaults.redirectOutput());
        assertEquals(ProcessBuilder.Redirect.INHERIT, defaults.redirectError());
        assertFalse(defaults.redirectErrorStream());
        try (App app = defaults.start()) {
            String std = awaitRecord(record).get("std");
            assertTrue(std, std.matches("(none|console),(none|console),(none|console)"));
            app.destroyForcibly().waitFor();
        }
    }

    @Test
    public void redirectionsTheLayerCannotGiveAreRefused() throws Exception {
        Launcher launcher = new Launcher(guiApp);
        for (ProcessBuilder.Redirect r :
             new ProcessBuilder.Redirect[] {ProcessBuilder.Redirect.PIPE, ProcessBuilder.Redirect.from(new File("x"))}) {
            try {
                launcher.redirectOutput(r);
                fail("took " + r);
            } catch (IllegalArgumentException expected) {
                assertTrue(expected.getMessage(), expected.getMessage().startsWith("redirectOutput"));
            }
            try {
                launcher.redirectError(r);
                fail("took " + r);
            } catch (IllegalArgumentException expected) {
                assertTrue(expected.getMessage(), expected.getMessage().startsWith("redirectError"));
            }
        }
        // A file in no directory: named, and nothing started.
        Path missing = scratch.getRoot().toPath().resolve("no dir").resolve("out.txt");
        try {
            launcher.redirectOutput(ProcessBuilder.Redirect.to(missing.toFile())).start();
            fail("started with an output nowhere");
        } catch (NoSuchFileException e) {
            assertEquals(win(missing), e.getFile());
        }
    }

    @Test
    public void whatCannotBeStartedIsSaidBeforeAnythingStarts() throws Exception {
        Path dir = Files.createDirectories(scratch.getRoot().toPath().resolve("\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac"));
        try {
            new Launcher(dir).start();
            fail("started a directory");
        } catch (TrovaskException e) {
            assertEquals(ResultCodes.ERR_NOT_EXECUTABLE, e.code());
            assertEquals(Optional.of("program"), e.argument());
            assertEquals(win(dir), e.getFile());
            assertTrue(e.getMessage(), e.getMessage().contains("is not a program"));
        }
        Path missing = scratch.getRoot().toPath().resolve("missing " + TEXT);
        try {
            new Launcher(guiApp).directory(missing).start();
            fail("started in a directory that does not exist");
        } catch (NoSuchFileException e) {
            assertEquals(win(missing), e.getFile());
        }
        Path file = scratch.newFile("a file.txt").toPath();
        try {
            new Launcher(guiApp).directory(file).start();
            fail("started in a file");
        } catch (TrovaskException e) {
            assertEquals(ResultCodes.ERR_BAD_ARGUMENT, e.code());
            assertEquals(Optional.of("directory"), e.argument());
        }
        Launcher bad = new Launcher(guiApp);
        bad.environment().put("A=B", "x");
        try {
            bad.start();
            fail("started with a name holding =");
        } catch (TrovaskException e) {
            assertEquals(Optional.of("environment[A=B]"), e.argument());
        }
        bad.environment().clear();
        bad.environment().put("", "x");
        try {
            bad.start();
            fail("started with an empty name");
        } catch (TrovaskException e) {
            assertEquals(Optional.of("environment[]"), e.argument());
        }
    }

    @Test
    public void destroyClosesTheWindowsAndDestroyForciblyEndsAtOnce() throws Exception {
        Path record = scratch.getRoot().toPath().resolve("record.txt");
        try (App app = gui(record, "").start()) {
            assertTrue("no window", app.awaitWindow(Duration.ofSeconds(20)));
            assertNotEquals("0x0", awaitRecord(record).get("hwnd"));
            assertTrue("a window was asked to close", app.destroy());
            assertTrue(app.waitFor(20, TimeUnit.SECONDS));
            assertEquals("the program ended by itself", 0, app.exitValue());
            assertTrue(Files.readAllLines(record).contains("ended WM_CLOSE"));
            assertFalse(app.isAlive());
            assertFalse("nothing left to close", app.destroy());
            assertSame(app, app.destroyForcibly());
            assertEquals(0, app.exitValue());
        }
        // No window a user could close: left running, until forced.
        Files.delete(record);
        try (App app = gui(record, "--no-window").start()) {
            awaitRecord(record);
            assertFalse(app.destroy());
            assertFalse(app.waitFor(300, TimeUnit.MILLISECONDS));
            assertTrue(app.isAlive());
            assertEquals(1, app.destroyForcibly().waitFor());
            assertFalse(app.isAlive());
        }
        // Closed while it runs: isAlive says false, as the App no longer follows it.
        Files.delete(record);
        App app = gui(record, "").start();
        assertTrue("no window", app.awaitWindow(Duration.ofSeconds(20)));
        app.close();
        assertFalse(app.isAlive());
        try {
            app.destroyForcibly();
            fail("ended a closed App's process");
        } catch (IllegalStateException expected) {
            // its handle is gone
        }
        try {
            app.destroy();
            fail("closed a closed App's windows");
        } catch (IllegalStateException expected) {
            // likewise
        }
        // Its window still answers: the program ends by itself.
        app.quit();
        for (long end = System.nanoTime() + 20_000_000_000L; app.hasWindow() && System.nanoTime() < end;)
            Thread.sleep(20);
        assertFalse("still running", app.hasWindow());
    }

    @Test
    public void aDocumentOpensWithAVerbOfItsOwnClassAndGivesItsProcess() throws Exception {
        Path dir = scratch.getRoot().toPath();
        Path document = Files.write(dir.resolve(TEXT + ext), new byte[0]);
        Path record = dir.resolve(document.getFileName() + ".rec");
        Optional<App> opened = Programs.open(document);
        assertTrue("no process", opened.isPresent());
        try (App app = opened.get()) {
            Map<String, String> got = awaitRecord(record);
            assertEquals("the shell hands the program none of the VM's handles", "none,none,none", got.get("std"));
            assertTrue(app.awaitWindow(Duration.ofSeconds(20)));
            assertTrue(app.destroy());
            assertEquals(0, app.waitFor());
        }
        // A named verb of the class, in any case, by the String form.
        Files.delete(record);
        try (App app = Programs.open(win(document), "VIEW").get()) {
            assertTrue(awaitRecord(record).containsKey("arg"));
            assertFalse("its window is hidden", app.destroy());
            assertEquals(1, app.destroyForcibly().waitFor());
        }
        // runas: elevated where the system elevates; here it runs, and the exit code comes back.
        Path batch = Files.write(dir.resolve("seven " + TEXT + ".cmd"), "@exit /b 7\r\n".getBytes());
        try (App app = Programs.open(batch, "runas").get()) {
            assertEquals(7, app.waitFor());
        }
    }

    @Test
    public void failuresOfTheShellAreToldApart() throws Exception {
        Path dir = scratch.getRoot().toPath();
        Path document = Files.write(dir.resolve("doc" + ext), new byte[0]);
        try {
            Programs.open(document, "edit");
            fail("a verb the class does not have");
        } catch (TrovaskException e) {
            assertEquals(ResultCodes.ERR_NO_ASSOCIATION, e.code());
            assertEquals(win(document), e.getFile());
        }
        Path typeless = Files.write(dir.resolve("plain" + ext + "none"), new byte[0]);
        try {
            Programs.open(typeless);
            fail("opened a document no program handles");
        } catch (TrovaskException e) {
            assertEquals(ResultCodes.ERR_NO_APPLICATION, e.code());
        }
        // A declined elevation has a code of its own (no prompt here to decline).
        assertNotEquals(ResultCodes.ERR_CANCELLED, ResultCodes.ERR_NO_ASSOCIATION);
        assertEquals("errCancelled", ResultCodes.name(ResultCodes.ERR_CANCELLED));
        Path missing = dir.resolve("missing " + TEXT + ext);
        for (String verb : new String[] {null, "open"}) {
            try {
                if (verb == null)
                    Programs.open(missing);
                else
                    Programs.open(win(missing), verb);
                fail("opened a document that does not exist");
            } catch (NoSuchFileException e) {
                assertEquals(win(missing), e.getFile());
            }
        }
        for (String[] c : new String[][] {{"document", "", "open"}, {"verb", win(document), ""}}) {
            try {
                Programs.open(c[1], c[2]);
                fail("took an empty " + c[0]);
            } catch (TrovaskException e) {
                assertEquals(ResultCodes.ERR_BAD_ARGUMENT, e.code());
                assertEquals(Optional.of(c[0]), e.argument());
            }
        }
        try {
            Programs.open("");
            fail("took an empty document");
        } catch (TrovaskException e) {
            assertEquals(Optional.of("document"), e.argument());
        }
    }
}
