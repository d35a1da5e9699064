package COM.vardlow.trovask;

import java.io.IOException;
import java.nio.file.Path;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.Objects;
import java.util.Optional;

/**
 * The version strings of a program or module, read from its version
 * resource once and queried by name.
 *
 * <pre>{@code
 * // The standard strings in one call, nothing to close:
 * Map<String, String> strings = VersionInfo.read(Paths.get("C:\\Windows\\system32\\kernel32.dll"))
 *                                          .orElse(Collections.emptyMap());
 * System.out.println(strings.get(VersionInfo.FILE_VERSION));
 *
 * // Any value by name, through the block:
 * Optional<VersionInfo> found = VersionInfo.open(Paths.get("C:\\Windows\\system32\\kernel32.dll"));
 * if (found.isPresent())
 *     try (VersionInfo info = found.get()) {
 *         System.out.println(info.get(VersionInfo.FILE_VERSION).orElse("?"));
 *     }
 * }</pre>
 *
 * <p>The values are those of the resource's first language and code page; a
 * value longer than 511 bytes comes back cut to 511. The block is released
 * exactly once: by {@link #close()}, or some time after an unclosed object
 * became unreachable. {@link #get(String)} and {@code close()} may be called
 * from several threads: a query in progress finishes before the block is
 * released, and every query after that throws {@link IllegalStateException}.
 */
public final class VersionInfo implements AutoCloseable {
    /** "CompanyName". */
    public static final String COMPANY_NAME = "CompanyName";
    /** "FileDescription". */
    public static final String FILE_DESCRIPTION = "FileDescription";
    /** "FileVersion". */
    public static final String FILE_VERSION = "FileVersion";
    /** "InternalName". */
    public static final String INTERNAL_NAME = "InternalName";
    /** "LegalCopyright". */
    public static final String LEGAL_COPYRIGHT = "LegalCopyright";
    /** "OriginalFilename". */
    public static final String ORIGINAL_FILENAME = "OriginalFilename";
    /** "ProductName". */
    public static final String PRODUCT_NAME = "ProductName";
    /** "ProductVersion". */
    public static final String PRODUCT_VERSION = "ProductVersion";
    /** "Comments". */
    public static final String COMMENTS = "Comments";

    private static final String OPERATION = "version information";
    /** The names {@link #read(Path)} reads, in its map's order. */
    private static final String[] STANDARD_NAMES = {COMPANY_NAME, FILE_DESCRIPTION, FILE_VERSION, INTERNAL_NAME,
                                                    LEGAL_COPYRIGHT, ORIGINAL_FILENAME, PRODUCT_NAME,
                                                    PRODUCT_VERSION, COMMENTS};
    /** The longest name that fits the library's sub-block path ("\\StringFileInfo\\xxxxxxxx\\" and the name). */
    private static final int NAME_LIMIT = Failures.STRING_LIMIT - 25;

    private final String path;
    private final NativeHandle handle;

    private VersionInfo(String path, int handle) {
        this.path = path;
        this.handle = new NativeHandle(this, handle, AppUtilsMSVM::nativeVIPGetFileVersionInfoEnd);
    }

    /**
     * Reads a file's version resource.
     *
     * @param path the program or module
     * @return its version strings; empty when the file has no version resource (a directory
     *         has none)
     * @throws NullPointerException with the message "path" for a null path
     * @throws java.nio.file.NoSuchFileException when the file does not exist
     * @throws TrovaskException when the library refuses the path ({@code argument()} is
     *         "path": "", longer than the system's 32,767 characters, or holding U+0000), or
     *         the system cannot read the resource it has
     */
    public static Optional<VersionInfo> open(Path path) throws IOException {
        return open(WinPaths.of(Objects.requireNonNull(path, "path")));
    }

