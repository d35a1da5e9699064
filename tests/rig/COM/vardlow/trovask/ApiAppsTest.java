package COM.vardlow.trovask;

import static COM.vardlow.trovask.rig.Rig.awaitLines;
import static COM.vardlow.trovask.rig.Rig.deleteClassesKey;
import static COM.vardlow.trovask.rig.Rig.setClassesValue;
import static COM.vardlow.trovask.rig.Rig.setUrlScheme;
import static COM.vardlow.trovask.rig.Rig.win;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertSame;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import COM.vardlow.trovask.rig.Rig;
import java.net.URI;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.time.Duration;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Locale;
import java.util.Optional;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ThreadLocalRandom;
import java.util.concurrent.TimeUnit;
import org.junit.After;
import org.junit.Before;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * Programs, verbs, the launcher, launched programs and the browser through
 * the typed layer, against a file type and a URL scheme the test registers
 * and the fixture programs.
 */
public class ApiAppsTest {
    @Rule public TemporaryFolder scratch = new TemporaryFolder();

    private final String tag = "trvkapi" + Integer.toHexString(ThreadLocalRandom.current().nextInt());
    private final String ext = "." + tag, fileClass = "trovask.api." + tag, scheme = tag + "scheme";
    private final String recorder = win(Rig.bin("arg_recorder.exe"));
    private Path record;

    @Before
    public void register() throws Exception {
        record = scratch.getRoot().toPath().resolve("record.txt");
        setClassesValue(ext, fileClass);
        setClassesValue(fileClass + "\\shell\\open\\command", "\"" + recorder + "\" \"%1\"");
        setClassesValue(fileClass + "\\shell\\print\\command", "\"" + recorder + "\" %1 /p");
        setUrlScheme(scheme, "\"" + recorder + "\" \"" + win(record) + "\" \"%1\"");
    }

    @After
    public void unregister() throws Exception {
        deleteClassesKey(ext);
        deleteClassesKey(fileClass);
        deleteClassesKey(scheme);
    }

    private static String lower(String s) {
        return s.toLowerCase(Locale.ROOT);
    }

    @Test
    public void theProgramOfATypeAndOfADocument() throws Exception {
        assertEquals(lower(recorder), lower(Programs.forExtension(ext).get()));
        assertEquals("without its dot", lower(recorder), lower(Programs.forExtension(tag).get()));
        assertEquals(Optional.empty(), Programs.forExtension(ext + "none"));
        Path document = Files.write(scratch.getRoot().toPath().resolve("my document" + ext), new byte[1]);
        assertEquals(lower(recorder), lower(Programs.forDocument(document).get()));
        Path typeless = Files.write(scratch.getRoot().toPath().resolve("plain" + ext + "none"), new byte[1]);
        assertEquals("no program", Optional.empty(), Programs.forDocument(typeless));
        Path missing = scratch.getRoot().toPath().resolve("missing" + ext);
        try {
            Programs.forDocument(missing);
            fail("a program for a document that does not exist");
        } catch (NoSuchFileException e) {
            assertEquals(win(missing), e.getFile());
        }
    }

    /** The record arg_recorder writes over its first argument, once it is whole. */
    private static List<String> awaitRecord(Path file) throws Exception {
        for (long end = System.nanoTime() + 20_000_000_000L; System.nanoTime() < end; Thread.sleep(20)) {
            List<String> lines = Files.readAllLines(file);
            if (lines.size() >= 3) return lines;
        }
        fail("no record in " + file);
        return null;
    }

    /** As Desktop.open: the document's own program, through the launcher, with the type's verb. */
    @Test
    public void aDocumentOpenedWithItsProgramAndAVerb() throws Exception {
        Path document = Files.write(scratch.getRoot().toPath().resolve("open me" + ext), new byte[0]);
        App app = Programs.open(document).get();
        List<String> lines = awaitRecord(document);
        assertEquals(app.processId(), Integer.parseInt(lines.get(0)));
        assertEquals(app.pid(), Long.parseLong(lines.get(0)));
        assertTrue(lines.get(2), lines.get(2).endsWith(" \"" + win(document) + "\""));
        assertEquals(0, app.waitFor());
        app.close();

        // The verb is the document's class's, in any case, by the String form too. Its command
        // leaves %1 unquoted, and the shell puts the path there as it is: one without blanks.
        Path printed = Files.write(scratch.getRoot().toPath().resolve("print" + ext), new byte[0]);
        app = Programs.open(win(printed), "PRINT").get();
        lines = awaitRecord(printed);
        assertEquals(app.processId(), Integer.parseInt(lines.get(0)));
        assertTrue("the print verb's command: " + lines.get(2), lines.get(2).endsWith(" " + win(printed) + " /p"));
        assertEquals(0, app.waitFor());
        app.close();

        try {
            Programs.open(document, "edit");
            fail("a verb the type does not have");
        } catch (TrovaskException e) {
            assertEquals(ResultCodes.ERR_NO_ASSOCIATION, e.code());
        }
        Path typeless = Files.write(scratch.getRoot().toPath().resolve("plain" + ext + "none"), new byte[1]);
        try {
            Programs.open(typeless);
            fail("opened a document no program handles");
        } catch (TrovaskException e) {
            assertEquals(ResultCodes.ERR_NO_APPLICATION, e.code());
            assertEquals(win(typeless), e.getFile());
        }
        Path missing = scratch.getRoot().toPath().resolve("missing" + ext);
        try {
            Programs.open(missing);
            fail("opened a document that does not exist");
        } catch (NoSuchFileException e) {
            assertEquals(win(missing), e.getFile());
        }
    }

