package COM.vardlow.trovask;

/**
 * The kind of executable a file is, as the system classifies it
 * ({@code GetBinaryTypeA}).
 *
 * <pre>{@code
 * FileInfo info = FileInfo.read(Paths.get("C:\\Windows\\notepad.exe"));
 * boolean windowsProgram = info.executableType().filter(t -> t == ExecutableType.WINDOWS_32).isPresent();
 * }</pre>
 */
public enum ExecutableType {
    /** 0: a 32-bit Windows program, or a kind this list does not name (64-bit programs among them). */
    WINDOWS_32(0),
    /** 1: an MS-DOS program. */
    MS_DOS(1),
    /** 2: a 16-bit Windows program. */
    WINDOWS_16(2),
    /** 3: a PIF file that runs an MS-DOS program. */
    PIF(3),
    /** 4: a POSIX program. */
    POSIX(4),
    /** 5: a 16-bit OS/2 program. */
    OS2_16(5);

    private final int code;

    ExecutableType(int code) {
        this.code = code;
    }

    /**
     * The number {@link AppUtilsMSVM#nativeGetExecutableType} reports for the kind.
     *
     * @return 0 to 5
     */
    public int code() {
        return code;
    }

    /** The kind of a number of the native; one outside the table counts as 0, as the native counts it. */
    static ExecutableType of(int code) {
        for (ExecutableType t : values())
            if (t.code == code) return t;
        return WINDOWS_32;
    }
}
