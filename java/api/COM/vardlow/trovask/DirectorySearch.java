package COM.vardlow.trovask;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.DirectoryIteratorException;
import java.nio.file.DirectoryStream;
import java.nio.file.FileVisitOption;
import java.nio.file.NotDirectoryException;
import java.nio.file.Path;
import java.util.ArrayDeque;
import java.util.Deque;
import java.util.Iterator;
import java.util.NoSuchElementException;
import java.util.Objects;
import java.util.Spliterator;
import java.util.Spliterators;
import java.util.stream.Stream;
import java.util.stream.StreamSupport;

/**
 * The entries of a directory, or of a pattern with {@code *} and {@code ?}
 * in its last component, in the file system's order: a
 * {@link DirectoryStream} over one system search.
 *
 * <pre>{@code
 * try (DirectoryStream<DirectoryEntry> search = DirectorySearch.open(Paths.get("C:\\Windows"))) {
 *     for (DirectoryEntry entry : search)
 *         if (!entry.isHidden()) System.out.println(entry.path());
 * }
 * }</pre>
 *
 * <p>The entries "." and ".." are left out. As {@code DirectoryStream}
 * requires, {@link #iterator()} gives one iterator; once the search is closed
 * the iterator behaves as if at the end, after at most the one entry it had
 * already read ahead (also when another thread closes the search in the
 * middle of a loop), and a failure of the system's search in the middle of
 * the loop is a {@link DirectoryIteratorException} around the
 * {@link TrovaskException}.
 *
 * <p>The search is ended exactly once: by {@link #close()}, or, for a stream
 * never closed, some time after it became unreachable (a daemon thread ends
 * it then; close streams anyway, since that time is the garbage
 * collector's). Closing from another thread waits for a step of the
 * iteration in progress; no step reaches the system after the close.
 */
public final class DirectorySearch implements DirectoryStream<DirectoryEntry> {
    private static final String OPERATION = "directory search";

    private final String pattern;
    private final String win32Directory; // absolute
    private final Path directory; // null when the VM's paths cannot hold it
    private final NativeHandle handle; // null when nothing matched
    private volatile boolean closed;
    private DirectoryEntry first; // guarded by handle
    private boolean iterated;

    private DirectorySearch(String pattern, String win32Directory, Path directory, int handle, String firstName,
                            int firstAttributes) {
        this.pattern = pattern;
        this.win32Directory = win32Directory;
        this.directory = directory;
        this.handle = handle == 0 ? null : new NativeHandle(this, handle, AppUtilsMSVM::nativeFindClose);
        this.first = handle == 0 ? null : new DirectoryEntry(win32Directory, directory, firstName, firstAttributes);
    }

    /**
     * Opens a search of a pattern, given to the system as it is: {@code "C:\\Windows\\*.exe"},
     * or {@code "C:\\Windows"} for the directory's own entry.
     *
     * @param pattern the path or pattern searched
     * @return the open search
     * @throws IOException as {@link #matching(String)}
     * @deprecated The name says "open" where the search lists what matches a pattern; use
     *             {@link #matching(String)} for a pattern, {@link #openDirectory(String)} or
     *             {@link #open(Path)} for a directory's entries.
     */
    @Deprecated
    public static DirectorySearch open(String pattern) throws IOException {
        return matching(pattern);
    }

    /**
     * Opens a search of a pattern with {@code *} and {@code ?} in its last component, as the
     * system reads it ({@code "C:\\Windows\\*.exe"}), or of a path without them
     * ({@code "C:\\Windows"} gives the directory's own entry). Each entry's
     * {@link DirectoryEntry#path()} is the absolute path of the pattern's directory resolved
     * with the entry's name.
     *
     * @param pattern the path or pattern searched, up to 32,767 characters
     * @return the open search; empty when a pattern with wildcards matches nothing in an
     *         existing directory
     * @throws NullPointerException with the message "pattern" for a null pattern
     * @throws java.nio.file.NoSuchFileException when the directory of the pattern does not
     *         exist, or a path without wildcards names nothing ({@code getFile()} names which)
     * @throws NotDirectoryException when the directory of the pattern is a file
     * @throws TrovaskException when the library refuses the pattern ({@code argument()} is
     *         "pattern": empty, longer than 32,767 characters, or holding U+0000), or the
     *         system's search fails otherwise (also when a search of all the entries of a
     *         directory other than a root finds none: every such directory holds "." and "..",
     *         so the system could not list it)
     */
    public static DirectorySearch matching(String pattern) throws IOException {
        Objects.requireNonNull(pattern, "pattern");
        Failures.nonEmpty(OPERATION, "pattern", pattern);
        int separator = Math.max(pattern.lastIndexOf('\\'), pattern.lastIndexOf('/'));
        String dir = separator < 0 ? null : pattern.substring(0, separator == 2 && pattern.charAt(1) == ':' ? 3 : separator);
        String win32Directory = WinPaths.absolute(dir == null ? "" : dir);
        return open(pattern, "pattern", dir, win32Directory, WinPaths.toPathOrNull(dir == null ? "" : dir));
    }

