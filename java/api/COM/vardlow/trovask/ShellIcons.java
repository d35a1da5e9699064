package COM.vardlow.trovask;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.Objects;

/**
 * The shell's icons of volumes, files and file types as images, as a
 * desktop shows them and as
 * {@link javax.swing.filechooser.FileSystemView#getSystemIcon} gives them.
 *
 * <pre>{@code
 * BufferedImage icon = ShellIcons.file(Paths.get("C:\\Windows\\notepad.exe"), IconSize.JUMBO);
 * ImageIO.write(icon, "png", new File("notepad.png"));
 * }</pre>
 *
 * <p>Each image is a new {@link BufferedImage#TYPE_INT_ARGB} of the size's
 * side (16, 32, 48 or 256 pixels), taken from the system's image list of
 * that size with the icon's <b>own alpha channel</b>: where the icon is
 * transparent the image is too, so it shows right on any background. An
 * icon without an alpha channel gets its transparency from its mask. (The
 * icon natives of {@link AppUtilsMSVM} draw the small and large icons onto
 * white instead; this class does not use them.)
 */
public final class ShellIcons {
    private ShellIcons() {}

    /**
     * The icon of a volume.
     *
     * @param root the volume's root path, such as {@code "C:\\"}
     * @param size which icon
     * @return a new image
     * @throws NoSuchFileException naming the root when no drive is there
     * @throws TrovaskException with {@link ResultCodes#ERR_NO_ICON} when the shell has none, or the
     *         code of a step that failed; {@link ResultCodes#ERR_BAD_ARGUMENT} naming "root" when
     *         it is empty or longer than 511 characters
     */
    public static BufferedImage volume(String root, IconSize size) throws IOException {
        return image(LayerNatives.ICON_VOLUME, "root", root, size);
    }

    /**
     * The icon of a volume, as {@link #volume(String, IconSize)}.
     *
     * @param root the volume's root, such as {@code Paths.get("C:\\")}
     * @param size which icon
     * @return a new image
     * @throws NoSuchFileException naming the root when no drive is there
     * @throws TrovaskException as {@link #volume(String, IconSize)}
     */
    public static BufferedImage volume(Path root, IconSize size) throws IOException {
        Objects.requireNonNull(root, "root");
        return volume(WinPaths.of(root), size);
    }

    /**
     * The icon of an existing file or directory.
     *
     * @param path the file or directory
     * @param size which icon
     * @return a new image
     * @throws NoSuchFileException naming the path when nothing has it
     * @throws TrovaskException with {@link ResultCodes#ERR_NO_ICON} when the shell has none for
     *         a file that exists, or the code of a step that failed;
     *         {@link ResultCodes#ERR_BAD_ARGUMENT} naming "path" when it is empty or longer than
     *         511 characters
     */
    public static BufferedImage file(Path path, IconSize size) throws IOException {
        Objects.requireNonNull(path, "path");
        return file(WinPaths.of(path), size);
    }

    /**
     * The icon of an existing file or directory, as {@link #file(Path, IconSize)}.
     *
     * @param path the file or directory, as a Win32 path
     * @param size which icon
     * @return a new image
     * @throws NoSuchFileException naming the path when nothing has it
     * @throws TrovaskException as {@link #file(Path, IconSize)}
     */
    public static BufferedImage file(String path, IconSize size) throws IOException {
        return image(LayerNatives.ICON_FILE, "path", path, size);
    }

    /**
     * The icon of a file type, by name alone: nothing is read from the disk.
     *
     * @param extension an extension such as ".txt", or a file name
     * @param size which icon
     * @return a new image
     * @throws TrovaskException with {@link ResultCodes#ERR_NO_ICON} when the shell has none, or
     *         the code of a step that failed; {@link ResultCodes#ERR_BAD_ARGUMENT} naming
     *         "extension" when it is empty or longer than 511 characters
     */
    public static BufferedImage extension(String extension, IconSize size) throws IOException {
        return image(LayerNatives.ICON_TYPE, "extension", extension, size);
    }

    private static final String OPERATION = "the icon of";

    /**
     * Every empty string, and every one longer than 511 characters, is refused, naming the
     * argument, before anything is asked.
     */
    private static BufferedImage image(int kind, String argument, String path, IconSize size) throws IOException {
        Objects.requireNonNull(path, argument);
        Objects.requireNonNull(size, "size");
        Failures.nonEmpty(OPERATION, argument, Failures.whole(OPERATION, argument, path));
        int side = size.pixels();
        int[] pixels = new int[side * side];
        int code = LayerNatives.nativeGetIconImage(kind, path, side, pixels);
        if (code == ResultCodes.ERR_NO_DRIVE) throw new NoSuchFileException(path, null, "no drive at that root");
        // The shell answers errNoIcon alike for a file that is not there and for one without
        // an icon: the system tells them apart.
        if (code == ResultCodes.ERR_NO_ICON && kind == LayerNatives.ICON_FILE
            && Failures.attributesOf(path, OPERATION, argument) < 0)
            throw Failures.noSuchFile(path, OPERATION);
        Failures.check(code, OPERATION, argument, path);
        BufferedImage image = new BufferedImage(side, side, BufferedImage.TYPE_INT_ARGB);
        image.setRGB(0, 0, side, side, pixels, 0, side);
        return image;
    }
}