    /** The list is whole however many verbs the registry holds (more than the layer's first room of 64). */
    @Test
    public void theVerbsOfAProgramWhole() throws Exception {
        // One import adds the extensions and one removes them: reg.exe per key would take half a minute.
        StringBuilder add = new StringBuilder("REGEDIT4\r\n"), remove = new StringBuilder("REGEDIT4\r\n");
        for (int i = 0; i < 70; ++i) {
            add.append("\r\n[HKEY_CLASSES_ROOT\\").append(ext).append('v').append(i).append("]\r\n@=\"")
                .append(fileClass).append("\"\r\n");
            remove.append("\r\n[-HKEY_CLASSES_ROOT\\").append(ext).append('v').append(i).append("]\r\n");
        }
        Path adding = Files.write(scratch.getRoot().toPath().resolve("add.reg"), add.toString().getBytes("US-ASCII"));
        Path removing = Files.write(scratch.getRoot().toPath().resolve("remove.reg"),
                                    remove.toString().getBytes("US-ASCII"));
        Rig.reg("import", win(adding));
        try {
            List<String> ours = new ArrayList<>();
            for (Verb v : Programs.verbs(Rig.bin("arg_recorder.exe")))
                if (v.fileClass().equals(fileClass)) ours.add(v.extension() + " " + v.verb());
            assertEquals(2 * 71, ours.size());
            assertTrue(ours.contains(ext + " open") && ours.contains(ext + "v69 print"));
        } finally {
            Rig.reg("import", win(removing));
        }
        Path missing = scratch.getRoot().toPath().resolve("missing.exe");
        try {
            Programs.verbs(missing);
            fail("verbs of no program");
        } catch (NoSuchFileException e) {
            assertEquals(win(missing), e.getFile());
        }
    }

    private List<String> launchRecorder(Launcher launcher) throws Exception {
        App app = launcher.start();
        List<String> lines = awaitLines(record);
        assertNotNull("the program wrote no record", lines);
        assertEquals(app.processId(), Integer.parseInt(lines.get(0)));
        Files.delete(record);
        return lines;
    }

    /** Every placeholder is quoted, bare or not; documents beyond them are added, quoted. */
    @Test
    public void documentsWithSpacesArriveAsOneArgumentEach() throws Exception {
        String words = "two words.txt";
        String line = launchRecorder(new Launcher(Rig.bin("arg_recorder.exe"))
                                         .template("\"arg_recorder.exe\" %1 /x %2")
                                         .documents(win(record), words, "third one")).get(2);
        assertTrue(line, line.endsWith(" \"" + win(record) + "\" /x \"" + words + "\" \"third one\""));

        line = launchRecorder(new Launcher(recorder).documents(Arrays.asList(win(record), "C:\\a dir\\"))).get(2);
        assertTrue("a trailing backslash is doubled: " + line,
                   line.endsWith(" \"" + win(record) + "\" \"C:\\a dir\\\\\""));

        Verb print = null;
        for (Verb v : Programs.verbs(recorder))
            if (v.extension().equals(ext) && v.verb().equals("print")) print = v;
        line = launchRecorder(new Launcher(recorder).verb(print).documents(win(record))).get(2);
        assertTrue(line, line.endsWith(" \"" + win(record) + "\" /p"));
    }

