package COM.vardlow.trovask;

import java.io.IOException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Locale;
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
 * App shown = Programs.open(Paths.get("C:\\Data\\report.txt"));          // as Desktop.open
 * App printed = Programs.open(Paths.get("C:\\Data\\report.txt"), "print");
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
     * Opens a document with its own program, as {@link java.awt.Desktop#open} does: the
     * program of {@link #forDocument(Path)}, started through a {@link Launcher} with the
     * command of the document type's "open" verb when the registry gives one for that
     * program, else with the document as its one argument.
     *
     * @param document the document
     * @return the started program
     * @throws NullPointerException with the message "document" for a null document
     * @throws java.nio.file.NoSuchFileException when the document does not exist
     * @throws TrovaskException with {@link ResultCodes#ERR_NO_APPLICATION} when no program
     *         handles it, or as {@link Launcher#start()}
     */
    public static App open(Path document) throws IOException {
        return start(Objects.requireNonNull(document, "document"), null);
    }

    /**
     * Runs a verb of a document's type on the document, such as "print" or "edit": the
     * command of that verb of the registry, for the type's program (that of
     * {@link #forDocument(Path)}), started through a {@link Launcher}.
     *
     * @param document the document
     * @param verb the verb's name, in any case
     * @return the started program
     * @throws NullPointerException with the message "document" or "verb" for a null argument
     * @throws java.nio.file.NoSuchFileException when the document does not exist
     * @throws TrovaskException with {@link ResultCodes#ERR_NO_APPLICATION} when no program
     *         handles the document, {@link ResultCodes#ERR_NO_ASSOCIATION} when its type has
     *         no such verb for that program, or as {@link Launcher#start()}
     */
    public static App open(Path document, String verb) throws IOException {
        Objects.requireNonNull(document, "document");
        return start(document, Objects.requireNonNull(verb, "verb"));
    }

    private static App start(Path document, String verb) throws IOException {
        String path = WinPaths.of(document);
        String operation = verb == null ? "opening" : "running the verb \"" + verb + "\"";
        Optional<String> program = forDocument(path);
        if (!program.isPresent())
            throw Failures.failure(ResultCodes.ERR_NO_APPLICATION, operation, "document", path);
        String name = document.getFileName() == null ? "" : document.getFileName().toString();
        int dot = name.lastIndexOf('.');
        String extension = dot < 0 ? "" : name.substring(dot).toLowerCase(Locale.ROOT);
        String wanted = verb == null ? "open" : verb.toLowerCase(Locale.ROOT);
        Launcher launcher = new Launcher(program.get()).documents(path);
        for (Verb v : verbs(program.get()))
            if (v.extension().toLowerCase(Locale.ROOT).equals(extension)
                && v.verb().toLowerCase(Locale.ROOT).equals(wanted))
                return launcher.verb(v).start();
        if (verb != null)
            throw Failures.failure(ResultCodes.ERR_NO_ASSOCIATION, operation, "document", path, "program",
                                   program.get());
        return launcher.start();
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
