package COM.vardlow.trovask;

import static COM.vardlow.trovask.rig.Rig.assertCode;
import static COM.vardlow.trovask.rig.Rig.assumeBound;
import static COM.vardlow.trovask.rig.Rig.awaitLines;
import static COM.vardlow.trovask.rig.Rig.deleteClassesKey;
import static COM.vardlow.trovask.rig.Rig.setClassesValue;
import static COM.vardlow.trovask.rig.Rig.win;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;

import COM.vardlow.trovask.rig.Codes;
import COM.vardlow.trovask.rig.Rig;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.ThreadLocalRandom;
import org.junit.After;
import org.junit.Before;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * A URL of a scheme the test registers, whose open command is the recorder:
 * with no browser answering DDE, the shell opens it.
 */
public class UrlTest {
    private static final int SW_SHOWMAXIMIZED = 3;

    @Rule public TemporaryFolder scratch = new TemporaryFolder();

    private final String scheme = "trvkrigscheme" + Long.toHexString(ThreadLocalRandom.current().nextLong() & 0xffffffffL);
    private Path record;

    @Before
    public void register() throws Exception {
        assumeBound("nativeLaunchURL");
        record = scratch.getRoot().toPath().resolve("record.txt");
        setClassesValue(scheme, "URL:trovask rig test");
        setClassesValue(scheme + "\\shell\\open\\command",
                        "\"" + win(Rig.bin("arg_recorder.exe")) + "\" \"" + win(record) + "\" \"%1\"");
    }

    @After
    public void unregister() throws Exception {
        if (Rig.bound("nativeLaunchURL")) deleteClassesKey(scheme);
    }

    @Test
    public void theShellOpensTheUrlInTheChosenShowMode() throws Exception {
        String url = scheme + ":/the page?x=1&y=caf\u00e9";
        String temp = win(Files.createDirectory(scratch.getRoot().toPath().resolve("temp"))) + "\\";
        assertCode(Codes.errNone, AppUtilsMSVM.nativeLaunchURL(url, temp, 4, new Object()));
        List<String> lines = awaitLines(record);
        assertNotNull("the scheme's program did not run", lines);
        assertEquals(String.valueOf(SW_SHOWMAXIMIZED), lines.get(1));
        assertTrue(lines.get(2), lines.get(2).endsWith(" \"" + url + "\""));
    }

    @Test
    public void missingArgumentsAreRefusedBeforeAnythingRuns() throws Exception {
        String url = scheme + ":/x", temp = win(scratch.getRoot().toPath()) + "\\";
        assertCode(Codes.errBadArgument, AppUtilsMSVM.nativeLaunchURL(null, temp, 1, new Object()));
        assertCode(Codes.errBadArgument, AppUtilsMSVM.nativeLaunchURL(url, null, 1, new Object()));
        assertCode(Codes.errBadArgument, AppUtilsMSVM.nativeLaunchURL(url, temp, 1, null));
        Thread.sleep(200);
        assertTrue("nothing ran", !Files.exists(record));
    }
}
