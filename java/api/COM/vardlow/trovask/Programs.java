package COM.vardlow.trovask;

import java.io.IOException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Objects;
import java.util.Optional;

/**
 * The programs of file types: the one that opens a type or a document, and
 * the verbs through which the shell runs a program.
 *
 * <pre>{@code
 * Optional<String> editor = Programs.forExtension(".ini");
 * Optional<String> viewer = Programs.forDocument(Paths.get("C:\\Data\\report.txt"));
 * List<Verb> verbs = Programs.verbs(Paths.get(editor.get()));
 * Optional<App> shown = Programs.open(Paths.get("C:\\Data\\report.txt"));   // as Desktop.open
 * Optional<App> printed = Programs.open("C:\\Data\\report.txt", "print");
 * }</pre>
 */
public final class Programs {
    private Programs() {}

    private static final String FOR = "looking up the program", VERBS = "the verbs";

    /**
     * The program that opens files of a type. The system is asked about an empty file of
     * that type made (and deleted again) in the VM's temporary directory
     * ({@code java.io.tmpdir}); failing that, the type's open command in the registry names it.
     *
     * @param extension the extension, with or without its dot: ".ini" or "ini"
     * @return the program's full path; empty when the type has no program, or the program
     *         named does not exist
     * @throws NullPointerException with the message "extension" for a null extension
     * @throws TrovaskException with {@link ResultCodes#ERR_TEMP_FILE} when no file can be made in
     *         the temporary directory, or {@link ResultCodes#ERR_BAD_ARGUMENT} naming
     *         "extension" (or "java.io.tmpdir") when the layer or the library refuses it: empty
     *         or a dot alone, longer than 511 characters with its dot, holding {@code \\},
     *         {@code /}, {@code :} or a wildcard ({@code * ? < > "}), which would make the file
     *         elsewhere, or a character the
     *         library cannot take
     */
    public static Optional<String> forExtension(String extension) throws TrovaskException {
        Objects.requireNonNull(extension, "extension");
        Failures.nonEmpty(FOR, "extension", extension);
        String dotted = extension.startsWith(".") ? extension : "." + extension;
        if (dotted.length() == 1)
            throw Failures.refused(FOR, "extension", extension, "is a dot alone, which names no type");
        Failures.whole(FOR, "extension", dotted);
        for (char c : dotted.toCharArray())
            if ("\\/:*?<>\"".indexOf(c) >= 0)
                throw Failures.refused(FOR, "extension", extension, "holds '" + c + "', which no extension holds");
        String temp = Failures.whole(FOR, "java.io.tmpdir", WinPaths.temporaryDirectory());
        int[] count = new int[1];
        String[] apps = new String[1];
        int code = AppUtilsMSVM.nativeFindAppsByExtension(dotted, temp, 1, 0, count, apps);
        if (code == ResultCodes.ERR_NO_APPLICATION || code == ResultCodes.ERR_NO_ASSOCIATION
            || code == ResultCodes.ERR_ASSOCIATED_APP_MISSING)
            return Optional.empty();
        Failures.check(code, FOR, "extension", dotted, "java.io.tmpdir", temp);
        return Optional.of(apps[0]);
    }

    /**
     * The program that the system runs to open an existing document.
     *
     * @param document the document
     * @return the program's full path; empty when no program handles it, or the program
     *         named does not exist
     * @throws NullPointerException with the message "document" for a null document
     * @throws java.nio.file.NoSuchFileException when the document does not exist
     * @throws TrovaskException when the library refuses the path ({@code argument()} is
     *         "document": empty, longer than 511 characters, or a character the library cannot
     *         take),
     *         or the system's look-up cannot take it (an existing document whose path is longer
     *         than 259 characters)
     */
    public static Optional<String> forDocument(Path document) throws IOException {
        return forDocument(WinPaths.of(Objects.requireNonNull(document, "document")));
    }

