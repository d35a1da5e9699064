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

    /** refusal[0..2] of nativeExplainLaunch: the launch's code, what it refuses, the rule. */
    static final int REFUSAL_LENGTH = 3;
    /** What a launch refuses besides a document (refusal[1]); a document is its index. */
    static final int REFUSED_PROGRAM = -1, REFUSED_TEMPLATE = -2;
    /** The rules of a refused launch (refusal[2]). */
    static final int RULE_NONE = 0, RULE_DOUBLE_QUOTE = 1, RULE_EMPTY_PROGRAM = 2, RULE_NO_PROGRAM = 3,
                     RULE_GLUED_TO_PROGRAM = 4, RULE_READ_AGAIN_BY_CMD = 5, RULE_TOO_LONG = 6,
                     RULE_NOT_ONE_WORD = 7, RULE_TEMPLATE_TOO_LONG = 8, RULE_UNUSABLE_TEXT = 9;

    /**
     * What {@link AppUtilsMSVM#nativeLaunchApp} would make of the program, template and arguments,
     * without starting anything: {@code refusal[0]} the code it would give for the command line (0
     * when it would build it), {@code refusal[1]} what it refuses ({@link #REFUSED_PROGRAM},
     * {@link #REFUSED_TEMPLATE} or a document's index), {@code refusal[2]} the rule.
     *
     * @return 0, errBadArgument (a null string, a negative count, args shorter than it, refusal
     *         shorter than 3)
     */
    static native int nativeExplainLaunch(String appPath, String template, int argCount, String[] args, int[] refusal);

    /**
     * The layer's form of a template for that many documents, into {@code shaped[0]}: each
     * placeholder outside quotes as {@code "%n"}, one inside a quoted word as it is, then
     * {@code "%n"} for each document beyond the placeholders; a template naming no program as it
     * is. Read as the library reads a template: the program's name ends at the first {@code .exe}
     * (else {@code .EXE}) that a quote, a blank or the end follows; a placeholder is {@code %} and
     * digits.
     *
     * @return 0, errBadArgument (a null template, a negative count, an empty {@code shaped}, a
     *         template or a form longer than 511 characters, U+0000 in the template)
     */
    static native int nativeShapeTemplate(String template, int documents, String[] shaped);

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

    // The file system's natives below, as nativeReadFileInfo, take each path whole (up to the
    // system's 32,767 units, where AppUtilsMSVM's cut at 511) and give the system a long path, or
    // one holding a name that ends in a dot or a space, in its \\?\ form.

    /**
     * A search's first entry, as {@link AppUtilsMSVM#nativeFindFirstFile}: its id, for
     * {@link AppUtilsMSVM#nativeFindNextFile} and {@link AppUtilsMSVM#nativeFindClose}, into
     * {@code handle[0]}.
     *
     * @return 0, errBadArgument (null, a short array, a path holding U+0000 or longer than 32,767),
     *         errNoMatch (the system found nothing), errFindFirst, errNoMemory
     */
    static native int nativeFindFirstWhole(String searchPath, int[] handle, int[] attributes, String[] name);

    /**
     * The kind of executable into {@code type[0]}, as {@link AppUtilsMSVM#nativeGetExecutableType},
     * with the last-access time kept.
     *
     * @return 0, errBadArgument, errNotExecutable
     */
    static native int nativeGetExecutableTypeWhole(String path, int[] type);

    /**
     * A volume's total and free bytes into {@code capacity[0..1]}, as
     * {@link AppUtilsMSVM#nativeGetVolumeCapInfo}.
     *
     * @return 0, errBadArgument, errDiskFreeSpace
     */
    static native int nativeGetVolumeCapacityWhole(String rootPath, long[] capacity);

    /**
     * A file's version block, its id into {@code handle[0]} (0 on failure) for
     * {@link AppUtilsMSVM#nativeVIPVerQueryValue} and {@link AppUtilsMSVM#nativeVIPGetFileVersionInfoEnd}.
     *
     * @return 0, errBadArgument, errNoVersionInfo (no resource, or no such file), errVersionInfoRead,
     *         errNoMemory
     */
    static native int nativeOpenVersionInfoWhole(String path, int[] handle);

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
