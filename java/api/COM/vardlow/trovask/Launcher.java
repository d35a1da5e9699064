package COM.vardlow.trovask;

import java.io.IOException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Objects;

/**
 * Starts a program with documents, in the manner of {@link ProcessBuilder}:
 * a program, optionally a verb's command or a template, and the documents.
 *
 * <pre>{@code
 * App app = new Launcher("C:\\Program Files\\Ed\\ed.exe")
 *               .template("\"C:\\Program Files\\Ed\\ed.exe\" /view %1")
 *               .documents(Arrays.asList("C:\\Data\\my report.txt"))
 *               .start();
 * }</pre>
 *
 * <p>The command line is the program's short (8.3) path, then what the
 * template holds after its program's ".exe", each placeholder ({@code %1},
 * {@code "%2"}, any digits) taking the next document in order. <b>The layer
 * quotes every placeholder that stands outside quotes</b> (one inside a
 * quoted word, {@code "/file=%1"}, the library fills within those quotes),
 * so each document arrives as one argument, spaces and all; documents beyond the template's placeholders are added at
 * the end, each quoted. Without a template the command line is the program
 * and the quoted documents.
 *
 * <p>Refused, with a {@link TrovaskException} of code
 * {@link ResultCodes#ERR_BAD_ARGUMENT} that names the argument: a document
 * holding a double quote (it would end its quoting); a command line longer
 * than 511 characters (it is never cut); a template or program longer than
 * 511 characters; for a batch program ({@code .bat}, {@code .cmd}) or
 * {@code cmd.exe} a document holding {@code %}, {@code !} or a control
 * character, which {@code cmd.exe} would read again; a document that a
 * program reading its command line in the ANSI code page would split
 * otherwise; and a character the library cannot take. Which argument and
 * which rule, the library tells. A program that does not exist is a
 * {@link java.nio.file.NoSuchFileException}.
 */
public final class Launcher {
    private static final String OPERATION = "launching";
    private static final int LIMIT = 511; // characters of a command line, of a template

    private String program;
    private String template;
    private List<String> documents = Collections.emptyList();

    /**
     * A launcher of a program.
     *
     * @param program the program file, as a Win32 path
     */
    public Launcher(String program) {
        program(program);
    }

    /**
     * A launcher of a program.
     *
     * @param program the program file
     */
    public Launcher(Path program) {
        program(WinPaths.of(Objects.requireNonNull(program, "program")));
    }

    /**
     * Sets the program.
     *
     * @param program the program file, as a Win32 path
     * @return this launcher
     */
    public Launcher program(String program) {
        this.program = Objects.requireNonNull(program, "program");
        return this;
    }

    /**
     * The program.
     *
     * @return the program file's Win32 path
     */
    public String program() {
        return program;
    }

    /**
     * Sets the command template, such as a verb's command: {@code "C:\Tools\ed.exe" /p "%1"}.
     * Only the part after its first ".exe" (or ".EXE", when there is no ".exe") is used; a
     * template without either is refused when the program starts, with
     * {@link ResultCodes#ERR_TEMPLATE_NO_EXE}.
     *
     * @param template the template, or null for none
     * @return this launcher
     */
    public Launcher template(String template) {
        this.template = template;
        return this;
    }

    /**
     * Takes a verb's command as the template.
     *
     * @param verb a verb of {@link Programs#verbs(Path)}
     * @return this launcher
     */
    public Launcher verb(Verb verb) {
        return template(Objects.requireNonNull(verb, "verb").command());
    }

    /**
     * The template.
     *
     * @return the template as set, or null for none
     */
    public String template() {
        return template;
    }

    /**
     * Sets the documents.
     *
     * @param documents the documents, each one argument of the program
     * @return this launcher
     */
    public Launcher documents(List<String> documents) {
        Objects.requireNonNull(documents, "documents");
        List<String> copy = new ArrayList<>(documents);
        for (int i = 0; i < copy.size(); ++i) Objects.requireNonNull(copy.get(i), "documents[" + i + "]");
        this.documents = Collections.unmodifiableList(copy);
        return this;
    }

    /**
     * Sets the documents.
     *
     * @param documents the documents, each one argument of the program
     * @return this launcher
     */
    public Launcher documents(String... documents) {
        return documents(Arrays.asList(Objects.requireNonNull(documents, "documents")));
    }

    /**
     * The documents.
     *
     * @return an unmodifiable list
     */
    public List<String> documents() {
        return documents;
    }

