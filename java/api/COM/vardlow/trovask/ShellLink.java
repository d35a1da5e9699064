package COM.vardlow.trovask;

import java.io.IOException;
import java.nio.file.Path;
import java.util.Objects;

/**
 * A shell link ({@code .lnk} file) in full, as a value: its target, arguments,
 * working directory, description, icon, show command and hotkey, each exact in
 * any characters. Read from a link file as it is stored (not resolved: a target
 * that moved or is gone reads as stored, and {@link #targetExists()} says so),
 * and written to one, the link's path first as in
 * {@code Files.createSymbolicLink(link, target)}.
 *
 * <pre>{@code
 * ShellLink.create(Paths.get("C:\\Users\\ann\\Desktop\\viewer.lnk"),
 *                  ShellLink.to("C:\\Tools\\viewer.exe").withArguments("\"a b.txt\"")
 *                           .withWorkingDirectory("C:\\Data").withShowCommand(ShellLink.ShowCommand.MAXIMIZED));
 * ShellLink link = ShellLink.read(Paths.get("C:\\Users\\ann\\Desktop\\viewer.lnk"));
 * }</pre>
 *
 * <p>{@link ShellLinks#create(Path, Path)} and {@link ShellLinks#resolve(Path)} are the
 * short form: a target and nothing else, the target resolved by the shell and given
 * in its short (8.3) form. Each call here enters a single-threaded COM apartment on
 * the calling thread and leaves it again, as those do.
 */
public final class ShellLink {
    /** How the target's window is shown when the link is opened. */
    public enum ShowCommand {
        /** In its normal size and place ({@code SW_SHOWNORMAL}). */
        NORMAL(1),
        /** Minimized, without taking the focus ({@code SW_SHOWMINNOACTIVE}). */
        MINIMIZED(7),
        /** Maximized ({@code SW_SHOWMAXIMIZED}). */
        MAXIMIZED(3);

        final int code;

        ShowCommand(int code) {
            this.code = code;
        }

        static ShowCommand of(int code) {
            if (code == 3) return MAXIMIZED;
            if (code == 2 || code == 6 || code == 7) return MINIMIZED;
            return NORMAL;
        }
    }

    /** Paths in a link hold MAX_PATH units with their terminator. */
    static final int PATH_LIMIT = 259;
    /** Arguments and description: INFOTIPSIZE units with the terminator. */
    static final int TEXT_LIMIT = 1023;

    private final String target, arguments, workingDirectory, description, iconLocation;
    private final int iconIndex, hotkey;
    private final ShowCommand showCommand;
    private final boolean targetExists;

    private ShellLink(String target, String arguments, String workingDirectory, String description,
                      String iconLocation, int iconIndex, ShowCommand showCommand, int hotkey, boolean targetExists) {
        this.target = target;
        this.arguments = arguments;
        this.workingDirectory = workingDirectory;
        this.description = description;
        this.iconLocation = iconLocation;
        this.iconIndex = iconIndex;
        this.showCommand = showCommand;
        this.hotkey = hotkey;
        this.targetExists = targetExists;
    }

    /**
     * A link to the target with nothing else set (no arguments, working directory, description
     * or icon; shown normally; no hotkey).
     *
     * @throws NullPointerException with the message "target" for a null target
      * @param target the target
      * @return a link to the target with nothing else set (no arguments, working directory, description
     */
    public static ShellLink to(Path target) {
        return to(WinPaths.of(Objects.requireNonNull(target, "target")));
    }

    /**
     * A link to the target, a Win32 path, as {@link #to(Path)}.
     *
     * @param target the target
     * @return a link to the target, a Win32 path, as {@link #to(Path)}
     */
    public static ShellLink to(String target) {
        Objects.requireNonNull(target, "target");
        return new ShellLink(target, "", "", "", "", 0, ShowCommand.NORMAL, 0, false);
    }

    /**
     * The target's long path, exactly; "" when the link refers to something with no file-system path.
     *
     * @return the target's long path, exactly; "" when the link refers to something with no file-system path
     */
    public String target() {
        return target;
    }

    /**
     * Whether something had the target's path when the link was read (false for a value not read).
     *
     * @return whether something had the target's path when the link was read (false for a value not read)
     */
    public boolean targetExists() {
        return targetExists;
    }

    /**
     * The command-line arguments, as one string.
     *
     * @return the command-line arguments, as one string
     */
    public String arguments() {
        return arguments;
    }