    /**
     * Reads a file's version resource, as {@link #open(Path)}.
     *
     * @param path the program or module, as a Win32 path
     * @return its version strings; empty when the file has no version resource
     * @throws NullPointerException with the message "path" for a null path
     * @throws java.nio.file.NoSuchFileException when the file does not exist
     * @throws TrovaskException as {@link #open(Path)}
     */
    public static Optional<VersionInfo> open(String path) throws IOException {
        Objects.requireNonNull(path, "path");
        Failures.nonEmpty(OPERATION, "path", path);
        Failures.whole(OPERATION, "path", path, Failures.SYSTEM_TEXT_LIMIT);
        int[] handle = new int[1];
        int code = LayerNatives.nativeOpenVersionInfoWhole(path, handle);
        if (code == ResultCodes.OK) return Optional.of(new VersionInfo(path, handle[0]));
        if (code == ResultCodes.ERR_BAD_ARGUMENT) throw Failures.refused(OPERATION, "path", path, "holds U+0000");
        // No resource, or no file: the path itself tells which.
        if (Failures.attributesOf(path, OPERATION, "path") < 0) throw Failures.noSuchFile(path, OPERATION);
        if (code == ResultCodes.ERR_NO_VERSION_INFO) return Optional.empty();
        throw Failures.failure(code, OPERATION, "path", path);
    }

    /**
     * The standard strings of a file's version resource, read in one call: nothing to close.
     *
     * @param path the program or module
     * @return an unmodifiable map from each of the standard names ({@link #COMPANY_NAME} to
     *         {@link #COMMENTS}, in that order) the resource holds to its value; empty when
     *         the file has no version resource
     * @throws NullPointerException with the message "path" for a null path
     * @throws java.nio.file.NoSuchFileException when the file does not exist
     * @throws TrovaskException as {@link #open(Path)}
     */
    public static Optional<Map<String, String>> read(Path path) throws IOException {
        return read(WinPaths.of(Objects.requireNonNull(path, "path")));
    }

    /**
     * The standard strings of a file's version resource, as {@link #read(Path)}.
     *
     * @param path the program or module, as a Win32 path
     * @return an unmodifiable map of the standard names the resource holds, or empty
     * @throws NullPointerException with the message "path" for a null path
     * @throws java.nio.file.NoSuchFileException when the file does not exist
     * @throws TrovaskException as {@link #open(Path)}
     */
    public static Optional<Map<String, String>> read(String path) throws IOException {
        Optional<VersionInfo> found = open(path);
        if (!found.isPresent()) return Optional.empty();
        try (VersionInfo info = found.get()) {
            Map<String, String> strings = new LinkedHashMap<>();
            for (String name : STANDARD_NAMES) info.get(name).ifPresent(value -> strings.put(name, value));
            return Optional.of(Collections.unmodifiableMap(strings));
        }
    }

    /**
     * One string value.
     *
     * @param name the value's name, such as {@link #FILE_VERSION}
     * @return the value ("" for an empty one); empty when the resource has no such value
     * @throws NullPointerException with the message "name" for a null name
     * @throws TrovaskException when the library refuses the name ({@code argument()} is
     *         "name": longer than 486 characters, which the library's look-up cannot hold, or a
     *         character the library cannot take)
     * @throws IllegalStateException when this object is closed
     */
    public Optional<String> get(String name) throws TrovaskException {
        Objects.requireNonNull(name, "name");
        Failures.whole(OPERATION, "name", name, NAME_LIMIT);
        String[] value = new String[1];
        int code;
        synchronized (handle) {
            code = AppUtilsMSVM.nativeVIPVerQueryValue(handle.value(OPERATION + " of " + path), name, value);
        }
        if (code == ResultCodes.ERR_VERSION_VALUE) return Optional.empty();
        Failures.check(code, OPERATION, "name", name);
        return Optional.of(value[0]);
    }

    /**
     * The file the resource was read from.
     *
     * @return the Win32 path
     */
    public String path() {
        return path;
    }

    /**
     * The file the resource was read from, as the absolute Java path of {@link #path()}.
     *
     * @return the path
     */
    public Path toPath() {
        return WinPaths.toPath(path);
    }

    /** Releases the block. Closing a closed object does nothing. */
    @Override
    public void close() {
        handle.close();
    }

    @Override
    public String toString() {
        return "VersionInfo[" + path + (handle.isOpen() ? "" : ", closed") + "]";
    }
}
