package COM.vardlow.trovask;

import static COM.vardlow.trovask.rig.Rig.win;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import COM.vardlow.trovask.rig.Rig;
import java.net.URI;
import java.nio.file.Files;
import java.nio.file.FileVisitOption;
import java.nio.file.Path;
import java.util.Collections;
import java.util.List;
import java.util.Optional;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * What every public method of the layer does with an argument it cannot use:
 * a null is a NullPointerException naming the parameter; a string longer than
 * the library takes whole, or one it cannot take at all, is an errBadArgument
 * naming the argument, never a cut string acted on, an empty answer or a
 * refusal of "one of them".
 */
public class ApiArgumentsTest {
    @Rule public TemporaryFolder scratch = new TemporaryFolder();

    interface Call {
        void run() throws Exception;
    }

    private static String text(int length, char c) {
        return String.join("", Collections.nCopies(length, String.valueOf(c)));
    }

    @Test
    public void aNullIsANullPointerExceptionNamingTheParameter() throws Exception {
        Path some = scratch.newFile("some.txt").toPath();
        VersionInfo info = VersionInfo.open(Rig.bin("version_one.dll")).get();
        Launcher launcher = new Launcher(Rig.bin("arg_recorder.exe"));
        Object[][] cases = {
            {"directory", (Call) () -> DirectorySearch.open((Path) null)},
            {"pattern", (Call) () -> DirectorySearch.open((String) null)},
            {"pattern", (Call) () -> DirectorySearch.matching(null)},
            {"directory", (Call) () -> DirectorySearch.openDirectory(null)},
            {"start", (Call) () -> DirectorySearch.walk((Path) null, 1)},
            {"start", (Call) () -> DirectorySearch.walk((String) null, 1)},
            {"options", (Call) () -> DirectorySearch.walk(some.getParent(), 1, (FileVisitOption[]) null)},
            {"path", (Call) () -> FileInfo.read((Path) null)},
            {"path", (Call) () -> FileInfo.read((String) null)},
            {"path", (Call) () -> VersionInfo.open((Path) null)},
            {"path", (Call) () -> VersionInfo.open((String) null)},
            {"path", (Call) () -> VersionInfo.read((Path) null)},
            {"path", (Call) () -> VersionInfo.read((String) null)},
            {"name", (Call) () -> info.get(null)},
            {"link", (Call) () -> ShellLinks.resolve((Path) null)},
            {"link", (Call) () -> ShellLinks.resolve((String) null)},
            {"target", (Call) () -> ShellLinks.create(null, some)},
            {"link", (Call) () -> ShellLinks.create(some, null)},
            {"target", (Call) () -> ShellLinks.create(null, "x.lnk")},
            {"link", (Call) () -> ShellLinks.create("x", null)},
            {"root", (Call) () -> Volume.read((String) null)},
            {"root", (Call) () -> Volume.read((Path) null)},
            {"extension", (Call) () -> Programs.forExtension(null)},
            {"document", (Call) () -> Programs.forDocument((Path) null)},
            {"document", (Call) () -> Programs.forDocument((String) null)},
            {"program", (Call) () -> Programs.verbs((Path) null)},
            {"program", (Call) () -> Programs.verbs((String) null)},
            {"document", (Call) () -> Programs.open((Path) null)},
            {"document", (Call) () -> Programs.open((String) null)},
            {"document", (Call) () -> Programs.open((Path) null, "print")},
            {"document", (Call) () -> Programs.open((String) null, "print")},
            {"verb", (Call) () -> Programs.open(some, null)},
            {"verb", (Call) () -> Programs.open(win(some), null)},
            {"program", (Call) () -> new Launcher((Path) null)},
            {"program", (Call) () -> new Launcher((String) null)},
            {"program", (Call) () -> launcher.program(null)},
            {"verb", (Call) () -> launcher.verb(null)},
            {"documents", (Call) () -> launcher.documents((List<String>) null)},
            {"documents", (Call) () -> launcher.documents((String[]) null)},
            {"documents[1]", (Call) () -> launcher.documents("a", null)},
            {"destination", (Call) () -> launcher.redirectOutput(null)},
            {"destination", (Call) () -> launcher.redirectError(null)},
            {"uri", (Call) () -> Browser.browse(null)},
            {"path", (Call) () -> FileInfo.read((Path) null)},
            {"path", (Call) () -> FileInfo.read((String) null)},
            {"kind", (Call) () -> FileInfo.read(some).time(null)},
            {"root", (Call) () -> ShellIcons.volume((String) null, IconSize.SMALL)},
            {"root", (Call) () -> ShellIcons.volume((Path) null, IconSize.SMALL)},
            {"path", (Call) () -> ShellIcons.file((Path) null, IconSize.SMALL)},
            {"path", (Call) () -> ShellIcons.file((String) null, IconSize.SMALL)},
            {"extension", (Call) () -> ShellIcons.extension(null, IconSize.SMALL)},
            {"size", (Call) () -> ShellIcons.extension(".txt", null)},
        };
        try {
            for (int i = 0; i < cases.length; ++i) {
                try {
                    ((Call) cases[i][1]).run();
                    fail("case " + i + ": no exception");
                } catch (NullPointerException e) {
                    assertEquals("case " + i, cases[i][0], e.getMessage());
                }
            }
        } finally {
            info.close();
        }
    }

