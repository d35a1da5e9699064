package COM.vardlow.trovask;

import java.awt.image.BufferedImage;
import java.nio.file.Path;
import java.util.Objects;

/**
 * The shell's icons of volumes, files and file types as images, as
 * {@link javax.swing.filechooser.FileSystemView#getSystemIcon} gives them.
 *
 * <pre>{@code
 * BufferedImage icon = ShellIcons.file(Paths.get("C:\\Windows\\notepad.exe"), IconSize.LARGE);
 * ImageIO.write(icon, "png", new File("notepad.png"));
 * }</pre>
 *
 * <p>Each image is a new {@link BufferedImage#TYPE_INT_ARGB} of 32 by 32 or
 * 16 by 16 pixels, every pixel opaque: <b>white stands where the icon is
 * transparent</b> (the icon is drawn through its mask onto white), and the
 * colours are reduced to a table of 256. A volume's or a type's icon is
 * drawn at the shell's own size for it, as a rule the image's size; a larger
 * one is cut at the right and bottom.
 */
public final class ShellIcons {
    private ShellIcons() {}

    /**
     * The icon of a volume.
     *
     * @param root the volume's root path, such as {@code "C:\\"}
     * @param size which icon
     * @return a new image
     * @throws TrovaskException with {@link ResultCodes#ERR_NO_ICON} when the shell has none (no
     *         such volume), or the code of a drawing step that failed
     */
    public static BufferedImage volume(String root, IconSize size) throws TrovaskException {
        return draw("root", root, size, AppUtilsMSVM::nativeGetVolumeIcon);
    }

    /**
     * The icon of an existing file or directory.
     *
     * @param path the file or directory
     * @param size which icon
     * @return a new image
     * @throws TrovaskException with {@link ResultCodes#ERR_NO_ICON} when the shell has none (no
     *         such file), or the code of a drawing step that failed
     */
    public static BufferedImage file(Path path, IconSize size) throws TrovaskException {
        return file(WinPaths.of(path), size);
    }

    /**
     * The icon of an existing file or directory, as {@link #file(Path, IconSize)}.
     *
     * @param path the file or directory, as a Win32 path
     * @param size which icon
     * @return a new image
     * @throws TrovaskException as {@link #file(Path, IconSize)}
     */
    public static BufferedImage file(String path, IconSize size) throws TrovaskException {
        return draw("path", path, size, AppUtilsMSVM::nativeGetFileIcon);
    }

    /**
     * The icon of a file type, by name alone: nothing is read from the disk.
     *
     * @param extension an extension such as ".txt", or a file name
     * @param size which icon
     * @return a new image
     * @throws TrovaskException with {@link ResultCodes#ERR_NO_ICON} when the shell has none, or
     *         the code of a drawing step that failed
     */
    public static BufferedImage extension(String extension, IconSize size) throws TrovaskException {
        return draw("extension", extension, size, AppUtilsMSVM::nativeGetExtIcon);
    }

    /** The shape the three icon natives share. */
    private interface IconNative {
        int draw(String path, int iconSize, int width, int height, int extra1, int extra2, int[] pixels);
    }

    private static BufferedImage draw(String argument, String path, IconSize size, IconNative icon)
        throws TrovaskException {
        Objects.requireNonNull(path, argument);
        int side = size.pixels();
        int[] pixels = new int[side * side];
        Failures.check(icon.draw(path, size.code(), side, side, 0, 0, pixels), "the icon of", argument, path);
        BufferedImage image = new BufferedImage(side, side, BufferedImage.TYPE_INT_ARGB);
        image.setRGB(0, 0, side, side, pixels, 0, side);
        return image;
    }
}