    /**
     * Opens a search of every entry of a directory ({@code dir\*}); each entry's
     * {@link DirectoryEntry#path()} is {@code directory.toAbsolutePath().resolve(name)}.
     *
     * @param directory the directory, whose absolute Win32 form is up to 32,765 characters
     * @return the open search
     * @throws NullPointerException with the message "directory" for a null directory
     * @throws java.nio.file.NoSuchFileException when the directory does not exist
     * @throws NotDirectoryException when it is a file
     * @throws TrovaskException when the library refuses the path ({@code argument()} is
     *         "directory"), or the system's search fails otherwise (also when it finds no entry
     *         in an existing directory other than a root, which always holds "." and "..")
     */
    public static DirectorySearch open(Path directory) throws IOException {
        Objects.requireNonNull(directory, "directory");
        String dir = WinPaths.of(directory);
        return openDirectory(dir, dir, directory.toAbsolutePath());
    }

    /**
     * Opens a search of every entry of a directory, as {@link #open(Path)}.
     *
     * @param directory the directory as a Win32 path
     * @return the open search
     * @throws NullPointerException with the message "directory" for a null directory
     * @throws IOException as {@link #open(Path)}; a TrovaskException naming "directory" for ""
     */
    public static DirectorySearch openDirectory(String directory) throws IOException {
        Objects.requireNonNull(directory, "directory");
        Failures.nonEmpty(OPERATION, "directory", directory);
        return openDirectory(directory, WinPaths.absolute(directory), WinPaths.toPathOrNull(directory));
    }

    private static DirectorySearch openDirectory(String dir, String win32Directory, Path directory)
        throws IOException {
        return open(dir.endsWith("\\") || dir.endsWith("/") ? dir + "*" : dir + "\\*", "directory", dir,
                    win32Directory, directory);
    }

    /**
     * @param dir the directory as the caller wrote it (null for a pattern without one)
     * @param win32Directory its absolute form, the entries' directory
     * @param directory its Java path, or null when the VM's paths cannot hold it
     */
    private static DirectorySearch open(String pattern, String argument, String dir, String win32Directory,
                                        Path directory) throws IOException {
        String named = argument.equals("pattern") ? pattern : dir;
        if (pattern.length() > Failures.SYSTEM_TEXT_LIMIT)
            throw Failures.refused(OPERATION, argument, named,
                                   "makes a pattern longer than the " + Failures.SYSTEM_TEXT_LIMIT
                                       + " characters the system takes");
        int[] handle = new int[1], attributes = new int[1];
        String[] name = new String[1];
        int code = LayerNatives.nativeFindFirstWhole(pattern, handle, attributes, name);
        if (code == ResultCodes.ERR_NO_MATCH) {
            // The system found nothing: an empty match, or no such directory or file.
            String last = pattern.substring(dir == null ? 0 : dir.length());
            if (last.indexOf('*') < 0 && last.indexOf('?') < 0) throw Failures.noSuchFile(pattern, OPERATION);
            String where = dir == null ? "." : dir;
            int word = Failures.attributesOf(where, OPERATION, argument);
            if (word < 0) throw Failures.noSuchFile(where, OPERATION);
            if ((word & Win32Attribute.DIRECTORY.bit()) == 0) throw new NotDirectoryException(where);
            if (listsEverything(last) && !isRoot(where))
                throw new TrovaskException(named, OPERATION + " (" + argument + " \"" + named + "\") found nothing, "
                                                      + "not even \".\" and \"..\": the system could not list it",
                                           ResultCodes.ERR_FIND_FIRST, null);
            return new DirectorySearch(pattern, win32Directory, directory, 0, null, 0);
        }
        if (code == ResultCodes.ERR_BAD_ARGUMENT)
            throw Failures.refused(OPERATION, argument, named, "holds U+0000, which no path holds");
        if (code != ResultCodes.OK) {
            // The system calls a file searched as a directory an invalid name.
            if (dir != null && isFile(dir)) throw new NotDirectoryException(dir);
            throw Failures.failure(code, OPERATION, argument, named);
        }
        return new DirectorySearch(pattern, win32Directory, directory, handle[0], name[0], attributes[0]);
    }

    /** Whether a pattern's last component ("\\*") matches every name, "." and ".." included. */
    private static boolean listsEverything(String last) {
        String name = last.startsWith("\\") || last.startsWith("/") ? last.substring(1) : last;
        return name.equals("*") || name.equals("*.*");
    }