    /** The refusal, an errBadArgument naming the argument; fails the test when there is none. */
    static TrovaskException expectRefused(String label, String argument, Call call) throws Exception {
        try {
            call.run();
        } catch (TrovaskException e) {
            assertEquals(label + ": " + e.getMessage(), ResultCodes.ERR_BAD_ARGUMENT, e.code());
            assertEquals(label + ": " + e.getMessage(), Optional.of(argument), e.argument());
            assertTrue(label + ": " + e.getMessage(), e.getMessage().contains(argument));
            return e;
        }
        throw new AssertionError(label + ": not refused");
    }

    /**
     * Whatever the natives would cut is refused first, for every type; the file-system types,
     * whose natives take a path whole, take it.
     */
    @Test
    public void aStringLongerThanTheLibraryTakesIsRefusedNamingIt() throws Exception {
        Path dir = scratch.getRoot().toPath();
        String longPath = win(dir) + "\\" + text(600 - win(dir).length(), 'p');
        String linkPath = win(dir) + "\\" + text(270 - win(dir).length(), 'l') + ".lnk";
        VersionInfo info = VersionInfo.open(Rig.bin("version_one.dll")).get();
        Object[][] cases = {
            {"name", (Call) () -> info.get(text(490, 'n'))},
            {"link", (Call) () -> ShellLinks.resolve(linkPath)},
            {"link", (Call) () -> ShellLinks.create(win(dir), linkPath)},
            {"target", (Call) () -> ShellLinks.create(win(dir) + "\\" + text(260, 't'), win(dir) + "\\a.lnk")},
            {"root", (Call) () -> Volume.read(longPath + "\\")},
            {"extension", (Call) () -> Programs.forExtension(text(512, 'e'))},
            {"document", (Call) () -> Programs.forDocument(longPath)},
            {"program", (Call) () -> Programs.verbs(longPath)},
            {"document", (Call) () -> Programs.open(longPath)},
            {"verb", (Call) () -> Programs.open(win(dir), text(512, 'v'))},
            {"directory", (Call) () -> new Launcher(Rig.bin("arg_recorder.exe")).directory(longPath).start()},
            {"path", (Call) () -> ShellIcons.file(longPath, IconSize.LARGE)},
            {"extension", (Call) () -> ShellIcons.extension(text(512, 'e'), IconSize.LARGE)},
            {"root", (Call) () -> ShellIcons.volume(longPath + "\\", IconSize.LARGE)},
            {"uri", (Call) () -> Browser.browse(URI.create("trovask:" + text(2040, 'u')))},
            // 1,997 characters, but seven of three bytes in UTF-8 encode to 63: past the 2047 sent.
            {"uri", (Call) () -> Browser.browse(new URI("trovask", text(1990, 'u') + text(7, '\u20ac'), null))},
        };
        try {
            for (int i = 0; i < cases.length; ++i) expectRefused("case " + i, (String) cases[i][0], (Call) cases[i][1]);
        } finally {
            info.close();
        }
        // The file-system types reach the system with it: no such file, not refused.
        Call[] whole = {() -> DirectorySearch.matching(longPath + "\\*"), () -> DirectorySearch.openDirectory(longPath),
                        () -> VersionInfo.open(longPath), () -> VersionInfo.read(longPath), () -> FileInfo.read(longPath)};
        for (int i = 0; i < whole.length; ++i) {
            try {
                whole[i].run();
                fail("case " + i + ": a missing path of 600 characters was found");
            } catch (java.nio.file.NoSuchFileException e) {
                assertEquals("case " + i, longPath, e.getFile());
            }
        }
        // The longest that is taken whole is taken.
        Path middle = Files.createDirectories(dir.resolve(text(200, 'm')).resolve(text(200, 'm')));
        Path exactly = middle.resolve(text(511 - win(middle).length() - 1, 'x'));
        Files.write(exactly, new byte[0]);
        assertEquals(511, win(exactly).length());
        try (DirectorySearch search = DirectorySearch.matching(win(exactly))) {
            assertEquals(exactly.getFileName().toString(), search.iterator().next().name());
        }
        assertEquals(0, FileInfo.read(win(exactly)).size());
        // The version strings' native takes it whole and the system reads it: a file without a
        // resource. The look-up of programs stops at 259 characters: its failure is no answer.
        assertEquals(Optional.empty(), VersionInfo.open(exactly));
        expectRefused("document of 511 characters", "document", () -> Programs.forDocument(exactly));
    }

