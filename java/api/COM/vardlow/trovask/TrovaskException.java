package COM.vardlow.trovask;

import java.io.IOException;
import java.util.Optional;

/**
 * The one checked exception of the typed layer: a native of
 * {@link AppUtilsMSVM} returned a failure code, or the layer refused an
 * argument before it reached a native. It carries the code, its name and
 * its description from {@link ResultCodes}, and the argument refused where
 * the layer can tell which one it was.
 *
 * <pre>{@code
 * try (DirectorySearch search = DirectorySearch.open("C:\\Windows\\*")) {
 *     for (DirectoryEntry entry : search) System.out.println(entry.name());
 * } catch (TrovaskException e) {
 *     System.err.println(e.codeName() + " for " + e.argument().orElse("?") + ": " + e.getMessage());
 * }
 * }</pre>
 */
public final class TrovaskException extends IOException {
    private static final long serialVersionUID = 1L;

    /** The result code. */
    private final int code;
    /** The parameter refused, or null. */
    private final String argument;

    TrovaskException(String message, int code, String argument) {
        super(message + ": " + ResultCodes.describe(code));
        this.code = code;
        this.argument = argument;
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
     * @return the parameter's name; empty when the failure is not an argument's, or when
     *         several arguments could have caused it
     */
    public Optional<String> argument() {
        return Optional.ofNullable(argument);
    }
}
