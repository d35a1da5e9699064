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
        Objects.requireNonNull(root, "root");
        int side = size.pixels();
        int[] pixels = new int[side * side];
        Failures.check(AppUtilsMSVM.nativeGetVolumeIcon(root, size.code(), side, side, 0, 0, pixels), "the icon of",
                       "root", root);
        return image(pixels, side);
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
        Objects.requireNonNull(path, "path");
        int side = size.pixels();
        int[] pixels = new int[side * side];
        Failures.check(AppUtilsMSVM.nativeGetFileIcon(path, size.code(), side, side, 0, 0, pixels), "the icon of",
                       "path", path);
        return image(pixels, side);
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
        Objects.requireNonNull(extension, "extension");
        int side = size.pixels();
        int[] pixels = new int[side * side];
        Failures.check(AppUtilsMSVM.nativeGetExtIcon(extension, size.code(), side, side, 0, 0, pixels),
                       "the icon of", "extension", extension);
        return image(pixels, side);
    }

    private static BufferedImage image(int[] pixels, int side) {
        BufferedImage image = new BufferedImage(side, side, BufferedImage.TYPE_INT_ARGB);
        image.setRGB(0, 0, side, side, pixels, 0, side);
        return image;
    }
}
