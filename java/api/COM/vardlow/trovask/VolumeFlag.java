package COM.vardlow.trovask;

import java.util.EnumSet;

/**
 * The flags of a volume: five capabilities of its file system and the kind
 * of drive, the library's own flag word of
 * {@link AppUtilsMSVM#nativeGetVolumeFlags}.
 *
 * <pre>{@code
 * for (Volume v : Volume.list())
 *     if (v.flags().contains(VolumeFlag.REMOVABLE)) System.out.println(v.root() + " can be taken out");
 * }</pre>
 */
public enum VolumeFlag {
    /** 0x1: file names keep their case. */
    CASE_PRESERVED(0x1),
    /** 0x2: file names are case-sensitive. */
    CASE_SENSITIVE(0x2),
    /** 0x4: file names are stored in Unicode. */
    UNICODE_NAMES(0x4),
    /** 0x8: files can be compressed one by one. */
    FILE_COMPRESSION(0x8),
    /** 0x10: the whole volume is compressed. */
    COMPRESSED(0x10),
    /** 0x20: a removable drive. */
    REMOVABLE(0x20),
    /** 0x40: a fixed drive. */
    FIXED(0x40),
    /** 0x80: a network drive. */
    REMOTE(0x80),
    /** 0x100: a CD-ROM drive. */
    CD_ROM(0x100),
    /** 0x200: a RAM disk. */
    RAM_DISK(0x200);

    private final int bit;

    VolumeFlag(int bit) {
        this.bit = bit;
    }

    /**
     * The flag's bit in the library's flag word.
     *
     * @return the bit, such as 0x40 for {@link #FIXED}
     */
    public int bit() {
        return bit;
    }

    /**
     * The flags of a flag word of the library.
     *
     * @param word the word of {@link AppUtilsMSVM#nativeGetVolumeFlags}
     * @return a new set of the flags whose bits are set
     */
    public static EnumSet<VolumeFlag> of(int word) {
        return Bits.toSet(VolumeFlag.class, word, VolumeFlag::bit);
    }
}