    /**
     * Each shape a template gives its placeholders, through the layer: the
     * words the program's C runtime split its command line into (the
     * recorder's lines after its command line). Each document is one word,
     * also one that would split into three, or one that ends in a backslash.
     */
    @Test
    public void everyShapeOfPlaceholderGivesEachDocumentAsOneWord() throws Exception {
        String evil = "c d --evil";
        String dir = "C:\\a dir\\";
        String head = "\"arg_recorder.exe\" \"" + win(record) + "\" ";
        Object[][] cases = {
            {"%1", new String[] {evil}, new String[] {evil}},
            {"\"%1\"", new String[] {evil}, new String[] {evil}},
            {"\"/file=%1\"", new String[] {evil}, new String[] {"/file=" + evil}},
            {"--in=%1", new String[] {evil}, new String[] {"--in=" + evil}},
            {"\"%1\"", new String[] {dir}, new String[] {dir}},
            {"%1 \"%2\" /x --in=%3 \"/o=%4\"", new String[] {evil, dir, evil, dir},
             new String[] {evil, dir, "/x", "--in=" + evil, "/o=" + dir}},
            // Documents beyond the placeholders are added, each a word.
            {"\"/file=%1\"", new String[] {evil, evil}, new String[] {"/file=" + evil, evil}},
        };
        for (Object[] c : cases) {
            String template = head + c[0];
            List<String> lines = launchRecorder(new Launcher(recorder).template(template)
                                                    .documents(Arrays.asList((String[]) c[1])));
            assertEquals(template + " gave " + lines.get(2), Arrays.asList((String[]) c[2]),
                         lines.subList(3, lines.size()));
        }
    }

    @Test
    public void refusedArgumentsAreNamed() throws Exception {
        Object[][] cases = {
            {Arrays.asList("fine", "say \"hi\""), "documents[1]"},
            {Arrays.asList("fine", String.join("", Collections.nCopies(300, "x")),
                           String.join("", Collections.nCopies(300, "y"))), "documents[2]"},
            {Collections.singletonList(String.join("", Collections.nCopies(600, "z"))), "documents[0]"},
        };
        for (Object[] c : cases) {
            @SuppressWarnings("unchecked")
            List<String> documents = (List<String>) c[0];
            try {
                new Launcher(recorder).template("\"x.exe\" %1 %2 %3").documents(documents).start();
                fail("started with " + documents);
            } catch (TrovaskException e) {
                assertEquals(e.getMessage(), ResultCodes.ERR_BAD_ARGUMENT, e.code());
                assertEquals(e.getMessage(), Optional.of((String) c[1]), e.argument());
            }
        }
        try {
            new Launcher(recorder).template("no program here %1").documents("a").start();
            fail("started without a program in the template");
        } catch (TrovaskException e) {
            assertEquals(ResultCodes.ERR_TEMPLATE_NO_EXE, e.code());
        }
        Path missing = scratch.getRoot().toPath().resolve("missing.exe");
        try {
            new Launcher(missing).start();
            fail("started nothing");
        } catch (NoSuchFileException e) {
            assertEquals(win(missing), e.getFile());
        }
        try {
            new Launcher(Files.write(scratch.getRoot().toPath().resolve("no program.exe"), new byte[4])).start();
            fail("started a file that is no program");
        } catch (TrovaskException e) {
            assertEquals(ResultCodes.ERR_CREATE_PROCESS, e.code());
        }
        Thread.sleep(200);
        assertFalse("nothing ran", Files.exists(record));
    }

    /** The refused argument is the one the library's own rules name: for cmd.exe too, and "x.bat.". */
    @Test
    public void refusalsNameWhatTheLibrarysRulesRefused() throws Exception {
        String system = System.getenv("SystemRoot") + "\\system32\\";
        Object[][] cases = {
            {new Launcher(win(scratch.getRoot().toPath()) + "\\run.bat.").documents("fine", "50%"), "documents[1]"},
            {new Launcher(system + "CMD").template("cmd.exe /c type %1").documents("%PATH%"), "documents[0]"},
            {new Launcher(recorder).template("\"x.exe\".bat %1").documents("a"), "template"},
        };
        for (Object[] c : cases) {
            try {
                ((Launcher) c[0]).start();
                fail("started " + c[0]);
            } catch (TrovaskException e) {
                assertEquals(e.getMessage(), ResultCodes.ERR_BAD_ARGUMENT, e.code());
                assertEquals(e.getMessage(), Optional.of((String) c[1]), e.argument());
            }
        }
        Thread.sleep(200);
        assertFalse("nothing ran", Files.exists(record));
    }

