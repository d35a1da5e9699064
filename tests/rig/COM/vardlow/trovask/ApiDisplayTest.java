package COM.vardlow.trovask;

import static COM.vardlow.trovask.rig.Rig.deleteClassesKey;
import static COM.vardlow.trovask.rig.Rig.setClassesValue;
import static COM.vardlow.trovask.rig.Rig.win;
import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.awt.Rectangle;
import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.ThreadLocalRandom;
import javax.imageio.ImageIO;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/** Icons as images and the screen's geometry through the typed layer, in the real VM. */
public class ApiDisplayTest {
    @Rule public TemporaryFolder scratch = new TemporaryFolder();

    private interface Icon {
        BufferedImage draw(IconSize size) throws IOException;
    }

    @Test
    public void iconsAreArgbImagesOfTheirSize() throws Exception {
        String notepad = "C:\\windows\\system32\\notepad.exe";
        Icon[] icons = {s -> ShellIcons.volume("C:\\", s), s -> ShellIcons.file(notepad, s),
                        s -> ShellIcons.file(java.nio.file.Paths.get("/"), s), s -> ShellIcons.extension(".txt", s)};
        for (Icon icon : icons) {
            for (IconSize size : IconSize.values()) {
                BufferedImage image = icon.draw(size);
                assertEquals(BufferedImage.TYPE_INT_ARGB, image.getType());
                assertEquals(size.pixels(), image.getWidth());
                assertEquals(size.pixels(), image.getHeight());
                int[] pixels = image.getRGB(0, 0, size.pixels(), size.pixels(), null, 0, size.pixels());
                assertTrue("an icon, not a blank", Arrays.stream(pixels).distinct().count() > 2);

                File png = scratch.newFile();
                assertTrue(ImageIO.write(image, "png", png));
                assertArrayEquals(pixels, ImageIO.read(png).getRGB(0, 0, size.pixels(), size.pixels(), null, 0,
                                                                   size.pixels()));
            }
        }
    }

    /** The fixture's pixels: a transparent top-left quarter, half-transparent red below it, opaque green right. */
    private static final int HALF_RED = 0x80ff0000, GREEN = 0xff00ff00;

    private static int pattern(int x, int y, int side) {
        return x < side / 2 ? (y < side / 2 ? 0 : HALF_RED) : GREEN;
    }

    /** An icon file with one 32-bit image of the pattern at each of the four sizes. */
    private static byte[] patternIcon() {
        int[] sides = {16, 32, 48, 256};
        ByteArrayOutputStream images = new ByteArrayOutputStream();
        ByteBuffer directory = ByteBuffer.allocate(6 + 16 * sides.length).order(ByteOrder.LITTLE_ENDIAN);
        directory.putShort((short) 0).putShort((short) 1).putShort((short) sides.length);
        int offset = directory.capacity();
        for (int side : sides) {
            int maskRow = (side + 31) / 32 * 4;
            ByteBuffer image = ByteBuffer.allocate(40 + side * side * 4 + maskRow * side).order(ByteOrder.LITTLE_ENDIAN);
            image.putInt(40).putInt(side).putInt(2 * side).putShort((short) 1).putShort((short) 32);
            image.putInt(0).putInt(0).putInt(0).putInt(0).putInt(0).putInt(0);
            for (int y = side - 1; y >= 0; --y) // bottom-up rows, BGRA
                for (int x = 0; x < side; ++x) image.putInt(pattern(x, y, side));
            for (int y = side - 1; y >= 0; --y)
                for (int b = 0; b < maskRow; ++b) {
                    int bits = 0;
                    for (int i = 0; i < 8; ++i)
                        if (b * 8 + i < side && pattern(b * 8 + i, y, side) == 0) bits |= 0x80 >> i;
                    image.put((byte) bits);
                }
            directory.put((byte) (side & 0xff)).put((byte) (side & 0xff)).put((byte) 0).put((byte) 0);
            directory.putShort((short) 1).putShort((short) 32).putInt(image.capacity()).putInt(offset);
            offset += image.capacity();
            images.write(image.array(), 0, image.capacity());
        }
        ByteArrayOutputStream file = new ByteArrayOutputStream();
        file.write(directory.array(), 0, directory.capacity());
        byte[] rest = images.toByteArray();
        file.write(rest, 0, rest.length);
        return file.toByteArray();
    }

