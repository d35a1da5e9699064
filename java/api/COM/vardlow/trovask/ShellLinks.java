package COM.vardlow.trovask;

import java.io.IOException;
import java.nio.file.Path;
import java.util.Objects;
import java.util.Optional;

/**
 * Shell links: small files through which the shell refers to another file,
 * directory or volume.
 *
 * <pre>{@code
 * ShellLinks.create(Paths.get("C:\\Data\\report.txt"), Paths.get("C:\\Users\\ann\\Desktop\\report.lnk"));
 * String target = ShellLinks.resolve(Paths.get("C:\\Users\\ann\\Desktop\\report.lnk")).orElse("(no path)");
 * }</pre>
 *
 * <p>This is the short form: a target and a link, the target resolved by the
 * shell and given in short (8.3) form. A link in full (arguments, working
 * directory, icon, show command, hotkey, the target exactly): {@link ShellLink}.
 *
 * <p>Each call enters a single-threaded COM apartment on the calling thread
 * and leaves it again, so any thread that is in no apartment or in a
 * single-threaded one suits, plain Java threads among them; on a thread of a
 * multithreaded apartment every call fails with
 * {@link ResultCodes#ERR_OPERATION_FAILED}. Resolving may show the shell's
 * own dialog while it searches for a moved target, blocking the thread
 * until the user answers.
 */
public final class ShellLinks {
    private ShellLinks() {}

    /** The shell's links hold a path of MAX_PATH units with its terminator. */
    private static final int PATH_LIMIT = 259;

    /**
     * The target of a link, as the shell resolves it, in short (8.3) form.
     *
     * @param link the link file
     * @return the target's path; empty when the link refers to something without a
     *         file-system path
     * @throws NullPointerException with the message "link" for a null link
     * @throws java.nio.file.NoSuchFileException when the link file does not exist
     * @throws TrovaskException with {@link ResultCodes#ERR_OPERATION_FAILED} when the file is no
     *         link, cannot be resolved, or COM cannot start on this thread;
     *         {@link ResultCodes#ERR_BAD_ARGUMENT} naming "link" when its path is empty or
     *         longer than 259 characters, which a shell link cannot hold
     */
    public static Optional<String> resolve(Path link) throws IOException {
        return resolve(WinPaths.of(Objects.requireNonNull(link, "link")));
    }

    /**
     * The target of a link, as {@link #resolve(Path)}.
     *
     * @param link the link file, as a Win32 path
     * @return the target's path, or empty
     * @throws NullPointerException with the message "link" for a null link
     * @throws java.nio.file.NoSuchFileException when the link file does not exist
     * @throws TrovaskException as {@link #resolve(Path)}
     */
    public static Optional<String> resolve(String link) throws IOException {
        Objects.requireNonNull(link, "link");
        String operation = "resolving the shell link";
        Failures.nonEmpty(operation, "link", Failures.whole(operation, "link", link, PATH_LIMIT));
        String[] target = new String[1];
        int code = AppUtilsMSVM.nativeResolveLinkFile(link, target, 0);
        if (code == ResultCodes.ERR_OPERATION_FAILED && Failures.missing(link))
            throw Failures.noSuchFile(link, operation);
        Failures.check(code, operation, "link", link);
        return target[0].isEmpty() ? Optional.empty() : Optional.of(target[0]);
    }

    /**
     * Writes a link file that refers to a file, a directory or a volume's root. An existing
     * link file is replaced.
     *
     * @param target what the link refers to
     * @param link the link file to write, as a rule ending in ".lnk"
     * @throws NullPointerException with the message "target" or "link" for a null argument
     * @throws TrovaskException with {@link ResultCodes#ERR_OPERATION_FAILED} when the link cannot
     *         be saved (its folder does not exist) or COM cannot start on this thread;
     *         {@link ResultCodes#ERR_BAD_ARGUMENT} naming "target" or "link" when its path is
     *         empty or longer than 259 characters, which a shell link cannot hold
     */
    public static void create(Path target, Path link) throws TrovaskException {
        create(WinPaths.of(Objects.requireNonNull(target, "target")), WinPaths.of(Objects.requireNonNull(link, "link")));
    }

    /**
     * Writes a link file, as {@link #create(Path, Path)}.
     *
     * @param target what the link refers to, as a Win32 path
     * @param link the link file to write, as a Win32 path
     * @throws NullPointerException with the message "target" or "link" for a null argument
     * @throws TrovaskException as {@link #create(Path, Path)}
     */
    public static void create(String target, String link) throws TrovaskException {
        Objects.requireNonNull(target, "target");
        Objects.requireNonNull(link, "link");
        String operation = "creating the shell link";
        Failures.nonEmpty(operation, "target", Failures.whole(operation, "target", target, PATH_LIMIT));
        Failures.nonEmpty(operation, "link", Failures.whole(operation, "link", link, PATH_LIMIT));
        Failures.check(AppUtilsMSVM.nativeCreateFileAlias(target, link, 0), operation, "target", target, "link",
                       link);
    }
}
