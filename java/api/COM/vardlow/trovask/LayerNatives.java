package COM.vardlow.trovask;

/**
 * The natives the typed layer has for itself, beside the 34 of
 * {@link AppUtilsMSVM}: only the JNI build exports them (the layer never runs
 * on the Microsoft VM). Each returns a result code of {@link ResultCodes} and
 * writes its outputs into the caller's arrays. The library is the one
 * {@link AppUtilsMSVM} loads, through its loader.
 */
final class LayerNatives {
    private LayerNatives() {}

    static {
        AppUtilsMSVM.loadedLibrary();
    }

    /** info[0..4]: the Win32 attributes, the size in bytes, then the creation, last-access and last-write times. */
    static final int INFO_LENGTH = 5;

    /**
     * A file's or directory's information from one open, without changing it:
     * into {@code info} the Win32 attributes, the size, and the creation,
     * last-access and last-write times as FILETIME counts (100 ns since 1601,
     * UTC). On failure {@code info[0]} holds the system's error.
     *
     * @return 0, errBadArgument (null path, info shorter than 5, a path the library refuses), or
     *         errFileOpen (the file cannot be opened for its attributes)
     */
    static native int nativeReadFileInfo(String path, long[] info);

    /**
     * Waits for a launched program's process to end, at most {@code timeoutMillis} (0: only looks):
     * {@code state[0]} 1 when it ended (and {@code state[1]} its exit code), 0 while it runs.
     *
     * @return 0, errBadArgument (the record names no open process of the library's launch, or a negative
     *         timeout), errOperationFailed (the wait failed)
     */
    static native int nativeWaitForApp(int[] appData, int timeoutMillis, int[] state);

    /**
     * Closes a launched program's process and thread handles, and clears them from the record (the
     * program goes on running).
     *
     * @return 0, errBadArgument (the record names no open process of the library's launch)
     */
    static native int nativeCloseApp(int[] appData);

    /** Kinds of nativeGetIconImage: a volume's root, an existing file or directory, a file type by name. */
    static final int ICON_VOLUME = 0, ICON_FILE = 1, ICON_TYPE = 2;

    /**
     * The shell's icon of the path at {@code side} pixels (16, 32, 48 or 256, one of the system's image
     * lists) into {@code pixels} (side by side, rows top down) as ARGB with its own alpha channel, not
     * premultiplied.
     *
     * @return 0, errBadArgument, errNoDrive (a volume root with no drive), errNoIcon, errGetIcon,
     *         errCreateBitmap (the icon's bits cannot be read)
     */
    static native int nativeGetIconImage(int kind, String path, int side, int[] pixels);

    /**
     * A known folder's path as the shell resolves it now ({@code folder}: a {@link KnownFolder}'s
     * ordinal) into {@code path[0]} ("" when the shell names none), the shell's HRESULT into
     * {@code result[0]}. {@code create} 1 makes a missing folder, 0 does not.
     *
     * @return 0, errBadArgument, errNoMatch (the folder does not exist now, its path in
     *         {@code path[0]}, or the shell defines none here), errOperationFailed
     */
    static native int nativeGetKnownFolder(int folder, int create, String[] path, int[] result);

    /** Why an item stayed out of the bin: {@code outcome[0]} of nativeMoveToRecycleBin. */
    static final int RECYCLE_IN_USE = 1, RECYCLE_NO_BIN = 2, RECYCLE_FAILED = 3;

    /**
     * Moves a file or directory (a fully qualified path) into its volume's Recycle Bin, never
     * deleting it for good; {@code outcome[0]} says why an item stayed (RECYCLE_...), {@code outcome[1]}
     * the system's code.
     *
     * @return 0 (moved), errBadArgument (not a fully qualified path below a root, wildcards, 260 or
     *         more characters), errNoMatch (nothing has that path), errOperationFailed (still there)
     */
    static native int nativeMoveToRecycleBin(String path, int[] outcome);

    /** texts of nativeReadShellLink: target, arguments, working directory, description, icon location. */
    static final int LINK_TEXTS = 5;
    /** values of nativeReadShellLink: icon index, show command, hotkey, target exists (1/0), HRESULT. */
    static final int LINK_VALUES = 5;

    /**
     * A shell link's fields as stored (not resolved) into {@code texts} and {@code values};
     * {@code values[4]} the HRESULT of the step that failed.
     *
     * @return 0, errBadArgument (a link path of 260 or more characters), errNoMatch (no file at
     *         linkPath), errOperationFailed (no link, or COM cannot start on this thread)
     */
    static native int nativeReadShellLink(String linkPath, String[] texts, int[] values);

    /**
     * Writes (replaces) a shell link; {@code values[0..2]} the icon index, show command
     * (SW_SHOWNORMAL, SW_SHOWMINNOACTIVE, SW_SHOWMAXIMIZED) and hotkey, {@code values[3]} receives the
     * HRESULT of the step that failed.
     *
     * @return 0, errBadArgument (a text longer than its field, an empty target, another show
     *         command, a hotkey beyond 16 bits), errOperationFailed (the link cannot be saved)
     */
    static native int nativeWriteShellLink(String linkPath, String target, String arguments,
                                           String workingDirectory, String description, String iconLocation,
                                           int[] values);

    /**
     * The shell's name of a file's type into {@code name[0]}: of the existing file or directory
     * at a path ({@code byExtension} 0), or of any file with an extension such as ".txt"
     * ({@code byExtension} 1).
     *
     * @return 0, errBadArgument (a path of 259 or more characters, an extension not starting with a
     *         dot or holding a separator), errNoMatch (nothing has that path), errOperationFailed
     */
    static native int nativeGetTypeName(String pathOrExtension, int byExtension, String[] name);
}