    /**
     * Starts the program, shown normally, in the VM's environment and current directory.
     *
     * @return the started program; as a rule it has no window yet (see {@link App#awaitWindow})
     * @throws java.nio.file.NoSuchFileException when the program does not exist
     * @throws TrovaskException with {@link ResultCodes#ERR_BAD_ARGUMENT} naming the argument refused,
     *         {@link ResultCodes#ERR_TEMPLATE_NO_EXE} for a template without ".exe", or
     *         {@link ResultCodes#ERR_CREATE_PROCESS} when the system cannot start the program
     */
    public App start() throws IOException {
        if (program.length() > LIMIT) throw refused("program", program, "is longer than " + LIMIT + " characters");
        String line = shapedTemplate();
        String[] args = documents.toArray(new String[0]);
        int[] record = new int[5];
        int code = AppUtilsMSVM.nativeLaunchApp(program, "", "", line, record, args.length, args);
        if (code == ResultCodes.ERR_BAD_ARGUMENT) throw explainRefusal(line);
        if (code == ResultCodes.ERR_CREATE_PROCESS && Failures.missing(program))
            throw Failures.noSuchFile(program, OPERATION);
        Failures.check(code, OPERATION, "program", program);
        return new App(program, record);
    }

    private static TrovaskException refused(String argument, String value, String why) {
        return Failures.refused(OPERATION, argument, value, why);
    }

    /**
     * The template with every placeholder that stands outside quotes as
     * {@code "%n"}, which the library fills with one quoted argument, and one
     * such placeholder more for each document beyond them. A placeholder
     * inside a quoted word ({@code "/file=%1"}, {@code "%1"}) stays as it is:
     * the library fills it within those quotes, and quotes of its own there
     * would close them. The library reads the template and writes that form
     * ({@link LayerNatives#nativeShapeTemplate}), so the program's end and the
     * placeholders are found as the launch finds them.
     */
    private String shapedTemplate() throws TrovaskException {
        String given = template != null ? template : "\"program.exe\"";
        if (given.indexOf('\0') >= 0)
            throw refused("template", given, reason(LayerNatives.RULE_UNUSABLE_TEXT, false));
        String[] shaped = new String[1];
        int code = given.length() > LIMIT ? ResultCodes.ERR_BAD_ARGUMENT
            : LayerNatives.nativeShapeTemplate(given, documents.size(), shaped);
        if (code == ResultCodes.ERR_BAD_ARGUMENT)
            throw refused("template", given, "is longer than " + LIMIT + " characters");
        Failures.check(code, OPERATION, "template", given);
        return shaped[0];
    }

    /**
     * Which argument the library refused, and why, as the library itself tells
     * ({@link LayerNatives#nativeExplainLaunch}, the same rules that refused the
     * launch): the program, the template or a document.
     */
    private TrovaskException explainRefusal(String line) {
        String[] args = documents.toArray(new String[0]);
        int[] why = new int[LayerNatives.REFUSAL_LENGTH];
        int code = LayerNatives.nativeExplainLaunch(program, line, args.length, args, why);
        if (code == ResultCodes.OK && why[0] != ResultCodes.OK) {
            String reason = reason(why[2], why[1] >= 0);
            if (why[1] == LayerNatives.REFUSED_PROGRAM) return refused("program", program, reason);
            if (why[1] == LayerNatives.REFUSED_TEMPLATE) return refused("template", line, reason);
            if (why[1] < documents.size())
                return refused("documents[" + why[1] + "]", documents.get(why[1]), reason);
        }
        List<String> all = new ArrayList<>(Arrays.asList("program", program));
        if (template != null) all.addAll(Arrays.asList("template", template));
        for (int i = 0; i < documents.size(); ++i) {
            all.add("documents[" + i + "]");
            all.add(documents.get(i));
        }
        return Failures.failure(ResultCodes.ERR_BAD_ARGUMENT, OPERATION, all.toArray(new String[0]));
    }

    /** Why the library refused a launch, by its rule. */
    private static String reason(int rule, boolean document) {
        switch (rule) {
        case LayerNatives.RULE_DOUBLE_QUOTE: return "holds a double quote";
        case LayerNatives.RULE_EMPTY_PROGRAM: return "is empty";
        case LayerNatives.RULE_NO_PROGRAM: return "names no .exe program";
        case LayerNatives.RULE_GLUED_TO_PROGRAM: return "has text glued to the program's name";
        case LayerNatives.RULE_READ_AGAIN_BY_CMD:
            return document ? "holds %, ! or a control character, which cmd.exe would read again"
                            : "holds a character cmd.exe would read again";
        case LayerNatives.RULE_TOO_LONG: return "makes the command line longer than " + LIMIT + " characters";
        case LayerNatives.RULE_NOT_ONE_WORD: return "cannot reach the program as one word of its text";
        case LayerNatives.RULE_TEMPLATE_TOO_LONG: return "is longer than " + LIMIT + " characters";
        case LayerNatives.RULE_UNUSABLE_TEXT: return "holds a character the library cannot take";
        default: return "is refused";
        }
    }

    @Override
    public String toString() {
        return "Launcher[" + program + ", " + template + ", " + documents + "]";
    }
}
