package COM.vardlow.trovask;

import java.io.IOException;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.attribute.DosFileAttributes;
import java.nio.file.attribute.FileTime;
import java.time.Instant;
import java.util.EnumSet;
import java.util.Locale;
import java.util.Objects;
import java.util.Optional;

/**
 * What the library tells about one file or directory, read at once: a
 * {@link DosFileAttributes}, so code written for the JDK's attributes takes
 * it. An immutable value.
 *
 * <pre>{@code
 * FileInfo info = FileInfo.read(Paths.get("C:\\Windows\\notepad.exe"));
 * System.out.println(info.size() + " bytes, written " + info.lastModifiedTime()
 *                    + ", " + info.executableType().orElse(null));
 * }</pre>
 *
 * <p>Reading opens the file once, for its attributes alone: the attributes,
 * the size and the three times come from that one open, at the system's
 * full precision (100 ns), and the file is left as it was, its last-access
 * time included. The executable type is read from the content only when
 * {@link #executableType()} asks for it, with the last-access time kept
 * then too (put back after the read where the file may be written).
 *
 * <p>As the JDK reads them on Windows: {@link #isRegularFile()} is true for
 * a file that is neither a directory nor a reparse point,
 * {@link #isSymbolicLink()} for a reparse point, {@link #isOther()} never,
 * and {@link #fileKey()} is null. (The natives of {@link AppUtilsMSVM} give
 * the times as MS-DOS times of 2 seconds; this class does not use them.)
 */
public final class FileInfo implements DosFileAttributes {
    private static final String OPERATION = "file information of";
    /** Win32 FILE_ATTRIBUTE_* bits. */
    private static final int READ_ONLY = 0x1, HIDDEN = 0x2, SYSTEM = 0x4, DIRECTORY = 0x10, ARCHIVE = 0x20,
                             REPARSE_POINT = 0x400;
    /** Win32 errors of a path that does not exist. */
    private static final long ERROR_FILE_NOT_FOUND = 2, ERROR_PATH_NOT_FOUND = 3;
    /** FILETIME counts 100 ns from 1601-01-01, 11644473600 s before Java's epoch. */
    private static final long FILETIME_EPOCH_SECONDS = 11_644_473_600L;

    private final String path;
    private final Path file; // as the caller gave it, or null for a path given as text
    private final int attributes;
    private final long size;
    private final long creation, lastAccess, lastWrite; // FILETIME ticks
    private Optional<ExecutableType> executableType; // read when first asked

    private FileInfo(String path, Path file, long[] info) {
        this.path = path;
        this.file = file;
        this.attributes = (int) info[0];
        this.size = info[1];
        this.creation = info[2];
        this.lastAccess = info[3];
        this.lastWrite = info[4];
    }

    /**
     * Reads a file's information.
     *
     * @param path the file or directory
     * @return its information
     * @throws NullPointerException with the message "path" for a null path
     * @throws NoSuchFileException when the path does not exist
     * @throws TrovaskException with {@link ResultCodes#ERR_FILE_ATTRIBUTES} when the file cannot be
     *         read otherwise (no access), or errBadArgument naming {@code path} when the library
     *         refuses it (longer than the system's 32,767 characters, or holding U+0000)
     */
    public static FileInfo read(Path path) throws IOException {
        Objects.requireNonNull(path, "path");
        return read(WinPaths.of(path), path);
    }

    /**
     * Reads a file's information, as {@link #read(Path)}. A name ending in a dot or a space
     * is read as it is written (the system's own normalisation would strip that end).
     *
     * @param path the file or directory, as a Win32 path
     * @return its information
     * @throws NullPointerException with the message "path" for a null path
     * @throws NoSuchFileException when the path does not exist
     * @throws TrovaskException when the file cannot be read otherwise, or the library refuses
     *         the path ({@code argument()} "path": "", longer than 32,767 characters, U+0000)
     */
    public static FileInfo read(String path) throws IOException {
        Objects.requireNonNull(path, "path");
        return read(path, null);
    }

    private static FileInfo read(String path, Path file) throws IOException {
        Failures.nonEmpty(OPERATION, "path", path);
        Failures.whole(OPERATION, "path", path, Failures.SYSTEM_TEXT_LIMIT);
        long[] info = new long[LayerNatives.INFO_LENGTH];
        int code = LayerNatives.nativeReadFileInfo(path, info);
        if (code == ResultCodes.ERR_FILE_OPEN) {
            if (info[0] == ERROR_FILE_NOT_FOUND || info[0] == ERROR_PATH_NOT_FOUND)
                throw Failures.noSuchFile(path, OPERATION);
            code = ResultCodes.ERR_FILE_ATTRIBUTES;
        }
        Failures.check(code, OPERATION, "path", path);
        return new FileInfo(path, file, info);
    }

    /**
     * The path the information was read for, as the library was given it.
     *
     * @return the Win32 path
     */
    public String path() {
        return path;
    }

    /**
     * The path the information was read for, as a {@code Path}: the one given to
     * {@link #read(Path)}, or the absolute Java path of the text given to {@link #read(String)}.
     *
     * @return the path
     */
    public Path toPath() {
        return file != null ? file : WinPaths.toPath(path);
    }

