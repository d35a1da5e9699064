package COM.vardlow.trovask;

/**
 * The shell's two icon sizes.
 *
 * <pre>{@code
 * BufferedImage small = ShellIcons.extension(".txt", IconSize.SMALL); // 16 x 16
 * }</pre>
 */
public enum IconSize {
    /** The small icon, 16 by 16 pixels. */
    SMALL(2, 16),
    /** The large icon, 32 by 32 pixels. */
    LARGE(0, 32);

    private final int code, pixels;

    IconSize(int code, int pixels) {
        this.code = code;
        this.pixels = pixels;
    }

    /**
     * The native's size argument.
     *
     * @return 2 for small, 0 for large
     */
    public int code() {
        return code;
    }

    /**
     * The side of the image.
     *
     * @return 16 or 32
     */
    public int pixels() {
        return pixels;
    }
}
