package COM.vardlow.trovask;

import java.nio.file.FileSystemException;
import java.util.Optional;

/**
 * The checked exception of the typed layer: a native of {@link AppUtilsMSVM}
 * returned a failure code, or the layer refused an argument before it
 * reached a native. A {@link FileSystemException}, as the JDK's file
 * exceptions are: {@link #getFile()} names the path (or other text) the
 * failure concerns. It carries the code, its name and its description from
 * {@link ResultCodes}, and the argument refused where the layer refused one.
 * Where the description names a Win32 call, the message names the one the
 * library made (its {@code W} form, where the description names the
 * {@code A} one).
 *
 * <pre>{@code
 * try (DirectorySearch search = DirectorySearch.matching("C:\\Windows\\*")) {
 *     for (DirectoryEntry entry : search) System.out.println(entry.name());
 * } catch (TrovaskException e) {
 *     System.err.println(e.codeName() + " for " + e.getFile() + ": " + e.getMessage());
 * }
 * }</pre>
 *
 * <p>A path that does not exist is no {@code TrovaskException} but the JDK's
 * {@link java.nio.file.NoSuchFileException}, for every type of the layer that
 * takes an existing path.
 */
public final class TrovaskException extends FileSystemException {
    private static final long serialVersionUID = 2L;

    /** The result code. */
    private final int code;
    /** The parameter refused, or null. */
    private final String argument;

    /**
     * @param file the path or text concerned, or null
     * @param message a sentence naming the operation and its arguments
     */
    TrovaskException(String file, String message, int code, String argument) {
        super(file, null, message + ": " + ResultCodes.describeAsMade(code));
        this.code = code;
        this.argument = argument;
    }

    /**
     * The whole sentence: the operation, its arguments and what the code means. Unlike
     * {@link FileSystemException#getMessage()} it does not put the file in front, since the
     * sentence names it already.
     *
     * @return the message
     */
    @Override
    public String getMessage() {
        return getReason();
    }

    /**
     * The result code, one of the constants of {@link ResultCodes}.
     *
     * @return the code the native returned, or {@link ResultCodes#ERR_BAD_ARGUMENT} for an
     *         argument the layer refused itself
     */
    public int code() {
        return code;
    }

    /**
     * The library's name of the code, such as {@code "errNoMatch"}.
     *
     * @return the name, or the code in hexadecimal when it is no result code
     */
    public String codeName() {
        return ResultCodes.name(code);
    }

    /**
     * What the code means, in a few words.
     *
     * @return the meaning, or "not a result code"
     */
    public String description() {
        String meaning = ResultCodes.meaning(code);
        return meaning != null ? meaning : "not a result code";
    }

    /**
     * The parameter whose value was refused, such as {@code "path"} or
     * {@code "documents[1]"}.
     *
     * @return the parameter's name; present for every {@link ResultCodes#ERR_BAD_ARGUMENT},
     *         empty when the failure is not an argument's
     */
    public Optional<String> argument() {
        return Optional.ofNullable(argument);
    }
}