    /**
     * The working directory, "" for none.
     *
     * @return the working directory, "" for none
     */
    public String workingDirectory() {
        return workingDirectory;
    }

    /**
     * The description (the shell's tooltip), "" for none.
     *
     * @return the description (the shell's tooltip), "" for none
     */
    public String description() {
        return description;
    }

    /**
     * The file holding the link's icon, "" for the target's own.
     *
     * @return the file holding the link's icon, "" for the target's own
     */
    public String iconLocation() {
        return iconLocation;
    }

    /**
     * The icon's index in {@link #iconLocation()}.
     *
     * @return the icon's index in {@link #iconLocation()}
     */
    public int iconIndex() {
        return iconIndex;
    }

    /**
     * How the target's window is shown.
     *
     * @return how the target's window is shown
     */
    public ShowCommand showCommand() {
        return showCommand;
    }

    /**
     * The hotkey as the system's word: the virtual key in the low byte, the modifiers in the
     * high byte (1 Shift, 2 Ctrl, 4 Alt); 0 for none.
      * @return the hotkey as the system's word: the virtual key in the low byte, the modifiers in the
     */
    public int hotkey() {
        return hotkey;
    }

    /**
     * This link with other arguments.
     *
     * @param arguments the arguments
     * @return this link with other arguments
     * @throws NullPointerException with the message "arguments"
     */
    public ShellLink withArguments(String arguments) {
        return new ShellLink(target, Objects.requireNonNull(arguments, "arguments"), workingDirectory, description,
                             iconLocation, iconIndex, showCommand, hotkey, targetExists);
    }

    /**
     * This link with another working directory.
     *
     * @param workingDirectory the working directory
     * @return this link with another working directory
     * @throws NullPointerException with the message "workingDirectory"
     */
    public ShellLink withWorkingDirectory(String workingDirectory) {
        return new ShellLink(target, arguments, Objects.requireNonNull(workingDirectory, "workingDirectory"),
                             description, iconLocation, iconIndex, showCommand, hotkey, targetExists);
    }

    /**
     * This link with another description.
     *
     * @param description the description
     * @return this link with another description
     * @throws NullPointerException with the message "description"
     */
    public ShellLink withDescription(String description) {
        return new ShellLink(target, arguments, workingDirectory, Objects.requireNonNull(description, "description"),
                             iconLocation, iconIndex, showCommand, hotkey, targetExists);
    }

    /**
     * This link with another icon.
     *
     * @param iconIndex the icon index
     * @param iconLocation the icon location
     * @return this link with another icon
     * @throws NullPointerException with the message "iconLocation"
     */
    public ShellLink withIcon(String iconLocation, int iconIndex) {
        return new ShellLink(target, arguments, workingDirectory, description,
                             Objects.requireNonNull(iconLocation, "iconLocation"), iconIndex, showCommand, hotkey,
                             targetExists);
    }

    /**
     * This link with another show command.
     *
     * @param showCommand the show command
     * @return this link with another show command
     * @throws NullPointerException with the message "showCommand"
     */
    public ShellLink withShowCommand(ShowCommand showCommand) {
        return new ShellLink(target, arguments, workingDirectory, description, iconLocation, iconIndex,
                             Objects.requireNonNull(showCommand, "showCommand"), hotkey, targetExists);
    }

    /**
     * This link with another hotkey (see {@link #hotkey()}).
     *
     * @throws IllegalArgumentException naming "hotkey" when it does not fit 16 bits
      * @param hotkey the hotkey
      * @return this link with another hotkey (see {@link #hotkey()})
     */
    public ShellLink withHotkey(int hotkey) {
        if (hotkey < 0 || hotkey > 0xFFFF) throw new IllegalArgumentException("hotkey " + hotkey + " is not 16 bits");
        return new ShellLink(target, arguments, workingDirectory, description, iconLocation, iconIndex, showCommand,
                             hotkey, targetExists);
    }

    /**
     * Reads a link file as it is stored.
     *
     * @throws NullPointerException with the message "link" for a null link
     * @throws java.nio.file.NoSuchFileException when the link file does not exist
     * @throws TrovaskException with {@link ResultCodes#ERR_OPERATION_FAILED} when the file is no link or
     *         COM cannot start on this thread; naming "link" when its path is longer than 259
     *         characters
      * @param link the link
      * @return reads a link file as it is stored
     */
    public static ShellLink read(Path link) throws IOException {
        return read(WinPaths.of(Objects.requireNonNull(link, "link")));
    }

