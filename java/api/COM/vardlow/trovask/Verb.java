package COM.vardlow.trovask;

import java.util.Objects;

/**
 * A shell verb that runs a program: for a file type, the command the shell
 * runs to open, print or edit it. An immutable value.
 *
 * <pre>{@code
 * for (Verb v : Programs.verbs(Paths.get("C:\\Windows\\notepad.exe")))
 *     System.out.println(v.extension() + " " + v.verb() + ": " + v.command());
 * }</pre>
 */
public final class Verb {
    private final String extension, fileClass, verb, command;

    Verb(String extension, String fileClass, String verb, String command) {
        this.extension = extension;
        this.fileClass = fileClass;
        this.verb = verb;
        this.command = command;
    }

    /**
     * The extension whose file class has the verb.
     *
     * @return such as ".txt"
     */
    public String extension() {
        return extension;
    }

    /**
     * The file class of the extension.
     *
     * @return such as "txtfile"
     */
    public String fileClass() {
        return fileClass;
    }

    /**
     * The verb's name.
     *
     * @return such as "open" or "print"
     */
    public String verb() {
        return verb;
    }

    /**
     * The command, a template for {@link Launcher#verb(Verb)}.
     *
     * @return such as {@code "C:\Windows\notepad.exe" /p "%1"}
     */
    public String command() {
        return command;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof Verb)) return false;
        Verb v = (Verb) other;
        return extension.equals(v.extension) && fileClass.equals(v.fileClass) && verb.equals(v.verb)
            && command.equals(v.command);
    }

    @Override
    public int hashCode() {
        return Objects.hash(extension, fileClass, verb, command);
    }

    @Override
    public String toString() {
        return extension + " " + fileClass + " " + verb + ": " + command;
    }
}