    /**
     * The attributes of {@link Win32Attribute} that the file has.
     *
     * @return a new set
     */
    public EnumSet<Win32Attribute> attributes() {
        return Win32Attribute.of(attributes);
    }

    /**
     * The file's Win32 attributes as the system gives them ({@code FILE_ATTRIBUTE_*}).
     *
     * @return the word of bits
     */
    public int win32Attributes() {
        return attributes;
    }

    @Override
    public boolean isDirectory() {
        return (attributes & DIRECTORY) != 0;
    }

    @Override
    public boolean isRegularFile() {
        return (attributes & (DIRECTORY | REPARSE_POINT)) == 0;
    }

    @Override
    public boolean isSymbolicLink() {
        return (attributes & REPARSE_POINT) != 0;
    }

    /**
     * Never true: every file is a directory, a regular file or a link here.
     *
     * @return false
     */
    @Override
    public boolean isOther() {
        return false;
    }

    /**
     * The size in bytes (0 for a directory).
     *
     * @return the size
     */
    @Override
    public long size() {
        return size;
    }

    /**
     * None: the system's file index is not read.
     *
     * @return null
     */
    @Override
    public Object fileKey() {
        return null;
    }

    @Override
    public boolean isReadOnly() {
        return (attributes & READ_ONLY) != 0;
    }

    @Override
    public boolean isHidden() {
        return (attributes & HIDDEN) != 0;
    }

    @Override
    public boolean isSystem() {
        return (attributes & SYSTEM) != 0;
    }

    @Override
    public boolean isArchive() {
        return (attributes & ARCHIVE) != 0;
    }

    /**
     * Whether the name is a program's: no directory, and a name ending in ".exe" in any
     * case. The content is not read; see {@link #executableType()} for that.
     *
     * @return true for a file named like a program
     */
    public boolean isProgram() {
        return !isDirectory() && path.toLowerCase(Locale.ROOT).endsWith(".exe");
    }

    /**
     * The kind of executable the content is: read from the file on the first call (with its
     * last-access time kept), the same answer afterwards.
     *
     * @return the kind; empty when the file is no executable the system recognises
     * @throws TrovaskException when the library fails otherwise
     */
    public synchronized Optional<ExecutableType> executableType() throws TrovaskException {
        if (executableType == null) {
            int[] value = new int[1];
            int code = LayerNatives.nativeGetExecutableTypeWhole(path, value);
            if (code != ResultCodes.ERR_NOT_EXECUTABLE) Failures.check(code, OPERATION, "path", path);
            executableType = code == ResultCodes.OK ? Optional.of(ExecutableType.of(value[0])) : Optional.empty();
        }
        return executableType;
    }

    /**
     * One of the file's times, to 100 ns.
     *
     * @param kind which time
     * @return the time; empty where the file system keeps none
     */
    public Optional<Instant> time(FileTimeKind kind) {
        Objects.requireNonNull(kind, "kind");
        long ticks = kind == FileTimeKind.CREATION ? creation : kind == FileTimeKind.LAST_ACCESS ? lastAccess
                                                                                                 : lastWrite;
        return ticks == 0 ? Optional.empty() : Optional.of(instant(ticks));
    }

    /**
     * When the file was created, to 100 ns.
     *
     * @return the time (1601-01-01 where the file system keeps none)
     */
    @Override
    public FileTime creationTime() {
        return FileTime.from(instant(creation));
    }

    /**
     * When the file was last written, to 100 ns.
     *
     * @return the time (1601-01-01 where the file system keeps none)
     */
    @Override
    public FileTime lastModifiedTime() {
        return FileTime.from(instant(lastWrite));
    }

    /**
     * When the file was last read or written, to 100 ns, as it was before this read.
     *
     * @return the time (1601-01-01 where the file system keeps none)
     */
    @Override
    public FileTime lastAccessTime() {
        return FileTime.from(instant(lastAccess));
    }

    private static Instant instant(long ticks) {
        long seconds = Math.floorDiv(ticks, 10_000_000L), rest = Math.floorMod(ticks, 10_000_000L);
        return Instant.ofEpochSecond(seconds - FILETIME_EPOCH_SECONDS, rest * 100);
    }

    /** Equal for the same path with the same attributes, size and times. */
    @Override
    public boolean equals(Object other) {
        if (!(other instanceof FileInfo)) return false;
        FileInfo f = (FileInfo) other;
        return path.equals(f.path) && attributes == f.attributes && size == f.size && creation == f.creation
            && lastAccess == f.lastAccess && lastWrite == f.lastWrite;
    }

    @Override
    public int hashCode() {
        return Objects.hash(path, attributes, size, creation, lastAccess, lastWrite);
    }

    @Override
    public String toString() {
        return "FileInfo[" + path + ", " + attributes() + ", " + size + " bytes, created " + creationTime()
            + ", written " + lastModifiedTime() + ", accessed " + lastAccessTime() + "]";
    }
}