    /**
     * A string the library cannot take at all (U+0000 in any code page) is laid at the one
     * argument that holds it, also where a call takes several strings.
     */
    @Test
    public void aRefusalNamesTheArgumentItRefused() throws Exception {
        Path dir = scratch.getRoot().toPath();
        String nul = win(dir) + "\\a\u0000b";
        Object[][] cases = {
            {"pattern", (Call) () -> DirectorySearch.matching(nul)},
            {"path", (Call) () -> VersionInfo.open(nul)},
            {"document", (Call) () -> Programs.forDocument(nul)},
            {"program", (Call) () -> Programs.verbs(nul)},
            {"document", (Call) () -> Programs.open(nul)},
            {"verb", (Call) () -> Programs.open(win(dir), "open\u0000")},
            {"path", (Call) () -> FileInfo.read(nul)},
            {"path", (Call) () -> ShellIcons.file(nul, IconSize.SMALL)},
            {"extension", (Call) () -> Programs.forExtension(".a\u0000b")},
            {"target", (Call) () -> ShellLinks.create(nul, win(dir) + "\\to nul.lnk")},
            {"documents[1]", (Call) () -> new Launcher(Rig.bin("arg_recorder.exe")).documents("fine", "a\u0000b").start()},
            {"template", (Call) () -> new Launcher(Rig.bin("arg_recorder.exe")).template("\"x.exe\" \u0000 %1")
                                          .documents("fine").start()},
            {"program", (Call) () -> new Launcher(win(dir) + "\\a\u0000b.exe").documents("fine").start()},
        };
        for (int i = 0; i < cases.length; ++i) expectRefused("case " + i, (String) cases[i][0], (Call) cases[i][1]);
    }

    /** An extension is the end of a file's name: one that is a path or a pattern is refused. */
    @Test
    public void anExtensionThatIsAPathOrAPatternIsRefusedNamingIt() throws Exception {
        for (String extension : new String[] {"\\..\\..\\escaped.txt", "/../x.txt", ".txt:stream", "C:.txt", ".t*t",
                                              ".t?t", "t\"t"})
            expectRefused(extension, "extension", () -> Programs.forExtension(extension));
    }
}
