package COM.vardlow.trovask;

import java.nio.file.Path;
import java.nio.file.Paths;

/** Java paths as the Win32 functions of the library take them. */
final class WinPaths {
    private WinPaths() {}

    /**
     * The absolute Win32 form of a path. On Windows that is the path itself;
     * a VM with a Unix file system can only reach the library under Wine,
     * whose drive Z: is the Unix root.
     */
    static String of(Path path) {
        Path absolute = path.toAbsolutePath();
        if ("\\".equals(absolute.getFileSystem().getSeparator())) return absolute.toString();
        return "Z:" + absolute.toString().replace('/', '\\');
    }

    /** The VM's temporary directory, ending with a separator as the look-ups of programs want it. */
    static String temporaryDirectory() {
        String dir = of(Paths.get(System.getProperty("java.io.tmpdir")));
        return dir.endsWith("\\") ? dir : dir + "\\";
    }
}
