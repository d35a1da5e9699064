package COM.vardlow.trovask;

import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.nio.file.Paths;

/** Java paths as the Win32 functions of the library take them, and back. */
final class WinPaths {
    private WinPaths() {}

    /**
     * The absolute Win32 form of a path. On Windows that is the path itself;
     * a VM with a Unix file system can only reach the library under Wine,
     * whose drive Z: is the Unix root.
     */
    static String of(Path path) {
        Path absolute = path.toAbsolutePath();
        if (isWindows(absolute)) return absolute.toString();
        return "Z:" + absolute.toString().replace('/', '\\');
    }

    /**
     * The absolute Java path of a Win32 path, the inverse of {@link #of(Path)}. On a Unix file
     * system a path of Wine's Z: becomes the Unix path, one of another drive or a share the
     * path of Wine's devices folder that leads there ({@code $WINEPREFIX/dosdevices/c:/...},
     * {@code .../dosdevices/unc/server/share/...}); a relative path is resolved against the
     * VM's working directory.
     */
    static Path toPath(String win) {
        if (isWindows(Paths.get(""))) return Paths.get(win).toAbsolutePath();
        String unix = win.replace('\\', '/');
        boolean drive = win.length() >= 3 && Character.isLetter(win.charAt(0)) && win.charAt(1) == ':'
            && (win.charAt(2) == '\\' || win.charAt(2) == '/');
        if (drive && Character.toUpperCase(win.charAt(0)) == 'Z') return Paths.get(unix.substring(2));
        if (drive) return devices().resolve(Character.toLowerCase(win.charAt(0)) + ":" + unix.substring(2));
        if (unix.startsWith("//") && !unix.startsWith("//?/") && !unix.startsWith("//./"))
            return devices().resolve("unc" + unix.substring(1));
        return Paths.get(unix).toAbsolutePath();
    }

    /**
     * {@link #toPath(String)}, or null for a path the VM's own paths cannot hold (on Windows, a
     * name ending in a space, which the system keeps and the JDK's path parser refuses).
     */
    static Path toPathOrNull(String win) {
        try {
            return toPath(win);
        } catch (InvalidPathException e) {
            return null;
        }
    }

    /**
     * A Win32 path in absolute form: a drive's or a share's path as it is, any other resolved
     * against the VM's working directory.
     */
    static String absolute(String win) {
        boolean drive = win.length() >= 3 && Character.isLetter(win.charAt(0)) && win.charAt(1) == ':'
            && (win.charAt(2) == '\\' || win.charAt(2) == '/');
        boolean share = win.length() >= 2 && (win.charAt(0) == '\\' || win.charAt(0) == '/')
            && (win.charAt(1) == '\\' || win.charAt(1) == '/');
        return drive || share ? win : of(toPath(win));
    }

    /** Wine's folder of drives and shares, in the prefix the VM runs in. */
    private static Path devices() {
        String prefix = System.getenv("WINEPREFIX");
        if (prefix == null || prefix.isEmpty()) prefix = System.getProperty("user.home") + "/.wine";
        return Paths.get(prefix, "dosdevices");
    }

    private static boolean isWindows(Path path) {
        return "\\".equals(path.getFileSystem().getSeparator());
    }

    /** The VM's temporary directory, ending with a separator as the look-ups of programs want it. */
    static String temporaryDirectory() {
        String dir = of(Paths.get(System.getProperty("java.io.tmpdir")));
        return dir.endsWith("\\") ? dir : dir + "\\";
    }
}
