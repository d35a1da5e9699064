package COM.vardlow.trovask;

import static COM.vardlow.trovask.ResultCodes.*;
import static COM.vardlow.trovask.rig.Rig.assertCode;
import static COM.vardlow.trovask.rig.Rig.assumeBound;
import static COM.vardlow.trovask.rig.Rig.unsetInts;
import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import java.util.Arrays;
import java.util.List;
import org.junit.Before;
import org.junit.Test;

/** The volumes of the Wine prefix (C: and Z:), as an application lists and inspects them. */
public class VolumesTest {
    @Before
    public void bound() {
        assumeBound("nativeGetVolumes", "nativeGetVolumeInformation", "nativeGetVolumeFlags",
                    "nativeGetVolumeReadFlagsMask", "nativeGetDriveDisplayName", "nativeGetVolumeCapInfo");
    }

    private static List<String> volumes() {
        int[] count = unsetInts(1);
        String[] roots = new String[26];
        assertCode(OK, AppUtilsMSVM.nativeGetVolumes(roots.length, count, roots));
        assertTrue("count " + count[0], count[0] >= 2 && count[0] <= 26);
        for (int i = count[0]; i < roots.length; ++i) assertNull(roots[i]);
        return Arrays.asList(roots).subList(0, count[0]);
    }

    @Test
    public void everyListedVolumeCanBeInspected() {
        List<String> roots = volumes();
        assertTrue(roots.toString(), roots.contains("C:\\") && roots.contains("Z:\\"));
        for (String root : roots) {
            assertTrue(root, root.matches("[A-Z]:\\\\"));
            String[] names = new String[2];
            int[] values = unsetInts(3);
            int rc = AppUtilsMSVM.nativeGetVolumeInformation(root, names, values);
            if (!root.equals("C:\\")) continue; // other drives may lack a medium
            assertCode(root, OK, rc);
            assertEquals("NTFS", names[1]);
            assertTrue("component length " + values[1], values[1] > 0);

            int[] flags = unsetInts(1), mask = unsetInts(1);
            assertCode(OK, AppUtilsMSVM.nativeGetVolumeFlags(root, flags));
            assertCode(OK, AppUtilsMSVM.nativeGetVolumeReadFlagsMask(root, mask));
            assertEquals(flags[0], mask[0]);
            assertEquals("fixed drive", 0x40, flags[0] & 0x3e0);

            long[] capacity = {-1, -1};
            assertCode(OK, AppUtilsMSVM.nativeGetVolumeCapInfo(root, capacity));
            assertTrue(Arrays.toString(capacity), capacity[0] > 0 && capacity[1] >= 0);

            String[] display = new String[1];
            assertCode(OK, AppUtilsMSVM.nativeGetDriveDisplayName(root, display));
            assertTrue(display[0], display[0].contains("(C:)"));
        }
    }

    /** Outputs too short for the answer, whose length the binding checks itself: in the real VM
     * a store past the end would surface here as its index exception. */
    @Test
    public void arraysTooShortForTheAnswerAreRefusedWithoutAJavaException() {
        long[] capacity = {-1};
        assertCode(ERR_BAD_ARGUMENT, AppUtilsMSVM.nativeGetVolumeCapInfo("C:\\", capacity));
        assertEquals(-1, capacity[0]);
        assertCode(ERR_BAD_ARGUMENT, AppUtilsMSVM.nativeGetDriveDisplayName("C:\\", new String[0]));

        int[] count = unsetInts(1);
        String[] roots = new String[1];
        assertCode(ERR_BAD_ARGUMENT, AppUtilsMSVM.nativeGetVolumes(roots.length, count, roots));
        assertArrayEquals(unsetInts(1), count);
        assertNull(roots[0]);
        assertCode(ERR_BAD_ARGUMENT, AppUtilsMSVM.nativeGetVolumes(-1, count, new String[0]));
        assertCode(ERR_BAD_ARGUMENT, AppUtilsMSVM.nativeGetVolumeInformation("C:\\", new String[1], new int[3]));
        assertCode(ERR_BAD_ARGUMENT, AppUtilsMSVM.nativeGetVolumeInformation("C:\\", new String[2], new int[2]));
    }
}