    /** A drive's or a share's root, the only directories without "." and "..". */
    private static boolean isRoot(String dir) {
        String bare = dir.replace('/', '\\');
        if (bare.length() <= 3 && bare.length() >= 2 && bare.charAt(1) == ':') return true;
        if (!bare.startsWith("\\\\")) return false;
        String[] parts = bare.substring(2).split("\\\\");
        return parts.length <= 2;
    }

    private static boolean isFile(String path) {
        try {
            int word = Failures.attributesOf(path, OPERATION, "pattern");
            return word >= 0 && (word & Win32Attribute.DIRECTORY.bit()) == 0;
        } catch (TrovaskException e) {
            return false; // the search's own failure is the answer
        }
    }

    /**
     * The entries below a directory, depth first, in the shape of
     * {@link java.nio.file.Files#walk(Path, int, FileVisitOption...)}: the start first, then
     * each entry of a directory followed at once by the entries below it (when it is a
     * directory and fewer than {@code maxDepth} levels below the start), each directory's
     * entries in the file system's order. A directory that is a reparse point (a link or
     * junction to another directory) is given as an entry and not entered, unless
     * {@link FileVisitOption#FOLLOW_LINKS} is asked for; a cycle of links is then entered
     * until {@code maxDepth}.
     *
     * <pre>{@code
     * try (Stream<DirectoryEntry> all = DirectorySearch.walk(Paths.get("C:\\Tools"), 3)) {
     *     all.filter(e -> !e.isDirectory()).forEach(e -> System.out.println(e.path()));
     * }
     * }</pre>
     *
     * <p>At most one search per level is open at a time; closing the stream closes every one
     * still open, and so does a failure. A directory that cannot be listed is an
     * {@link UncheckedIOException} from the stream's operation that reached it, around the
     * {@code IOException} its {@link #open(Path)} or its iteration gave.
     *
     * @param start the directory to walk (a file gives a stream of its own entry alone)
     * @param maxDepth the most levels below the start to enter; 0 gives the start alone
     * @param options {@link FileVisitOption#FOLLOW_LINKS} to enter directory links
     * @return the stream, to close
     * @throws NullPointerException with the message "start" or "options"
     * @throws IllegalArgumentException when maxDepth is negative
     * @throws java.nio.file.NoSuchFileException when the start does not exist
     * @throws IOException when the start cannot be read otherwise
     */
    public static Stream<DirectoryEntry> walk(Path start, int maxDepth, FileVisitOption... options)
        throws IOException {
        Objects.requireNonNull(start, "start");
        return walk(FileInfo.read(start), start.toAbsolutePath(), maxDepth, options);
    }

    /**
     * The entries below a directory without a limit of depth, as {@link #walk(Path, int, FileVisitOption...)}.
     *
     * @param start the directory to walk
     * @param options {@link FileVisitOption#FOLLOW_LINKS} to enter directory links
     * @return the stream, to close
     * @throws IOException as {@link #walk(Path, int, FileVisitOption...)}
     */
    public static Stream<DirectoryEntry> walk(Path start, FileVisitOption... options) throws IOException {
        return walk(start, Integer.MAX_VALUE, options);
    }

    /**
     * The entries below a directory given as a Win32 path, as {@link #walk(Path, int, FileVisitOption...)};
     * the entries' paths are below the absolute Java path of {@code start}.
     *
     * @param start the directory to walk, as a Win32 path
     * @param maxDepth the most levels below the start to enter
     * @param options {@link FileVisitOption#FOLLOW_LINKS} to enter directory links
     * @return the stream, to close
     * @throws IOException as {@link #walk(Path, int, FileVisitOption...)}; a TrovaskException
     *         naming "start" for ""
     */
    public static Stream<DirectoryEntry> walk(String start, int maxDepth, FileVisitOption... options)
        throws IOException {
        Objects.requireNonNull(start, "start");
        Failures.nonEmpty(OPERATION, "start", start);
        return walk(FileInfo.read(WinPaths.absolute(start)), WinPaths.toPathOrNull(start), maxDepth, options);
    }

    private static Stream<DirectoryEntry> walk(FileInfo start, Path path, int maxDepth, FileVisitOption... options) {
        if (maxDepth < 0) throw new IllegalArgumentException("'maxDepth' is negative");
        boolean follow = false;
        for (FileVisitOption option : Objects.requireNonNull(options, "options"))
            follow |= Objects.requireNonNull(option, "options") == FileVisitOption.FOLLOW_LINKS;
        Walk walk = new Walk(new DirectoryEntry(start.path(), path, start.win32Attributes()), maxDepth, follow);
        Spliterator<DirectoryEntry> entries = Spliterators.spliteratorUnknownSize(walk, Spliterator.NONNULL);
        return StreamSupport.stream(entries, false).onClose(walk::close);
    }