    @Test
    public void aLaunchedProgramIsMovedAndQuit() throws Exception {
        App app = new Launcher(Rig.bin("gui_app.exe")).documents("a document.txt").start();
        assertTrue("no window", app.awaitWindow(Duration.ofSeconds(20)));
        assertTrue(app.hasWindow());
        app.toFront();
        app.toBack();
        app.minimize();
        app.maximize();
        for (MoveAction action : MoveAction.values()) app.move(action);
        app.quit();
        for (long end = System.nanoTime() + 20_000_000_000L; app.hasWindow() && System.nanoTime() < end;)
            Thread.sleep(20);
        assertFalse("still running", app.hasWindow());
        try {
            app.toFront();
            fail("moved a program that ended");
        } catch (TrovaskException e) {
            assertEquals(ResultCodes.ERR_NO_MAIN_WINDOW, e.code());
            assertEquals(Optional.empty(), e.argument());
        }
        assertFalse("no window any more", app.awaitWindow(Duration.ofMillis(100)));
    }

    @Test
    public void aLaunchedProgramIsAProcessToWaitFor() throws Exception {
        try (App app = new Launcher(Rig.bin("gui_app.exe")).start()) {
            CompletableFuture<App> exit = app.onExit();
            assertTrue("the process, window or not", app.isAlive());
            try {
                app.exitValue();
                fail("an exit value while it runs");
            } catch (IllegalThreadStateException expected) {
                // as Process does
            }
            assertFalse(app.waitFor(100, TimeUnit.MILLISECONDS));
            assertFalse(exit.isDone());
            assertTrue("no window", app.awaitWindow(Duration.ofSeconds(20)));
            app.quit();
            // Bounded first, so that a quit the program never got fails the test, not the run.
            assertTrue("ended after its quit", app.waitFor(20, TimeUnit.SECONDS));
            assertEquals("the fixture's own exit code", 0, app.waitFor());
            assertFalse(app.isAlive());
            assertEquals(0, app.exitValue());
            assertTrue(app.waitFor(0, TimeUnit.SECONDS));
            assertTrue(app.waitFor(Duration.ZERO));
            assertSame(app, exit.get(20, TimeUnit.SECONDS));
            assertSame(exit, app.onExit());
            app.close();
            // Closed after its end: the answers stay.
            assertFalse(app.isAlive());
            assertEquals(0, app.exitValue());
        }
    }

    @Test
    public void closingReleasesTheProcessNotTheProgram() throws Exception {
        App app = new Launcher(Rig.bin("gui_app.exe")).start();
        assertTrue("no window", app.awaitWindow(Duration.ofSeconds(20)));
        CompletableFuture<App> exit = app.onExit();
        app.close();
        app.close(); // once is enough; again does nothing
        assertFalse("a closed App no longer follows its process", app.isAlive());
        try {
            app.exitValue();
            fail("asked a closed process");
        } catch (IllegalStateException expected) {
            // its handle is gone
        }
        try {
            exit.get(20, TimeUnit.SECONDS);
            fail("the future of a closed App completed");
        } catch (ExecutionException e) {
            assertTrue(String.valueOf(e.getCause()), e.getCause() instanceof IllegalStateException);
        }
        // The program itself runs on, and its window still answers.
        assertTrue(app.hasWindow());
        app.quit();
        for (long end = System.nanoTime() + 20_000_000_000L; app.hasWindow() && System.nanoTime() < end;)
            Thread.sleep(20);
        assertFalse("still running", app.hasWindow());
    }

    /**
     * Returning normally means the URI was handed to the system: the shell started the
     * scheme's program, which here writes the URI down and fails at once, showing nothing.
     * The call does not wait to learn that, as Desktop.browse does not.
     */
    @Test
    public void browsingReturnsOnceTheUriIsHandedOverEvenToAHandlerThatFails() throws Exception {
        String failing = scheme + "fails";
        Path marker = scratch.getRoot().toPath().resolve("handled.txt");
        // Written under another name and renamed, so that it is read whole.
        setUrlScheme(failing, "C:\\windows\\system32\\cmd.exe /c echo %1>\"" + win(marker) + ".part\"&ren \""
                                  + win(marker) + ".part\" handled.txt&exit 1");
        URI uri = URI.create(failing + ":/the%20page");
        try {
            Browser.browse(uri);
            List<String> lines = awaitLines(marker);
            assertNotNull("the scheme's program did not run", lines);
            assertEquals(uri.toString(), lines.get(0).trim());
        } finally {
            deleteClassesKey(failing);
        }
    }

    @Test
    public void theBrowserGetsTheUri() throws Exception {
        URI uri = URI.create(scheme + ":/the%20page?x=1");
        Browser.browse(uri);
        List<String> lines = awaitLines(record);
        assertNotNull("the scheme's program did not run", lines);
        assertTrue(lines.get(2), lines.get(2).endsWith(" \"" + uri + "\""));
    }
}
