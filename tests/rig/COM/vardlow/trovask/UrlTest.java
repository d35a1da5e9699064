package COM.vardlow.trovask;

import static COM.vardlow.trovask.ResultCodes.*;
import static COM.vardlow.trovask.rig.Rig.assertCode;
import static COM.vardlow.trovask.rig.Rig.assumeBound;
import static COM.vardlow.trovask.rig.Rig.awaitLines;
import static COM.vardlow.trovask.rig.Rig.deleteClassesKey;
import static COM.vardlow.trovask.rig.Rig.setUrlScheme;
import static COM.vardlow.trovask.rig.Rig.win;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;
import static org.junit.Assume.assumeTrue;

import COM.vardlow.trovask.rig.Rig;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.ThreadLocalRandom;
import org.junit.After;
import org.junit.Before;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * A URL of a scheme the test registers, whose open command is the recorder:
 * a browser answering DDE gets it first; without one, the shell opens it.
 */
public class UrlTest {
    private static final int SW_SHOWMAXIMIZED = 3;

    @Rule public TemporaryFolder scratch = new TemporaryFolder();

    private final String scheme = "trvkrigscheme" + Integer.toHexString(ThreadLocalRandom.current().nextInt());
    private Path record;

    @Before
    public void register() throws Exception {
        assumeBound("nativeLaunchURL");
        record = scratch.getRoot().toPath().resolve("record.txt");
        setUrlScheme(scheme, "\"" + win(Rig.bin("arg_recorder.exe")) + "\" \"" + win(record) + "\" \"%1\"");
    }

    @After
    public void unregister() throws Exception {
        if (Rig.bound("nativeLaunchURL")) deleteClassesKey(scheme);
    }

    @Test
    public void theShellOpensTheUrlInTheChosenShowMode() throws Exception {
        String url = scheme + ":/the page?x=1&y=caf\u00e9";
        String temp = win(Files.createDirectory(scratch.getRoot().toPath().resolve("temp"))) + "\\";
        assertCode(OK, AppUtilsMSVM.nativeLaunchURL(url, temp, 4, new Object()));
        List<String> lines = awaitLines(record);
        assertNotNull("the scheme's program did not run", lines);
        assertEquals(String.valueOf(SW_SHOWMAXIMIZED), lines.get(1));
        // Characters beyond ASCII go percent-encoded as UTF-8, and so do those a URI may not hold raw.
        assertTrue(lines.get(2), lines.get(2).endsWith(" \"" + scheme + ":/the%20page?x=1&y=caf%C3%A9\""));
    }

    @Test
    public void aBrowserAnsweringDdeGetsTheUrlAsOneQuotedField() throws Exception {
        assumeTrue("no DDE server fixture in this build", Files.exists(Rig.bin("dde_server.exe")));
        Path items = scratch.getRoot().toPath().resolve("items.txt"), stop = items.resolveSibling("stop");
        Process browser = new ProcessBuilder("wine", Rig.bin("dde_for_java.exe").toString(), "IEXPLORE", win(items),
                                             win(stop))
                              .redirectOutput(ProcessBuilder.Redirect.DISCARD)
                              .redirectError(ProcessBuilder.Redirect.DISCARD).start();
        try {
            assertNotNull("the DDE server did not start", awaitLines(items.resolveSibling("items.txt.ready")));
            String url = scheme + ":/page with \"quotes\"";
            String temp = win(Files.createDirectory(scratch.getRoot().toPath().resolve("temp"))) + "\\";
            assertCode(OK, AppUtilsMSVM.nativeLaunchURL(url, temp, 1, new Object()));
        } finally {
            Files.createFile(stop);
            assertTrue(browser.waitFor(30, TimeUnit.SECONDS));
        }
        assertEquals(0, browser.exitValue());
        // The URL's own quotes go as %22, so that the URL stays one quoted field; its spaces as %20.
        assertEquals(Collections.singletonList("\"" + scheme + ":/page%20with%20%22quotes%22\",,-1,,,,"),
                     Files.readAllLines(items));
        assertTrue("the shell did not open it as well", !Files.exists(record));
    }

    @Test
    public void missingArgumentsAreRefusedBeforeAnythingRuns() throws Exception {
        String url = scheme + ":/x", temp = win(scratch.getRoot().toPath()) + "\\";
        assertCode(ERR_BAD_ARGUMENT, AppUtilsMSVM.nativeLaunchURL(null, temp, 1, new Object()));
        assertCode(ERR_BAD_ARGUMENT, AppUtilsMSVM.nativeLaunchURL(url, null, 1, new Object()));
        assertCode(ERR_BAD_ARGUMENT, AppUtilsMSVM.nativeLaunchURL(url, temp, 1, null));
        Thread.sleep(200);
        assertTrue("nothing ran", !Files.exists(record));
    }
}