    /** A depth-first walk: one open search per level entered, the deepest last. */
    private static final class Walk implements Iterator<DirectoryEntry> {
        private final int maxDepth;
        private final boolean follow;
        private final Deque<DirectorySearch> searches = new ArrayDeque<>();
        private final Deque<Iterator<DirectoryEntry>> levels = new ArrayDeque<>();
        private DirectoryEntry next, enter; // next to give; the directory to enter before reading on
        private boolean closed;

        Walk(DirectoryEntry start, int maxDepth, boolean follow) {
            this.maxDepth = maxDepth;
            this.follow = follow;
            this.next = start;
        }

        @Override
        public synchronized boolean hasNext() {
            if (next != null) return true;
            if (closed) return false;
            try {
                if (enter != null) {
                    DirectorySearch search = openDirectory(enter.win32Path(), enter.win32Path(), enter.pathOrNull());
                    enter = null;
                    searches.push(search);
                    levels.push(search.iterator());
                }
                while (!levels.isEmpty()) {
                    if (levels.peek().hasNext()) {
                        next = levels.peek().next();
                        return true;
                    }
                    levels.pop();
                    searches.pop().close();
                }
                return false;
            } catch (IOException e) {
                close();
                throw new UncheckedIOException(e);
            } catch (DirectoryIteratorException e) {
                close();
                throw new UncheckedIOException(e.getCause());
            }
        }

        @Override
        public synchronized DirectoryEntry next() {
            if (!hasNext()) throw new NoSuchElementException();
            DirectoryEntry entry = next;
            next = null;
            boolean link = (entry.attributeWord() & Win32Attribute.REPARSE_POINT.bit()) != 0;
            if (entry.isDirectory() && levels.size() < maxDepth && (follow || !link)) enter = entry;
            return entry;
        }

        synchronized void close() {
            closed = true;
            next = enter = null;
            levels.clear();
            while (!searches.isEmpty()) searches.pop().close();
        }
    }

    /**
     * The entries, once: a second call throws, as {@code DirectoryStream}'s does.
     *
     * @return the iterator over the entries not read yet
     * @throws IllegalStateException when the stream is closed or an iterator was already made
     */
    @Override
    public synchronized Iterator<DirectoryEntry> iterator() {
        if (closed) throw new IllegalStateException(OPERATION + " is closed");
        if (iterated) throw new IllegalStateException("the iterator of a directory search was already made");
        iterated = true;
        return new Entries();
    }

    /**
     * The entries as a sequential stream, over {@link #iterator()} (so once, and not after
     * the search was closed); closing the stream closes the search.
     *
     * @return the stream
     * @throws IllegalStateException as {@link #iterator()}
     */
    public Stream<DirectoryEntry> stream() {
        Spliterator<DirectoryEntry> entries =
            Spliterators.spliteratorUnknownSize(iterator(), Spliterator.DISTINCT | Spliterator.NONNULL);
        return StreamSupport.stream(entries, false).onClose(this::close);
    }

    /**
     * Ends the search. Closing a closed stream does nothing.
     */
    @Override
    public void close() {
        closed = true;
        if (handle != null) handle.close();
    }

    @Override
    public String toString() {
        return "DirectorySearch[" + pattern + (closed ? ", closed" : "") + "]";
    }

    /** The next entry other than "." and "..", or null at the end and once closed. */
    private DirectoryEntry read() {
        if (handle == null) return null;
        int[] attributes = new int[1];
        String[] name = new String[1];
        for (;;) {
            DirectoryEntry entry;
            synchronized (handle) {
                if (closed || !handle.isOpen()) return null;
                if (first != null) {
                    entry = first;
                    first = null;
                } else {
                    int code = AppUtilsMSVM.nativeFindNextFile(handle.value(OPERATION), attributes, name);
                    if (code == ResultCodes.ERR_NO_MORE_FILES) return null;
                    if (code != ResultCodes.OK)
                        throw new DirectoryIteratorException(Failures.failure(code, OPERATION, "pattern", pattern));
                    entry = new DirectoryEntry(win32Directory, directory, name[0], attributes[0]);
                }
            }
            if (!entry.name().equals(".") && !entry.name().equals("..")) return entry;
        }
    }

    private final class Entries implements Iterator<DirectoryEntry> {
        private DirectoryEntry next;
        private boolean atEnd;

        @Override
        public boolean hasNext() {
            if (next == null && !atEnd) {
                next = read();
                atEnd = next == null;
            }
            return next != null;
        }

        @Override
        public DirectoryEntry next() {
            if (!hasNext()) throw new NoSuchElementException();
            DirectoryEntry entry = next;
            next = null;
            return entry;
        }
    }
}
