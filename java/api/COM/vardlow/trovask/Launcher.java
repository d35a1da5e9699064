package COM.vardlow.trovask;

import java.io.File;
import java.io.IOException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.Objects;
import java.util.TreeMap;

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
 * {@link java.nio.file.NoSuchFileException}; one that is a directory is
 * refused before anything starts, with {@link ResultCodes#ERR_NOT_EXECUTABLE}.
 *
 * <p>As a {@link ProcessBuilder}, a launcher also sets the program's working
 * {@link #directory(Path) directory}, its {@link #environment() environment},
 * and where its standard output and error go
 * ({@link #redirectOutput(ProcessBuilder.Redirect)},
 * {@link #redirectError(ProcessBuilder.Redirect)},
 * {@link #redirectErrorStream(boolean)}): a file written afresh
 * ({@link ProcessBuilder.Redirect#to(File)}) or appended to
 * ({@link ProcessBuilder.Redirect#appendTo(File)}). Unlike a
 * {@code ProcessBuilder}, the default ({@link ProcessBuilder.Redirect#INHERIT})
 * is no pipe: the program's standard input, output and error are the VM's
 * console, opened afresh, when the VM has one, and none otherwise; never the
 * VM's own standard handles, and the program inherits no other handle of the
 * VM, whatever the VM made inheritable.
 *
 * <pre>{@code
 * Launcher tool = new Launcher("C:\\Tools\\convert.exe").documents("in.txt")
 *         .directory(Paths.get("C:\\Work"))
 *         .redirectOutput(ProcessBuilder.Redirect.appendTo(new File("C:\\Work\\convert.log")))
 *         .redirectErrorStream(true);
 * tool.environment().put("CONVERT_MODE", "fast");
 * try (App app = tool.start()) {
 *     System.out.println("exit value " + app.waitFor());
 * }
 * }</pre>
 */
public final class Launcher {
    private static final String OPERATION = "launching";
    private static final int LIMIT = 511; // characters of a command line, of a template

    private String program;
    private String template;
    private List<String> documents = Collections.emptyList();
    private String directory;
    private Map<String, String> environment;
    private ProcessBuilder.Redirect output = ProcessBuilder.Redirect.INHERIT, error = ProcessBuilder.Redirect.INHERIT;
    private boolean errorToOutput;
    /** The longest environment entry ("NAME=value") the system takes. */
    private static final int ENVIRONMENT_LIMIT = 32767;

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
     * Sets the program's working directory, as {@link ProcessBuilder#directory(File)}.
     *
     * @param directory the directory, or null for the VM's current directory
     * @return this launcher
     */
    public Launcher directory(Path directory) {
        this.directory = directory == null ? null : WinPaths.of(directory);
        return this;
    }

    /**
     * Sets the program's working directory.
     *
     * @param directory the directory, as a Win32 path, or null for the VM's current directory
     * @return this launcher
     */
    public Launcher directory(String directory) {
        this.directory = directory;
        return this;
    }

    /**
     * The program's working directory.
     *
     * @return the directory as set, or null for the VM's current directory
     */
    public String directory() {
        return directory;
    }

    /**
     * The program's environment, as {@link ProcessBuilder#environment()}: on the first call a
     * copy of the VM's ({@link System#getenv()}), which the caller edits; the program gets
     * exactly what the map then holds, as UTF-16 text, whatever the code page. Names compare
     * without regard to case, as Windows' do. As the JDK does, {@code SystemRoot} is added from
     * the VM's environment when the map lacks it, since many programs cannot start without it.
     * While this method was never called, the program gets the VM's environment as it is.
     *
     * <p>Refused when the program starts, naming {@code environment[NAME]}: an empty name, a
     * name holding {@code =} after its first character or U+0000, a value holding U+0000, an
     * entry ({@code NAME=value}) longer than 32,767 characters.
     *
     * @return the map, the same on every call
     */
    public Map<String, String> environment() {
        if (environment == null) {
            environment = new TreeMap<>(String.CASE_INSENSITIVE_ORDER);
            environment.putAll(System.getenv());
        }
        return environment;
    }

    /**
     * Sets where the program's standard output goes, as
     * {@link ProcessBuilder#redirectOutput(ProcessBuilder.Redirect)}: a file written afresh
     * ({@link ProcessBuilder.Redirect#to(File)}, also {@code Redirect.DISCARD}), a file appended
     * to ({@link ProcessBuilder.Redirect#appendTo(File)}), or {@link ProcessBuilder.Redirect#INHERIT},
     * the default: the VM's console, opened afresh, or none.
     *
     * @param destination where it goes
     * @return this launcher
     * @throws NullPointerException with the message "destination" for null
     * @throws IllegalArgumentException for {@link ProcessBuilder.Redirect#PIPE}, which the layer
     *         does not give, or a redirect to read from
     */
    public Launcher redirectOutput(ProcessBuilder.Redirect destination) {
        output = writable(destination, "redirectOutput");
        return this;
    }

    /**
     * Sets where the program's standard error goes, as {@link #redirectOutput}.
     *
     * @param destination where it goes
     * @return this launcher
     * @throws NullPointerException with the message "destination" for null
     * @throws IllegalArgumentException as {@link #redirectOutput}
     */
    public Launcher redirectError(ProcessBuilder.Redirect destination) {
        error = writable(destination, "redirectError");
        return this;
    }

    /**
     * Sends the standard error where the standard output goes, one handle for both, as
     * {@link ProcessBuilder#redirectErrorStream(boolean)}; {@link #redirectError} is then
     * ignored.
     *
     * @param redirect true for one stream
     * @return this launcher
     */
    public Launcher redirectErrorStream(boolean redirect) {
        errorToOutput = redirect;
        return this;
    }

    /**
     * Where the standard output goes.
     *
     * @return the redirect as set, {@link ProcessBuilder.Redirect#INHERIT} by default
     */
    public ProcessBuilder.Redirect redirectOutput() {
        return output;
    }

    /**
     * Where the standard error goes.
     *
     * @return the redirect as set, {@link ProcessBuilder.Redirect#INHERIT} by default
     */
    public ProcessBuilder.Redirect redirectError() {
        return error;
    }

    /**
     * Whether the standard error goes where the output goes.
     *
     * @return as set, false by default
     */
    public boolean redirectErrorStream() {
        return errorToOutput;
    }

    private static ProcessBuilder.Redirect writable(ProcessBuilder.Redirect destination, String method) {
        Objects.requireNonNull(destination, "destination");
        switch (destination.type()) {
        case INHERIT:
        case WRITE:
        case APPEND:
            return destination;
        case PIPE:
            throw new IllegalArgumentException(method + ": the layer gives the program no pipe: " + destination);
        default:
            throw new IllegalArgumentException(method + ": a redirect to read from: " + destination);
        }
    }

    /**
     * Starts the program, shown normally, in the working directory and environment set (by
     * default the VM's), its standard output and error as redirected.
     *
     * @return the started program; as a rule it has no window yet (see {@link App#awaitWindow})
     * @throws java.nio.file.NoSuchFileException when the program, the working directory or the
     *         directory of a redirection's file does not exist
     * @throws TrovaskException with {@link ResultCodes#ERR_BAD_ARGUMENT} naming the argument refused
     *         (a working directory that is a file, an environment entry the system cannot take),
     *         {@link ResultCodes#ERR_NOT_EXECUTABLE} for a program that is a directory (nothing is
     *         started), {@link ResultCodes#ERR_TEMPLATE_NO_EXE} for a template without ".exe",
     *         {@link ResultCodes#ERR_FILE_OPEN} naming "output" or "error" when a redirection's file
     *         cannot be opened, or {@link ResultCodes#ERR_CREATE_PROCESS} when the system cannot
     *         start the program
     */
    public App start() throws IOException {
        if (program.length() > LIMIT) throw refused("program", program, "is longer than " + LIMIT + " characters");
        String line = shapedTemplate();
        if (directory != null) checkDirectory();
        String[] entries = environment == null ? null : environmentEntries();
        String outputFile = fileOf(output, "output"), errorFile = errorToOutput ? null : fileOf(error, "error");
        int modes = mode(output) | (errorToOutput ? LayerNatives.REDIRECT_TO_OUTPUT : mode(error)) << 4;
        String[] args = documents.toArray(new String[0]);
        int[] record = new int[5];
        int code = LayerNatives.nativeStartApp(program, line, args, directory, entries, outputFile, errorFile, modes,
                                               record);
        if (code == ResultCodes.ERR_NOT_EXECUTABLE)
            throw new TrovaskException(program, OPERATION + ": program \"" + program + "\" is not a program", code,
                                       "program");
        if (code == ResultCodes.ERR_FILE_ATTRIBUTES && directory != null)
            throw Failures.noSuchFile(directory, OPERATION);
        if (code == ResultCodes.ERR_FILE_OPEN) throw redirectionFailure(outputFile, errorFile);
        if (code == ResultCodes.ERR_BAD_ARGUMENT) throw explainRefusal(line);
        if (code == ResultCodes.ERR_CREATE_PROCESS && Failures.missing(program))
            throw Failures.noSuchFile(program, OPERATION);
        Failures.check(code, OPERATION, "program", program);
        return new App(program, record);
    }

    private void checkDirectory() throws IOException {
        Failures.whole(OPERATION, "directory", directory);
        if (directory.isEmpty()) throw refused("directory", directory, "is empty");
        int attributes = Failures.attributesOf(directory, OPERATION, "directory");
        if (attributes < 0) throw Failures.noSuchFile(directory, OPERATION);
        if ((attributes & 0x10) == 0) throw refused("directory", directory, "is not a directory");
    }

    /** The environment as the system takes it: "NAME=value", SystemRoot added as the JDK adds it. */
    private String[] environmentEntries() throws TrovaskException {
        Map<String, String> all = new TreeMap<>(String.CASE_INSENSITIVE_ORDER);
        all.putAll(environment);
        String root = System.getenv("SystemRoot");
        if (!all.containsKey("SystemRoot") && root != null) all.put("SystemRoot", root);
        List<String> entries = new ArrayList<>(all.size());
        for (Map.Entry<String, String> e : all.entrySet()) {
            String name = Objects.requireNonNull(e.getKey(), "environment name");
            String value = Objects.requireNonNull(e.getValue(), "environment[" + name + "]");
            String argument = "environment[" + name + "]";
            if (name.isEmpty()) throw refused(argument, value, "has an empty name");
            if (name.indexOf('=', 1) >= 0 || name.indexOf('\0') >= 0)
                throw refused(argument, value, "has a name holding = or U+0000");
            if (value.indexOf('\0') >= 0) throw refused(argument, value, "holds U+0000");
            String entry = name + "=" + value;
            if (entry.length() > ENVIRONMENT_LIMIT)
                throw refused(argument, value, "is longer than the " + ENVIRONMENT_LIMIT + " characters the system takes");
            entries.add(entry);
        }
        return entries.toArray(new String[0]);
    }

    private static int mode(ProcessBuilder.Redirect redirect) {
        switch (redirect.type()) {
        case WRITE: return LayerNatives.REDIRECT_WRITE;
        case APPEND: return LayerNatives.REDIRECT_APPEND;
        default: return LayerNatives.REDIRECT_DEFAULT;
        }
    }

    /** The Win32 path of a redirection's file, or null for none. */
    private static String fileOf(ProcessBuilder.Redirect redirect, String argument) throws TrovaskException {
        File file = redirect.file();
        if (file == null) return null;
        // The null device (Redirect.DISCARD) by its device name, in no directory.
        String path = file.getPath().equalsIgnoreCase("NUL") ? "NUL" : WinPaths.of(file.toPath());
        return Failures.whole(OPERATION, argument, path);
    }

    /** Which redirection's file could not be opened: one whose directory is missing first. */
    private static IOException redirectionFailure(String outputFile, String errorFile) throws TrovaskException {
        for (String file : new String[] {outputFile, errorFile}) {
            if (file == null) continue;
            int cut = file.lastIndexOf('\\');
            if (cut > 0 && Failures.attributesOf(file.substring(0, cut), OPERATION, "directory") < 0)
                return Failures.noSuchFile(file, OPERATION);
        }
        List<String> named = new ArrayList<>();
        if (outputFile != null) named.addAll(Arrays.asList("output", outputFile));
        if (errorFile != null) named.addAll(Arrays.asList("error", errorFile));
        return Failures.failure(ResultCodes.ERR_FILE_OPEN, OPERATION + ": opening the file of a redirection",
                                named.toArray(new String[0]));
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
