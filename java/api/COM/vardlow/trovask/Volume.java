package COM.vardlow.trovask;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.EnumSet;
import java.util.List;
import java.util.Objects;

/**
 * A volume of the machine, named by its root path ({@code C:\}), with its
 * label, file system, serial number, flags, size and display name: in the
 * shape of {@link java.nio.file.FileStore}. An immutable value, read once.
 *
 * <pre>{@code
 * for (Volume v : Volume.list())
 *     System.out.println(v.displayName() + ": " + (v.freeBytes() >> 20) + " MB free of " + (v.totalBytes() >> 20));
 * }</pre>
 *
 * <p>Two volumes are equal when they are the same volume: the same root (drive
 * letters and names in any case) and the same serial number; the free space
 * read at different times does not enter.
 *
 * <p>A drive that cannot be read (no medium) is listed with
 * {@link #isReady()} false: its label and file system are empty, its serial
 * number and sizes 0, and its flags hold the kind of drive alone.
 */
public final class Volume {
    private static final String OPERATION = "volume";

    private final String root, label, fileSystem, displayName;
    private final int serialNumber, maxComponentLength, flagWord;
    private final long totalBytes, freeBytes;
    private final boolean ready;

    private Volume(String root, String label, String fileSystem, int serialNumber, int maxComponentLength,
                   int flagWord, long totalBytes, long freeBytes, String displayName, boolean ready) {
        this.root = root;
        this.label = label;
        this.fileSystem = fileSystem;
        this.serialNumber = serialNumber;
        this.maxComponentLength = maxComponentLength;
        this.flagWord = flagWord;
        this.totalBytes = totalBytes;
        this.freeBytes = freeBytes;
        this.displayName = displayName;
        this.ready = ready;
    }

    /**
     * The volumes whose root can be searched and holds an entry, in drive-letter order.
     * Each drive is asked, so the call takes as long as the slowest drive takes to answer.
     *
     * @return an unmodifiable list
     * @throws TrovaskException when the system's list of drives cannot be read, or a volume
     *         that was listed cannot be inspected
     */
    public static List<Volume> list() throws TrovaskException {
        String[] roots = new String[26]; // drive letters only
        int[] count = new int[1];
        Failures.check(AppUtilsMSVM.nativeGetVolumes(roots.length, count, roots), "volume list");
        List<Volume> volumes = new ArrayList<>();
        for (int i = 0; i < count[0]; ++i) volumes.add(read(roots[i]));
        return Collections.unmodifiableList(volumes);
    }

    /**
     * Reads one volume.
     *
     * @param root the volume's root path: a drive's ({@code "C:\\"}, the letter in any case),
     *        a network share's ({@code "\\\\server\\share\\"}), or a directory that is a
     *        volume mount point, ending in a backslash
     * @return the volume; its {@link #root()} has the drive letter in upper case
     * @throws NullPointerException with the message "root" for a null root
     * @throws TrovaskException with {@link ResultCodes#ERR_BAD_ARGUMENT} naming "root" for a path
     *         that is no root ({@code ""}, {@code "Z:"}, {@code "Z:\\tmp"}, {@code "C:\\windows\\"},
     *         a directory of a share {@code "\\\\server\\share\\dir\\"}), or
     *         {@link ResultCodes#ERR_NO_DRIVE} when no drive has that root
     */
    public static Volume read(String root) throws TrovaskException {
        Objects.requireNonNull(root, "root");
        Failures.nonEmpty(OPERATION, "root", root);
        root = rootOf(root);
        int[] flags = new int[1];
        int code = AppUtilsMSVM.nativeGetVolumeFlags(root, flags);
        if (code != ResultCodes.ERR_VOLUME_INFO) Failures.check(code, OPERATION, "root", root);

        String[] names = {"", ""};
        int[] values = new int[3];
        code = AppUtilsMSVM.nativeGetVolumeInformation(root, names, values);
        boolean ready = code == ResultCodes.OK;
        if (!ready && code != ResultCodes.ERR_VOLUME_INFO) Failures.check(code, OPERATION, "root", root);

        long[] capacity = new long[2];
        code = LayerNatives.nativeGetVolumeCapacityWhole(root, capacity);
        if (code != ResultCodes.ERR_DISK_FREE_SPACE) Failures.check(code, OPERATION, "root", root);

        String[] display = {""};
        code = AppUtilsMSVM.nativeGetDriveDisplayName(root, display);
        if (code != -1) Failures.check(code, OPERATION, "root", root); // -1: the shell knows no name

        return new Volume(root, names[0], names[1], values[0], values[1], flags[0], capacity[0], capacity[1],
                          display[0], ready);
    }