    /**
     * The program that opens a document, as {@link #forDocument(Path)}.
     *
     * @param document the document, as a Win32 path
     * @return the program's full path, or empty
     * @throws NullPointerException with the message "document" for a null document
     * @throws java.nio.file.NoSuchFileException when the document does not exist
     * @throws TrovaskException as {@link #forDocument(Path)}
     */
    public static Optional<String> forDocument(String document) throws IOException {
        Objects.requireNonNull(document, "document");
        Failures.nonEmpty(FOR, "document", Failures.whole(FOR, "document", document));
        int[] count = new int[1];
        String[] apps = new String[1];
        int code = AppUtilsMSVM.nativeFindAppsByName(document, 1, 0, count, apps);
        if (code == ResultCodes.ERR_NO_APPLICATION) {
            // The system answers the same for a document that does not exist, and for one
            // its ANSI functions cannot take.
            Failures.explainNothing(document, FOR, "document");
            return Optional.empty();
        }
        Failures.check(code, FOR, "document", document);
        return Optional.of(apps[0]);
    }

    /**
     * Opens a document with its own program, as {@link java.awt.Desktop#open} does: the default
     * verb of the document's own file class (usually "open"), run by the shell
     * ({@code ShellExecuteExW}), as a double click in the shell runs it.
     *
     * @param document the document
     * @return the process the system made for it, an {@link App} to wait for, read the exit value
     *         of, end and close; empty when the system made none: the verb handed the document to
     *         a program already running (over DDE, say), or the shell handled it itself
     * @throws NullPointerException with the message "document" for a null document
     * @throws java.nio.file.NoSuchFileException when the document does not exist
     * @throws TrovaskException with {@link ResultCodes#ERR_NO_APPLICATION} when no program opens
     *         it, else as {@link #open(String, String)}
     */
    public static Optional<App> open(Path document) throws IOException {
        return open(WinPaths.of(Objects.requireNonNull(document, "document")));
    }

    /**
     * Opens a document with its own program, as {@link #open(Path)}.
     *
     * @param document the document, as a Win32 path
     * @return the process the system made, or empty when it made none
     * @throws NullPointerException with the message "document" for a null document
     * @throws java.nio.file.NoSuchFileException when the document does not exist
     * @throws TrovaskException as {@link #open(Path)}
     */
    public static Optional<App> open(String document) throws IOException {
        return run(Objects.requireNonNull(document, "document"), null);
    }

    /**
     * Runs a verb of the document's own file class on it through the shell, such as "print",
     * "edit", or "runas" (run elevated, after the system's prompt where there is one), as
     * {@link #open(Path)} runs the default verb. The verb is looked up where the shell looks it
     * up: under the class the document's extension names (and the shell's own verbs).
     *
     * <pre>{@code
     * Optional<App> setup = Programs.open(Paths.get("C:\\Downloads\\setup.exe"), "runas");
     * if (setup.isPresent())
     *     try (App app = setup.get()) {
     *         System.out.println("exit value " + app.waitFor());
     *     }
     * }</pre>
     *
     * <p>The program gets no console or standard handle of the VM: a console program gets a
     * console of its own (as the shell gives it), any other none.
     *
     * @param document the document
     * @param verb the verb's name, in any case
     * @return the process the system made, or empty when it made none (see {@link #open(Path)})
     * @throws NullPointerException with the message "document" or "verb" for a null argument
     * @throws java.nio.file.NoSuchFileException when the document does not exist
     * @throws TrovaskException as {@link #open(String, String)}
     */
    public static Optional<App> open(Path document, String verb) throws IOException {
        Objects.requireNonNull(document, "document");
        return open(WinPaths.of(document), verb);
    }

