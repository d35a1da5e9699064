package COM.vardlow.trovask;

import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.util.EnumSet;
import java.util.Objects;

/**
 * One entry of a {@link DirectorySearch}: its path, its name and its Win32
 * attributes. An immutable value.
 *
 * <pre>{@code
 * for (DirectoryEntry entry : search)
 *     System.out.println(entry.path() + (entry.isDirectory() ? "\\" : ""));
 * }</pre>
 */
public final class DirectoryEntry {
    private final String win32Path;
    private final Path path; // null when the VM's paths cannot hold it
    private final String name;
    private final int attributeWord;

    /** The entry of a path itself (a walk's start), named by its last component. */
    DirectoryEntry(String win32Path, Path path, int attributeWord) {
        this.win32Path = win32Path;
        this.path = path;
        String bare = win32Path.length() > 3 && (win32Path.endsWith("\\") || win32Path.endsWith("/"))
                          ? win32Path.substring(0, win32Path.length() - 1) : win32Path;
        int separator = Math.max(bare.lastIndexOf('\\'), bare.lastIndexOf('/'));
        this.name = separator < 0 || separator == bare.length() - 1 ? bare : bare.substring(separator + 1);
        this.attributeWord = attributeWord;
    }

    /**
     * An entry of a directory searched: its absolute Win32 form, and its Java path (null when
     * the VM's paths cannot hold the directory).
     */
    DirectoryEntry(String win32Directory, Path directory, String name, int attributeWord) {
        this.win32Path = win32Directory.endsWith("\\") || win32Directory.endsWith("/") ? win32Directory + name
                                                                                     : win32Directory + "\\" + name;
        this.path = directory == null ? null : resolved(directory, name);
        this.name = name;
        this.attributeWord = attributeWord;
    }

    DirectoryEntry(Path directory, String name, int attributeWord) {
        this(WinPaths.of(directory), directory.toAbsolutePath(), name, attributeWord);
    }

    private static Path resolved(Path directory, String name) {
        try {
            return directory.resolve(name);
        } catch (InvalidPathException e) {
            return null;
        }
    }

    /**
     * The entry's absolute path: the searched directory resolved with the name, as the paths
     * of {@link java.nio.file.DirectoryStream} are. For a search opened on a {@code Path} the
     * directory is that path made absolute; for a pattern or a directory given as text, the
     * absolute path of that text's directory (on a VM with a Unix file system, a path of
     * Wine's {@code Z:} as the Unix path, one of another drive through the Wine prefix's
     * {@code dosdevices} folder).
     *
     * @return the path
     * @throws InvalidPathException for a name the VM's paths cannot hold (on Windows, one
     *         ending in a space, which the system keeps and the JDK's parser refuses):
     *         {@link #win32Path()} names the entry all the same
     */
    public Path path() {
        if (path == null) throw new InvalidPathException(win32Path, "the VM's paths cannot hold this name");
        return path;
    }

    /** {@link #path()}, or null where it cannot be formed. */
    Path pathOrNull() {
        return path;
    }

    /**
     * The entry's absolute Win32 path, exactly as the system names it: every type of this
     * layer takes it, also where {@link #path()} cannot be formed.
     *
     * @return such as {@code "C:\\Windows\\notepad.exe"}
     */
    public String win32Path() {
        return win32Path;
    }

    /**
     * The entry's long name, without its directory.
     *
     * @return the name, such as {@code "notepad.exe"}
     */
    public String name() {
        return name;
    }

    /**
     * The entry's attributes.
     *
     * @return a new set of the attributes the entry has
     */
    public EnumSet<Win32Attribute> attributes() {
        return Win32Attribute.of(attributeWord);
    }

    /**
     * The Win32 attribute word as the system reported it, bits this layer does not name included.
     *
     * @return the {@code FILE_ATTRIBUTE_...} word
     */
    public int attributeWord() {
        return attributeWord;
    }

    /**
     * Whether the entry is a directory.
     *
     * @return true when {@link Win32Attribute#DIRECTORY} is set
     */
    public boolean isDirectory() {
        return (attributeWord & Win32Attribute.DIRECTORY.bit()) != 0;
    }

    /**
     * Whether the entry is hidden.
     *
     * @return true when {@link Win32Attribute#HIDDEN} is set
     */
    public boolean isHidden() {
        return (attributeWord & Win32Attribute.HIDDEN.bit()) != 0;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof DirectoryEntry)) return false;
        DirectoryEntry e = (DirectoryEntry) other;
        return win32Path.equals(e.win32Path) && Objects.equals(path, e.path) && name.equals(e.name)
            && attributeWord == e.attributeWord;
    }

    @Override
    public int hashCode() {
        return Objects.hash(win32Path, name, attributeWord);
    }

    @Override
    public String toString() {
        return (path != null ? path.toString() : win32Path) + " " + attributes();
    }
}
