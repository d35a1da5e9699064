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

    /** Where a started program's standard output or error goes (nativeStartApp's modes: output | error << 4). */
    static final int REDIRECT_DEFAULT = 0, REDIRECT_WRITE = 1, REDIRECT_APPEND = 2, REDIRECT_TO_OUTPUT = 3;

    /**
     * Starts a program as nativeLaunchApp does (the program, a template whose placeholders take the
     * documents in order), in {@code directory} (null: the VM's current directory), with the
     * environment {@code environment} ("NAME=value" entries; null: the VM's), its standard output and
     * error as {@code modes} says (bits 0-3 the output's, 4-7 the error's: REDIRECT_*; a file of a
     * redirection in {@code output} or {@code error}), and fills the record of five ints.
     *
     * @return 0, errBadArgument (a null program, template or documents, a record shorter than 5, a
     *         string the library refuses, an environment entry with no name or no "=", an unknown
     *         mode, a missing file of a redirection, a working directory that is a file),
     *         errNotExecutable (the program is a directory), errFileAttributes (no such working
     *         directory), errFileOpen (a file of a redirection cannot be opened), or the launch's codes
     */
    static native int nativeStartApp(String program, String commandTemplate, String[] documents, String directory,
                                     String[] environment, String output, String error, int modes, int[] appData);

    /**
     * Runs a verb of the document's own class on it through the shell ({@code ""}: the class's
     * default verb; {@code "runas"}: elevated): {@code opened[0]} 1 with the record of the process
     * the system made (its thread, when found, else 0 and 0), or 0 with the record all zero when
     * it made none (the document went to a program already running).
     *
     * @return 0, errBadArgument, errFileAttributes (no such document), errNoAssociation (no program
     *         for the verb), errAssociatedAppMissing (the verb's program does not exist),
     *         errCancelled (the user declined, as the elevation prompt), errOperationFailed
     */
    static native int nativeOpenDocument(String document, String verb, int[] appData, int[] opened);

    /**
     * Ends a launched program's process: {@code forcibly} 1 ends it at once (exit code 1); 0 asks
     * each of its visible top-level windows to close, as a user would, with {@code asked[0]} how many
     * were asked. A process that has ended is left as it is.
     *
     * @return 0, errBadArgument (the record names no open process, forcibly neither 0 nor 1),
     *         errOperationFailed (the system refuses to end it)
     */
    static native int nativeDestroyApp(int[] appData, int forcibly, int[] asked);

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
}