    /**
     * Runs a verb of the document's own file class on it, as {@link #open(Path, String)}.
     *
     * @param document the document, as a Win32 path
     * @param verb the verb's name, in any case
     * @return the process the system made, or empty when it made none
     * @throws NullPointerException with the message "document" or "verb" for a null argument
     * @throws java.nio.file.NoSuchFileException when the document does not exist
     * @throws TrovaskException with {@link ResultCodes#ERR_NO_ASSOCIATION} when no program runs
     *         that verb for the document, {@link ResultCodes#ERR_CANCELLED} when the user declined
     *         (the elevation prompt of "runas"), {@link ResultCodes#ERR_ASSOCIATED_APP_MISSING}
     *         when the verb's program does not exist, {@link ResultCodes#ERR_BAD_ARGUMENT} naming
     *         "document" or "verb" for one that is empty or longer than 511 characters, or
     *         {@link ResultCodes#ERR_OPERATION_FAILED} when the shell fails otherwise
     */
    public static Optional<App> open(String document, String verb) throws IOException {
        Objects.requireNonNull(document, "document");
        return run(document, Objects.requireNonNull(verb, "verb"));
    }

    private static Optional<App> run(String document, String verb) throws IOException {
        String operation = verb == null ? "opening" : "running the verb \"" + verb + "\"";
        if (document.isEmpty()) throw Failures.refused(operation, "document", document, "is empty");
        if (verb != null && verb.isEmpty()) throw Failures.refused(operation, "verb", verb, "is empty");
        Failures.whole(operation, "document", document);
        if (verb != null) Failures.whole(operation, "verb", verb);
        int[] record = new int[5], opened = new int[1];
        int code = LayerNatives.nativeOpenDocument(document, verb == null ? "" : verb, record, opened);
        if (code == ResultCodes.ERR_FILE_ATTRIBUTES) throw Failures.noSuchFile(document, operation);
        // Without a verb named, no program for the default verb is no program for the document.
        if (verb == null && code == ResultCodes.ERR_NO_ASSOCIATION) code = ResultCodes.ERR_NO_APPLICATION;
        if (verb == null)
            Failures.check(code, operation, "document", document);
        else
            Failures.check(code, operation, "document", document, "verb", verb);
        return opened[0] == 1 ? Optional.of(new App(document, record)) : Optional.empty();
    }

    /**
     * Every verb of every registered file type whose command runs the program, in registry
     * order, whole: the library reports at most as many as it is given room for, so the
     * layer asks again with more room until the list is shorter than the room. The whole
     * of {@code HKEY_CLASSES_ROOT} is read on every call.
     *
     * @param program the program file
     * @return an unmodifiable list, empty when no type runs the program
     * @throws NullPointerException with the message "program" for a null program
     * @throws java.nio.file.NoSuchFileException when the program does not exist
     * @throws TrovaskException when the library refuses the path ({@code argument()} is
     *         "program": empty, longer than 511 characters, or a character the library cannot
     *         take),
     *         or the registry cannot be read
     */
    public static List<Verb> verbs(Path program) throws IOException {
        return verbs(WinPaths.of(Objects.requireNonNull(program, "program")));
    }

    /**
     * The verbs that run a program, as {@link #verbs(Path)}.
     *
     * @param program the program file, as a Win32 path
     * @return an unmodifiable list
     * @throws NullPointerException with the message "program" for a null program
     * @throws java.nio.file.NoSuchFileException when the program does not exist
     * @throws TrovaskException as {@link #verbs(Path)}
     */
    public static List<Verb> verbs(String program) throws IOException {
        Objects.requireNonNull(program, "program");
        Failures.nonEmpty(VERBS, "program", Failures.whole(VERBS, "program", program));
        int[] count = new int[1];
        for (int room = 64;; room *= 4) {
            String[] found = new String[4 * room];
            int code = AppUtilsMSVM.nativeFindVerbs(program, "", room, count, found);
            // No short path, or a component not found while the long one is rebuilt: the
            // program may not exist.
            if (code == ResultCodes.ERR_SHORT_PATH || code == ResultCodes.ERR_NO_MATCH)
                Failures.explainNothing(program, VERBS, "program");
            Failures.check(code, VERBS, "program", program);
            if (count[0] == room) continue;
            List<Verb> verbs = new ArrayList<>(count[0]);
            for (int i = 0; i < count[0]; ++i)
                verbs.add(new Verb(found[4 * i], found[4 * i + 1], found[4 * i + 2], found[4 * i + 3]));
            return Collections.unmodifiableList(verbs);
        }
    }
}
