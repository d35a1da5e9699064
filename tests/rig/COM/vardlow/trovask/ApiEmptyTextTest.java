package COM.vardlow.trovask;

import static COM.vardlow.trovask.rig.Rig.win;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import COM.vardlow.trovask.ApiArgumentsTest.Call;
import java.nio.file.Files;
import java.nio.file.Path;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * An empty path, extension, program or document names nothing: the system
 * would read it as the current directory or as a type without a name and
 * answer for that (an icon, a link written, no program). The layer refuses
 * it as errBadArgument naming the argument, before anything is asked.
 */
public class ApiEmptyTextTest {
    @Rule public TemporaryFolder scratch = new TemporaryFolder();

    private static void expectRefused(String label, String argument, String value, String why, Call call)
        throws Exception {
        TrovaskException e = ApiArgumentsTest.expectRefused(label, argument, call);
        assertEquals(label, value, e.getFile());
        assertTrue(label + ": " + e.getMessage(), e.getMessage().contains(argument + " \"" + value + "\" " + why));
    }

    @Test
    public void anEmptyStringIsRefusedNamingTheArgument() throws Exception {
        Path dir = scratch.getRoot().toPath();
        Path target = Files.createFile(dir.resolve("target.txt"));
        Path link = dir.resolve("made.lnk");
        Object[][] cases = {
            {"path", "", (Call) () -> ShellIcons.file("", IconSize.SMALL)},
            {"extension", "", (Call) () -> ShellIcons.extension("", IconSize.LARGE)},
            {"root", "", (Call) () -> ShellIcons.volume("", IconSize.JUMBO)},
            {"target", "", (Call) () -> ShellLinks.create("", win(link))},
            {"link", "", (Call) () -> ShellLinks.create(win(target), "")},
            {"target", "", (Call) () -> ShellLinks.create("", "")},
            {"link", "", (Call) () -> ShellLinks.resolve("")},
            {"extension", "", (Call) () -> Programs.forExtension("")},
            {"document", "", (Call) () -> Programs.forDocument("")},
            {"program", "", (Call) () -> Programs.verbs("")},
        };
        for (int i = 0; i < cases.length; ++i)
            expectRefused("case " + i, (String) cases[i][0], (String) cases[i][1], "is empty", (Call) cases[i][2]);
        // No link was written, in the directory or in the current one.
        assertFalse(Files.exists(link));
        try (java.util.stream.Stream<Path> files = Files.list(dir)) {
            assertEquals(1, files.count());
        }
    }

    /** An empty URI is no URL: refused as one without a scheme, never handed to the shell. */
    @Test
    public void anEmptyUriIsRefused() throws Exception {
        TrovaskException e = ApiArgumentsTest.expectRefused("empty URI", "uri", () -> Browser.browse(new java.net.URI("")));
        assertEquals("", e.getFile());
    }

    /** A dot alone names no type: the look-up would answer for files without an extension. */
    @Test
    public void aDotAloneIsNoExtension() throws Exception {
        expectRefused("\".\"", "extension", ".", "is a dot alone", () -> Programs.forExtension("."));
        // An extension given without its dot is still one.
        Programs.forExtension("txt");
    }
}
