package COM.vardlow.trovask;

import java.io.IOException;
import java.nio.file.Path;
import java.util.Objects;

/**
 * The name the shell gives a file's type ("Text Document"), exactly as the
 * shell gives it ({@code SHGetFileInfoW} with {@code SHGFI_TYPENAME}), in the
 * user's language: by an existing file's path, or by an extension alone.
 *
 * <pre>{@code
 * String kind = TypeNames.of(Paths.get("C:\\Data\\report.txt"));   // "Text Document"
 * String sameKind = TypeNames.ofExtension(".txt");
 * }</pre>
 *
 * <p>The nearest in the JDK is {@code FileSystemView.getSystemTypeDescription(File)},
 * which answers null for what it cannot tell; here a missing file is a
 * {@link java.nio.file.NoSuchFileException}.
 */
public final class TypeNames {
    private TypeNames() {}

    /** The shell reads 259 characters of a path. */
    private static final int PATH_LIMIT = 258;

    /**
     * The type name of an existing file or directory.
     *
     * @throws NullPointerException with the message "path" for a null path
     * @throws java.nio.file.NoSuchFileException when nothing has that path
     * @throws TrovaskException naming "path" when it is longer than 258 characters, which the
     *         shell would cut; {@link ResultCodes#ERR_OPERATION_FAILED} when the shell gives no name
      * @param path the path
      * @return the type name of an existing file or directory
     */
    public static String of(Path path) throws IOException {
        return of(WinPaths.of(Objects.requireNonNull(path, "path")));
    }

    /**
     * The type name of an existing file or directory, as {@link #of(Path)}.
     *
     * @param path the path
     * @return the type name of an existing file or directory, as {@link #of(Path)}
     * @throws java.io.IOException as the form taking a {@code Path}
     */
    public static String of(String path) throws IOException {
        Objects.requireNonNull(path, "path");
        String operation = "reading the type name";
        if (path.isEmpty()) throw Failures.refused(operation, "path", path, "is empty");
        Failures.whole(operation, "path", path, PATH_LIMIT);
        String[] name = new String[1];
        int code = LayerNatives.nativeGetTypeName(path, 0, name);
        if (code == ResultCodes.ERR_NO_MATCH) throw Failures.noSuchFile(path, operation);
        Failures.check(code, operation, "path", path);
        return name[0];
    }

    /**
     * The type name of any file with this extension, whether or not one exists.
     *
     * @param extension with its dot (".txt"); "" for a name without an extension
     * @throws NullPointerException with the message "extension" for a null extension
     * @throws TrovaskException naming "extension" when it does not start with a dot or holds
     *         a separator or wildcard; {@link ResultCodes#ERR_OPERATION_FAILED} when the shell
     *         gives no name
      * @return the type name of any file with this extension, whether or not one exists
     */
    public static String ofExtension(String extension) throws TrovaskException {
        Objects.requireNonNull(extension, "extension");
        String operation = "reading the type name";
        if (!extension.isEmpty() && extension.charAt(0) != '.')
            throw Failures.refused(operation, "extension", extension, "does not start with a dot");
        for (char c : "\\/:*?\"<>|".toCharArray())
            if (extension.indexOf(c) >= 0)
                throw Failures.refused(operation, "extension", extension, "holds '" + c + "'");
        Failures.whole(operation, "extension", extension, PATH_LIMIT - 1);
        String[] name = new String[1];
        Failures.check(LayerNatives.nativeGetTypeName(extension, 1, name), operation, "extension", extension);
        return name[0];
    }
}