    /**
     * Reads one volume by its root as a {@code Path}, as {@link #read(String)}: the path's
     * absolute Win32 form, which names a root only with its final separator (on Windows,
     * {@code Paths.get("C:\\")}).
     *
     * @param root the volume's root
     * @return the volume
     * @throws NullPointerException with the message "root" for a null root
     * @throws TrovaskException as {@link #read(String)}
     */
    public static Volume read(Path root) throws TrovaskException {
        Objects.requireNonNull(root, "root");
        String win = WinPaths.of(root);
        return read(win.endsWith("\\") ? win : win + "\\");
    }

    private static final int DIRECTORY = 0x10, REPARSE_POINT = 0x400; // FILE_ATTRIBUTE_...

    /**
     * The root as the volume's name, or a refusal: the system would answer for the volume
     * that holds any other path, under that path's name.
     */
    private static String rootOf(String root) throws TrovaskException {
        Failures.whole(OPERATION, "root", root);
        if (root.length() == 3 && isLetter(root.charAt(0)) && root.charAt(1) == ':' && root.charAt(2) == '\\')
            return Character.toUpperCase(root.charAt(0)) + ":\\";
        if (root.startsWith("\\\\") && root.endsWith("\\")) {
            String[] parts = root.substring(2, root.length() - 1).split("\\\\", -1);
            if (parts.length == 2 && !parts[0].isEmpty() && !parts[1].isEmpty()) return root;
        }
        if (root.endsWith("\\") && isMountPoint(root.substring(0, root.length() - 1))) return root;
        throw Failures.refused(OPERATION, "root", root,
                               "is no volume's root (a drive's \"X:\\\", a share's \"\\\\server\\share\\\" or a mount point's)");
    }

    private static boolean isLetter(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }

    /** A volume mount point is a directory that is a reparse point. */
    private static boolean isMountPoint(String directory) {
        if (directory.isEmpty() || directory.indexOf('*') >= 0 || directory.indexOf('?') >= 0) return false;
        int[] handle = new int[1], attributes = new int[1];
        if (LayerNatives.nativeFindFirstWhole(directory, handle, attributes, new String[1]) != ResultCodes.OK)
            return false;
        AppUtilsMSVM.nativeFindClose(handle[0]);
        return (attributes[0] & DIRECTORY) != 0 && (attributes[0] & REPARSE_POINT) != 0;
    }

    /**
     * The root path.
     *
     * @return such as {@code "C:\\"}
     */
    public String root() {
        return root;
    }

    /**
     * The label.
     *
     * @return the label, "" for none
     */
    public String label() {
        return label;
    }

    /**
     * The file system's name.
     *
     * @return such as "NTFS" or "FAT32"; "" when the volume is not ready
     */
    public String fileSystem() {
        return fileSystem;
    }

    /**
     * The serial number the file system gave the volume when it was formatted.
     *
     * @return the number as a 32-bit int; 0 when the volume is not ready
     */
    public int serialNumber() {
        return serialNumber;
    }

    /**
     * The longest file-name component the file system takes.
     *
     * @return the length in characters; 0 when the volume is not ready
     */
    public int maxComponentLength() {
        return maxComponentLength;
    }

    /**
     * The kind of drive and the file system's capabilities.
     *
     * @return a new set
     */
    public EnumSet<VolumeFlag> flags() {
        return VolumeFlag.of(flagWord);
    }

    /**
     * The volume's size.
     *
     * @return the total in bytes; 0 when the volume cannot be read
     */
    public long totalBytes() {
        return totalBytes;
    }

    /**
     * The volume's free space.
     *
     * @return the free bytes; 0 when the volume cannot be read
     */
    public long freeBytes() {
        return freeBytes;
    }

    /**
     * The name under which the shell shows the drive.
     *
     * @return such as "Local Disk (C:)"; "" when the shell knows none
     */
    public String displayName() {
        return displayName;
    }

    /**
     * Whether the volume could be read (a drive without a medium cannot).
     *
     * @return true when label, file system and serial number were read
     */
    public boolean isReady() {
        return ready;
    }

    /**
     * Whether another object is the same volume: the same root, in any case, and the same
     * serial number. Label, free space and the other values read may differ.
     *
     * @param other any object
     * @return true for the same volume
     */
    @Override
    public boolean equals(Object other) {
        if (!(other instanceof Volume)) return false;
        Volume v = (Volume) other;
        return root.equalsIgnoreCase(v.root) && serialNumber == v.serialNumber;
    }

    @Override
    public int hashCode() {
        int hash = 0;
        for (int i = 0; i < root.length(); ++i) // the folding of equalsIgnoreCase
            hash = hash * 31 + Character.toLowerCase(Character.toUpperCase(root.charAt(i)));
        return hash * 31 + serialNumber;
    }

    @Override
    public String toString() {
        return "Volume[" + root + " \"" + label + "\" " + fileSystem + " " + String.format("%08x", serialNumber) + " "
            + flags() + " " + freeBytes + "/" + totalBytes + " \"" + displayName + "\"" + (ready ? "" : ", not ready")
            + "]";
    }
}
