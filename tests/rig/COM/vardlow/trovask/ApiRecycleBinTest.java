package COM.vardlow.trovask;

import static COM.vardlow.trovask.rig.Rig.win;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;
import static org.junit.Assume.assumeTrue;

import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.List;
import org.junit.Before;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * The Recycle Bin through the typed layer in the real VM, in a home of the test's own
 * (CTest sets XDG_DATA_HOME, where this system's shell looks for the desktop's trash
 * folder, and TROVASK_TEST_TRASH): with the trash folder there every item goes into it;
 * without it every file stays where it was. Never run against the user's own home. (A file
 * held open without delete sharing needs a Windows handle, which this rig's VM, a Linux one,
 * does not make: the native suite has that case.)
 */
public class ApiRecycleBinTest {
    @Rule public TemporaryFolder scratch = new TemporaryFolder();

    private boolean trash;
    private Path data;

    @Before
    public void home() throws Exception {
        String condition = System.getenv("TROVASK_TEST_TRASH"), home = System.getenv("XDG_DATA_HOME");
        assumeTrue("runs in a home of its own (CTest gives one)", condition != null && home != null);
        trash = condition.equals("present");
        // A Unix path; a VM on Windows reaches it through drive Z:.
        data = Paths.get("/".equals(java.io.File.separator) ? home : "Z:" + home.replace('/', '\\'));
        if (trash)
            Files.createDirectories(data.resolve("Trash"));
        else
            assertFalse("the directory for data must not exist: " + data, Files.exists(data));
    }

    @Test
    public void itemsGoToTheBinOrStayAndEachOutcomeIsKnown() throws Exception {
        Path dir = scratch.getRoot().toPath();
        Path text = Files.write(dir.resolve("J\u00fcrgen \u65e5\u672c " + System.nanoTime() + ".txt"), new byte[3]);
        Path sub = Files.createDirectory(dir.resolve("sub" + System.nanoTime()));
        Path inner = Files.write(sub.resolve("inner.txt"), new byte[1]);
        Path other = Files.write(dir.resolve("other" + System.nanoTime() + ".txt"), new byte[1]);
        Path absent = dir.resolve("absent.txt");
        List<RecycleBin.Outcome> outcomes = RecycleBin.moveAll(Arrays.asList(text, absent, sub, other));
        assertEquals(4, outcomes.size());
        assertTrue(outcomes.get(1).failure().get() instanceof NoSuchFileException);
        for (int i : new int[] {0, 2, 3}) {
            RecycleBin.Outcome o = outcomes.get(i);
            assertEquals(o.toString(), trash, o.moved());
            assertEquals(o.toString(), !trash, Files.exists(o.path()));
            if (trash)
                assertTrue(o.toString(), Files.exists(data.resolve("Trash").resolve("files").resolve(o.path().getFileName())));
        }
        if (!trash) {
            for (Path p : new Path[] {text, inner, other}) assertTrue(p.toString(), Files.exists(p));
            assertTrue(outcomes.get(0).failure().get().getMessage().contains("no Recycle Bin"));
            try {
                RecycleBin.move(other);
                fail("no bin");
            } catch (TrovaskException e) {
                assertEquals(win(other), e.getFile());
            }
            assertTrue(Files.exists(other));
        }
    }

    @Test
    public void missingAndUnusableItemsAreNamed() throws Exception {
        Path dir = scratch.getRoot().toPath();
        try {
            RecycleBin.move(dir.resolve("absent.txt"));
            fail("no such file");
        } catch (NoSuchFileException e) {
            assertEquals(win(dir.resolve("absent.txt")), e.getFile());
        }
        try {
            RecycleBin.move(win(dir) + "\\*");
            fail("wildcard");
        } catch (TrovaskException e) {
            assertEquals("item", e.argument().orElse(null));
        }
        try {
            RecycleBin.moveAll(Arrays.asList(dir, null));
            fail("null");
        } catch (NullPointerException e) {
            assertEquals("items[1]", e.getMessage());
        }
        assertTrue(Files.exists(dir));
    }
}
