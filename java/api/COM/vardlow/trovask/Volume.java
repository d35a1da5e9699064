package COM.vardlow.trovask;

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
     * @param root the volume's root path, such as {@code "C:\\"}
     * @return the volume
     * @throws TrovaskException with {@link ResultCodes#ERR_NO_DRIVE} when no drive has that root, or when the library refuses the path
     */
    public static Volume read(String root) throws TrovaskException {
        Objects.requireNonNull(root, "root");
        int[] flags = new int[1];
        int code = AppUtilsMSVM.nativeGetVolumeFlags(root, flags);
        if (code != ResultCodes.ERR_VOLUME_INFO) Failures.check(code, OPERATION, "root", root);

        String[] names = {"", ""};
        int[] values = new int[3];
        code = AppUtilsMSVM.nativeGetVolumeInformation(root, names, values);
        boolean ready = code == ResultCodes.OK;
        if (!ready && code != ResultCodes.ERR_VOLUME_INFO) Failures.check(code, OPERATION, "root", root);

        long[] capacity = new long[2];
        code = AppUtilsMSVM.nativeGetVolumeCapInfo(root, capacity);
        if (code != ResultCodes.ERR_DISK_FREE_SPACE) Failures.check(code, OPERATION, "root", root);

        String[] display = {""};
        code = AppUtilsMSVM.nativeGetDriveDisplayName(root, display);
        if (code != -1) Failures.check(code, OPERATION, "root", root); // -1: the shell knows no name

        return new Volume(root, names[0], names[1], values[0], values[1], flags[0], capacity[0], capacity[1],
                          display[0], ready);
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

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof Volume)) return false;
        Volume v = (Volume) other;
        return root.equals(v.root) && label.equals(v.label) && fileSystem.equals(v.fileSystem)
            && serialNumber == v.serialNumber && maxComponentLength == v.maxComponentLength
            && flagWord == v.flagWord && totalBytes == v.totalBytes && freeBytes == v.freeBytes
            && displayName.equals(v.displayName) && ready == v.ready;
    }

    @Override
    public int hashCode() {
        return Objects.hash(root, label, fileSystem, serialNumber, maxComponentLength, flagWord, totalBytes,
                            freeBytes, displayName, ready);
    }

    @Override
    public String toString() {
        return "Volume[" + root + " \"" + label + "\" " + fileSystem + " " + String.format("%08x", serialNumber) + " "
            + flags() + " " + freeBytes + "/" + totalBytes + " \"" + displayName + "\"" + (ready ? "" : ", not ready")
            + "]";
    }
}
