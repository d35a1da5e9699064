package COM.vardlow.trovask;

import java.nio.file.NoSuchFileException;

/** Result codes of the natives turned into exceptions, and the layer's own refusals. */
final class Failures {
    private Failures() {}

    /** The most UTF-16 units of a string AppUtilsMSVM's natives take whole; a longer one they would cut. */
    static final int STRING_LIMIT = 511;

    /**
     * The most UTF-16 units of a string the layer's own file-system natives take (the longest
     * path the system's wide functions take, in its \\?\ form); they never cut one.
     */
    static final int SYSTEM_TEXT_LIMIT = 32767;

    /**
     * Throws for every code but {@link ResultCodes#OK}.
     *
     * @param arguments alternate a parameter's name and its value, the first being the file
     *        the failure concerns
     */
    static void check(int code, String operation, String... arguments) throws TrovaskException {
        if (code != ResultCodes.OK) throw failure(code, operation, arguments);
    }

    /**
     * The exception of a failure code. The layer refuses nulls and lengths itself and passes
     * every array and int the natives want, so an errBadArgument of a native is a string it
     * cannot take (under JNI, the layer's only VM, one holding U+0000): with one string that
     * is the one; with several, the first that holds it.
     */
    static TrovaskException failure(int code, String operation, String... arguments) {
        String sentence = sentence(operation, arguments);
        if (code != ResultCodes.ERR_BAD_ARGUMENT || arguments.length < 2)
            return new TrovaskException(arguments.length < 2 ? null : arguments[1], sentence + " failed", code, null);
        int refused = 0;
        for (int i = 0; i + 1 < arguments.length; i += 2)
            if (!carried(arguments[i + 1])) {
                refused = i;
                break;
            }
        return new TrovaskException(arguments[refused + 1], sentence + ": " + arguments[refused] + " refused", code,
                                    arguments[refused]);
    }

    /** Whether the library takes the text as a string: under JNI every text but one holding U+0000. */
    private static boolean carried(String text) {
        return text.indexOf('\0') < 0;
    }

    private static String sentence(String operation, String... arguments) {
        StringBuilder message = new StringBuilder(operation);
        for (int i = 0; i + 1 < arguments.length; i += 2)
            message.append(i == 0 ? " (" : ", ").append(arguments[i]).append(" \"").append(arguments[i + 1]).append('"');
        return arguments.length > 1 ? message.append(')').toString() : message.toString();
    }

    /** A refusal of the layer itself, naming the argument and why. */
    static TrovaskException refused(String operation, String argument, String value, String why) {
        return new TrovaskException(value, operation + ": " + argument + " \"" + value + "\" " + why,
                                    ResultCodes.ERR_BAD_ARGUMENT, argument);
    }

    /**
     * Refuses a string longer than the natives take whole: they would cut it and act on
     * another path or pattern.
     */
    static String whole(String operation, String argument, String value, int limit) throws TrovaskException {
        if (value.length() > limit)
            throw refused(operation, argument, value, "is longer than the " + limit + " characters the library takes");
        return value;
    }

    static String whole(String operation, String argument, String value) throws TrovaskException {
        return whole(operation, argument, value, STRING_LIMIT);
    }

    /**
     * Refuses an empty path, pattern, root, extension, program or document: the system would
     * read it as the current directory, or as a type without a name, and answer for that.
     */
    static String nonEmpty(String operation, String argument, String value) throws TrovaskException {
        if (value.isEmpty()) throw refused(operation, argument, value, "is empty");
        return value;
    }

    /** The JDK's exception for a path that does not exist, naming it. */
    static NoSuchFileException noSuchFile(String path, String operation) {
        return new NoSuchFileException(path, null, operation + ": no such file or directory");
    }

    /**
     * The longest path for which the look-ups of a document's program and of a program's verbs
     * (nativeFindAppsByName over the shell's FindExecutableW, nativeFindVerbs over the
     * program's short name; both stop at MAX_PATH - 1 units) answer for the file itself;
     * beyond it their "nothing found" says nothing about the file. The file-system types do
     * not use it: their natives take any path the system takes.
     */
    static final int ANSI_PATH_LIMIT = 259;

    /**
     * The Win32 attribute word of an existing file or directory, or -1 when the system says
     * nothing has that path. Read from one open of the path (the layer's own native, which
     * takes it whole and reaches names ending in a dot or a space), so it needs no search of
     * the directory above.
     *
     * @throws TrovaskException when the library refuses the path (naming the argument) or
     *         the system cannot tell (no access, no handles left)
     */
    static int attributesOf(String path, String operation, String argument) throws TrovaskException {
        if (path.indexOf('*') >= 0 || path.indexOf('?') >= 0) return -1; // no name holds them
        if (path.length() > SYSTEM_TEXT_LIMIT)
            throw refused(operation, argument, path, "is longer than the " + SYSTEM_TEXT_LIMIT
                                                         + " characters the system takes");
        long[] info = new long[LayerNatives.INFO_LENGTH];
        int code = LayerNatives.nativeReadFileInfo(path, info);
        if (code == ResultCodes.ERR_FILE_OPEN && isMissingError(info[0])) return -1;
        if (code == ResultCodes.ERR_BAD_ARGUMENT) throw refused(operation, argument, path, "holds U+0000");
        if (code == ResultCodes.ERR_FILE_OPEN)
            throw new TrovaskException(path, operation + " (" + argument + " \"" + path + "\"): the system cannot "
                                                 + "tell what the path names (error " + info[0] + ")",
                                       ResultCodes.ERR_FILE_ATTRIBUTES, null);
        check(code, operation, argument, path);
        return (int) info[0];
    }

    /** Win32 errors of a path that names nothing (file, path, invalid name). */
    static boolean isMissingError(long error) {
        return error == 2 || error == 3 || error == 123;
    }

    /**
     * For a native's "nothing found" answer about a path: throws the JDK's
     * NoSuchFileException when the path names nothing, and a refusal naming the argument
     * when it names something but is longer than {@link #ANSI_PATH_LIMIT} (the native's
     * failure is no answer then); returns when the answer stands.
     */
    static void explainNothing(String path, String operation, String argument) throws TrovaskException,
                                                                                      NoSuchFileException {
        if (attributesOf(path, operation, argument) < 0) throw noSuchFile(path, operation);
        if (path.length() > ANSI_PATH_LIMIT)
            throw refused(operation, argument, path,
                          "is longer than the " + ANSI_PATH_LIMIT + " characters the system's functions take here");
    }

    /**
     * Whether the system says a path names nothing; false when it cannot tell (a link's path,
     * which its natives take in no code page, may hold what the search cannot).
     */
    static boolean missing(String path) {
        int[] handle = new int[1];
        int code = LayerNatives.nativeFindFirstWhole(path, handle, new int[1], new String[1]);
        if (code == ResultCodes.OK) AppUtilsMSVM.nativeFindClose(handle[0]);
        return code == ResultCodes.ERR_NO_MATCH;
    }
}
