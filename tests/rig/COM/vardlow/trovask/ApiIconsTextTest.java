package COM.vardlow.trovask;

import static COM.vardlow.trovask.rig.Rig.win;
import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.fail;

import java.awt.image.BufferedImage;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.Arrays;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * File icons of the typed layer by names outside the code page, under the
 * code page CTest runs the class with (1252 and 932). Each file lies beside
 * a folder named as a best fit would name it ("Ā" to "A", "ＡＢＣ" to "ABC"),
 * whose icon is another: the file's own icon shows that its name reached the
 * shell exactly. Files are made on the Linux side, so Wine's mapping of
 * names is part of it.
 */
public class ApiIconsTextTest {
    @Rule public TemporaryFolder scratch = new TemporaryFolder();

    private static int[] pixels(BufferedImage image) {
        return image.getRGB(0, 0, image.getWidth(), image.getHeight(), null, 0, image.getWidth());
    }

    @Test
    public void aFileNamedOutsideTheCodePageHasItsOwnIcon() throws Exception {
        Path dir = scratch.getRoot().toPath();
        int[] text = pixels(ShellIcons.file(Files.createFile(dir.resolve("plain.txt")), IconSize.LARGE));
        int[] folder = pixels(ShellIcons.file(Files.createDirectory(dir.resolve("folder")), IconSize.LARGE));
        assertFalse("the decoys must look different", Arrays.equals(text, folder));
        String[][] cases = {
            {"\u65e5\u672c\u8a9e.txt", null},
            {"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac.txt", null},
            {"\ud83d\ude00 smile.txt", null},
            {"\u0100.txt", "A.txt"},
            {"\uff21\uff22\uff23.txt", "ABC.txt"},
        };
        for (String[] c : cases) {
            Path file = Files.createFile(dir.resolve(c[0]));
            if (c[1] != null) Files.createDirectory(dir.resolve(c[1]));
            assertArrayEquals(c[0], text, pixels(ShellIcons.file(file, IconSize.LARGE)));
            assertArrayEquals(c[0], text, pixels(ShellIcons.file(win(file), IconSize.LARGE)));
        }
    }

    /**
     * A name outside the code page that names nothing is a NoSuchFileException naming it
     * exactly, also where a file of its best-fit name stands beside it.
     */
    @Test
    public void aMissingFileNamedOutsideTheCodePageIsNamedExactly() throws Exception {
        Path dir = scratch.getRoot().toPath();
        Files.createFile(dir.resolve("A.txt"));
        Files.createFile(dir.resolve("ABC.txt"));
        String[] names = {"\u65e5\u672c\u8a9e.txt", "\ud83d\ude00 smile.txt", "\u0100.txt", "\uff21\uff22\uff23.txt"};
        for (String name : names) {
            Path missing = dir.resolve(name);
            for (boolean asString : new boolean[] {false, true}) {
                try {
                    if (asString)
                        ShellIcons.file(win(missing), IconSize.SMALL);
                    else
                        ShellIcons.file(missing, IconSize.SMALL);
                    fail(name + ": an icon of nothing, or of its best fit");
                } catch (NoSuchFileException e) {
                    assertEquals(name, win(missing), e.getFile());
                }
            }
        }
    }
}
