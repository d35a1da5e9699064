package COM.vardlow.trovask;

import java.nio.file.Path;
import java.util.Objects;
import java.util.Optional;

/**
 * The version strings of a program or module, read from its version
 * resource once and queried by name.
 *
 * <pre>{@code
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
     * @return its version strings; empty when the file has no version resource or cannot be read
     * @throws TrovaskException when the library refuses the path
     */
    public static Optional<VersionInfo> open(Path path) throws TrovaskException {
        return open(WinPaths.of(path));
    }

    /**
     * Reads a file's version resource.
     *
     * @param path the program or module, as a Win32 path
     * @return its version strings; empty when the file has no version resource or cannot be read
     * @throws TrovaskException when the library refuses the path
     */
    public static Optional<VersionInfo> open(String path) throws TrovaskException {
        Objects.requireNonNull(path, "path");
        int handle = AppUtilsMSVM.nativeVIPGetFileVersionInfoStart(path);
        // The native answers a handle, or 0 for every failure.
        if (handle == 0) return Optional.empty();
        return Optional.of(new VersionInfo(path, handle));
    }

    /**
     * One string value.
     *
     * @param name the value's name, such as {@link #FILE_VERSION}
     * @return the value ("" for an empty one); empty when the resource has no such value
     * @throws TrovaskException when the library refuses the name
     * @throws IllegalStateException when this object is closed
     */
    public Optional<String> get(String name) throws TrovaskException {
        Objects.requireNonNull(name, "name");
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