    @Test
    public void iconsKeepTheirAlphaChannelAtEverySize() throws Exception {
        String tag = "trvkicon" + Integer.toHexString(ThreadLocalRandom.current().nextInt());
        Path icon = Files.write(scratch.getRoot().toPath().resolve("pattern.ico"), patternIcon());
        setClassesValue("." + tag, "trovask.icon." + tag);
        setClassesValue("trovask.icon." + tag + "\\DefaultIcon", win(icon) + ",0");
        try {
            for (IconSize size : IconSize.values()) {
                BufferedImage image = ShellIcons.extension("x." + tag, size);
                int side = size.pixels(), q = side / 8;
                String at = size + " ";
                // Well inside each part, whatever scaling did at the edges.
                assertEquals(at + "transparent", 0, image.getRGB(q, q) >>> 24);
                assertEquals(at + "half-transparent red", HALF_RED, image.getRGB(q, side - 1 - q));
                assertEquals(at + "opaque green", GREEN, image.getRGB(side - 1 - q, q));
                assertEquals(at + "opaque green", GREEN, image.getRGB(side - 1 - q, side - 1 - q));
            }
        } finally {
            deleteClassesKey("." + tag);
            deleteClassesKey("trovask.icon." + tag);
        }
    }

    /** A path that names nothing is the JDK's NoSuchFileException naming it, in both forms, at every size. */
    @Test
    public void aMissingFileHasNoIcon() throws Exception {
        Path dir = scratch.getRoot().toPath();
        Path[] missing = {dir.resolve("missing file.txt"), dir.resolve("no such dir").resolve("x.txt"),
                          dir.resolve("missing*.txt")};
        for (Path path : missing) {
            for (IconSize size : IconSize.values()) {
                Icon[] forms = {s -> ShellIcons.file(path, s), s -> ShellIcons.file(win(path), s),
                                s -> ShellIcons.file(win(path) + "\\", s)};
                for (int f = 0; f < forms.length; ++f) {
                    try {
                        forms[f].draw(size);
                        fail("an icon of nothing: " + path + ", form " + f);
                    } catch (NoSuchFileException e) {
                        assertEquals(win(path) + (f == 2 ? "\\" : ""), e.getFile());
                    }
                }
            }
        }
        // Beside them, what is there still has its icon.
        Path there = Files.createFile(dir.resolve("there.txt"));
        assertEquals(32, ShellIcons.file(there, IconSize.LARGE).getWidth());
        assertEquals(32, ShellIcons.file(dir, IconSize.LARGE).getWidth());
    }

    /** A volume's root as a Path: Wine's Z: for the Unix root, the same icon as its String form. */
    @Test
    public void aVolumesIconByItsPath() throws Exception {
        for (IconSize size : IconSize.values()) {
            int side = size.pixels();
            assertArrayEquals(ShellIcons.volume("Z:\\", size).getRGB(0, 0, side, side, null, 0, side),
                              ShellIcons.volume(java.nio.file.Paths.get("/"), size).getRGB(0, 0, side, side, null, 0, side));
        }
    }

    @Test
    public void aMissingDriveHasNoIcon() throws Exception {
        List<String> roots = new ArrayList<>();
        for (Volume v : Volume.list()) roots.add(v.root());
        String missing = null;
        for (char letter = 'Q'; missing == null; ++letter)
            if (!roots.contains(letter + ":\\")) missing = letter + ":\\";
        for (IconSize size : IconSize.values()) {
            try {
                ShellIcons.volume(missing, size);
                fail("an icon of the missing drive " + missing);
            } catch (NoSuchFileException e) {
                assertEquals(missing, e.getFile());
            }
        }
    }

    @Test
    public void theMainScreenAndItsWorkArea() throws Exception {
        Screen screen = Screen.main();
        Rectangle bounds = screen.bounds(), work = screen.workArea();
        assertEquals(0, bounds.x);
        assertEquals(0, bounds.y);
        assertTrue(bounds.toString(), bounds.width > 0 && bounds.height > 0);
        assertTrue(work + " within " + bounds, bounds.contains(work) && !work.isEmpty());
        assertTrue("depth " + screen.depth(), screen.depth() >= 8);
        assertEquals(screen, Screen.main());
        bounds.width = -1; // a copy: the record stays as read
        assertTrue(screen.bounds().width > 0);
    }

    /** Every monitor of the natives' list, the main one first (this machine has the one). */
    @Test
    public void allMonitors() throws Exception {
        List<Screen> all = Screen.all();
        assertEquals(Screen.main(), all.get(0));
        int[] records = new int[20 * 8], count = new int[1];
        assertEquals(ResultCodes.OK, AppUtilsMSVM.nativeGetAllMonitorInfo(records, 8, count));
        assertEquals(count[0], all.size());
        for (Screen s : all) assertTrue(s.bounds().contains(s.workArea()));
        try {
            all.clear();
            fail("a list that changes");
        } catch (UnsupportedOperationException expected) {
        }
    }
}