    /**
     * Reads a link file, a Win32 path, as {@link #read(Path)}.
     *
     * @param link the link
     * @return reads a link file, a Win32 path, as {@link #read(Path)}
     * @throws java.io.IOException as the form taking a {@code Path}
     */
    public static ShellLink read(String link) throws IOException {
        Objects.requireNonNull(link, "link");
        String operation = "reading the shell link";
        Failures.whole(operation, "link", link, PATH_LIMIT);
        String[] texts = new String[LayerNatives.LINK_TEXTS];
        int[] values = new int[LayerNatives.LINK_VALUES];
        int code = LayerNatives.nativeReadShellLink(link, texts, values);
        if (code == ResultCodes.ERR_NO_MATCH) throw Failures.noSuchFile(link, operation);
        Failures.check(code, operation, "link", link);
        return new ShellLink(texts[0], texts[1], texts[2], texts[3], texts[4], values[0], ShowCommand.of(values[1]),
                             values[2] & 0xFFFF, values[3] == 1);
    }

    /**
     * Writes a link file holding {@code contents}; an existing file there is replaced.
     *
     * @param link the link file to write, as a rule ending in ".lnk"
     * @param contents what it holds ({@link #targetExists()} is not written)
     * @throws NullPointerException with the message "link" or "contents" for a null argument
     * @throws java.nio.file.NoSuchFileException naming the folder the link would be in when that
     *         does not exist
     * @throws TrovaskException naming the field ("target", "arguments", ...) that is longer than a
     *         link holds (259 characters for paths, 1,023 for arguments and description) or an
     *         empty target; {@link ResultCodes#ERR_OPERATION_FAILED} when the link cannot be saved
     */
    public static void create(Path link, ShellLink contents) throws IOException {
        create(WinPaths.of(Objects.requireNonNull(link, "link")), contents);
    }

    /**
     * Writes a link file, a Win32 path, as {@link #create(Path, ShellLink)}.
     *
     * @param contents the contents
     * @param link the link
     * @throws java.io.IOException as the form taking a {@code Path}
     */
    public static void create(String link, ShellLink contents) throws IOException {
        Objects.requireNonNull(link, "link");
        Objects.requireNonNull(contents, "contents");
        String operation = "writing the shell link";
        Failures.whole(operation, "link", link, PATH_LIMIT);
        if (contents.target.isEmpty()) throw Failures.refused(operation, "target", "", "is empty");
        Failures.whole(operation, "target", contents.target, PATH_LIMIT);
        Failures.whole(operation, "arguments", contents.arguments, TEXT_LIMIT);
        Failures.whole(operation, "workingDirectory", contents.workingDirectory, PATH_LIMIT);
        Failures.whole(operation, "description", contents.description, TEXT_LIMIT);
        Failures.whole(operation, "iconLocation", contents.iconLocation, PATH_LIMIT);
        int[] values = {contents.iconIndex, contents.showCommand.code, contents.hotkey, 0};
        int code = LayerNatives.nativeWriteShellLink(link, contents.target, contents.arguments,
                                                     contents.workingDirectory, contents.description,
                                                     contents.iconLocation, values);
        if (code == ResultCodes.ERR_OPERATION_FAILED) {
            int slash = link.lastIndexOf('\\');
            String folder = slash > 0 ? link.substring(0, slash) : "";
            if (slash > 2 && Failures.missing(folder)) throw Failures.noSuchFile(folder, operation);
        }
        Failures.check(code, operation, "link", link);
    }

    @Override
    public boolean equals(Object o) {
        if (!(o instanceof ShellLink)) return false;
        ShellLink l = (ShellLink) o;
        return target.equals(l.target) && arguments.equals(l.arguments) && workingDirectory.equals(l.workingDirectory)
            && description.equals(l.description) && iconLocation.equals(l.iconLocation) && iconIndex == l.iconIndex
            && showCommand == l.showCommand && hotkey == l.hotkey && targetExists == l.targetExists;
    }

    @Override
    public int hashCode() {
        return Objects.hash(target, arguments, workingDirectory, description, iconLocation, iconIndex, showCommand,
                            hotkey, targetExists);
    }

    @Override
    public String toString() {
        return "ShellLink[" + target + (arguments.isEmpty() ? "" : " " + arguments) + "]";
    }
}
