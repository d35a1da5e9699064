package COM.vardlow.trovask;

/**
 * Which of a file's three times to read: the selector of
 * {@link AppUtilsMSVM#nativeGetFileDate}.
 *
 * <pre>{@code
 * Optional<Instant> written = FileInfo.read(path).time(FileTimeKind.LAST_MODIFIED);
 * }</pre>
 */
public enum FileTimeKind {
    /** Selector 0: when the file was created. */
    CREATION(0),
    /** Selector 1: when the file was last written. */
    LAST_MODIFIED(1),
    /** Selector 2: when the file was last read or written. */
    LAST_ACCESS(2);

    private final int selector;

    FileTimeKind(int selector) {
        this.selector = selector;
    }

    /**
     * The native's selector.
     *
     * @return 0, 1 or 2
     */
    public int selector() {
        return selector;
    }
}
