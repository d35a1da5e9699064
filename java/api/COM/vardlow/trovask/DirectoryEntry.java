package COM.vardlow.trovask;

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
    private final Path path;
    private final String name;
    private final int attributeWord;

    /** The entry of a path itself (a walk's start), named by its last component. */
    DirectoryEntry(Path path, int attributeWord) {
        this.path = path;
        Path last = path.getFileName();
        this.name = last == null ? path.toString() : last.toString();
        this.attributeWord = attributeWord;
    }

    DirectoryEntry(Path directory, String name, int attributeWord) {
        this.path = directory.toAbsolutePath().resolve(name);
        this.name = name;
        this.attributeWord = attributeWord;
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
     */
    public Path path() {
        return path;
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
        return path.equals(e.path) && name.equals(e.name) && attributeWord == e.attributeWord;
    }

    @Override
    public int hashCode() {
        return Objects.hash(path, name, attributeWord);
    }

    @Override
    public String toString() {
        return path + " " + attributes();
    }
}
