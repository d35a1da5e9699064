package COM.vardlow.trovask;

import java.io.UncheckedIOException;
import java.nio.file.Path;
import java.util.Iterator;
import java.util.NoSuchElementException;

/**
 * The entries of a directory, or of a pattern with {@code *} and {@code ?}
 * in its last component, in the file system's order: a stream in the shape
 * of {@link java.nio.file.DirectoryStream}, over one system search.
 *
 * <pre>{@code
 * try (DirectorySearch search = DirectorySearch.open(Paths.get("C:\\Windows"))) {
 *     for (DirectoryEntry entry : search)
 *         if (!entry.isHidden()) System.out.println(entry.name());
 * }
 * }</pre>
 *
 * <p>The entries "." and ".." are left out. The search is ended exactly once:
 * by {@link #close()}, or, for a stream never closed, some time after it
 * became unreachable (a daemon thread ends it then; close streams anyway,
 * since that time is the garbage collector's). One search is used by one
 * thread at a time: {@code close()} from another thread waits for a step of
 * the iteration in progress, and the iteration then ends with an
 * {@link IllegalStateException}, as does every use of a closed stream.
 */
public final class DirectorySearch implements AutoCloseable, Iterable<DirectoryEntry> {
    private static final String OPERATION = "directory search";

    private final String pattern;
    private final NativeHandle handle; // null when nothing matched
    private volatile boolean closed;
    private DirectoryEntry first;
    private boolean iterated;

    private DirectorySearch(String pattern, int handle, DirectoryEntry first) {
        this.pattern = pattern;
        this.handle = handle == 0 ? null : new NativeHandle(this, handle, AppUtilsMSVM::nativeFindClose);
        this.first = first;
    }

    /**
     * Opens a search of a pattern or a path, given to the system as it is:
     * {@code "C:\\Windows\\*.exe"}, or {@code "C:\\Windows"} for the directory's own entry.
     *
     * @param pattern the path or pattern searched
     * @return the open search; empty when nothing matches or the path does not exist (the
     *         system tells the two apart for no one)
     * @throws TrovaskException when the library refuses the pattern ({@code argument()} is
     *         "pattern")
     */
    public static DirectorySearch open(String pattern) throws TrovaskException {
        int[] handle = new int[1], attributes = new int[1];
        String[] name = new String[1];
        int code = AppUtilsMSVM.nativeFindFirstFile(pattern, handle, attributes, name);
        if (code == ResultCodes.ERR_NO_MATCH) return new DirectorySearch(pattern, 0, null);
        Failures.check(code, OPERATION, "pattern", pattern);
        return new DirectorySearch(pattern, handle[0], new DirectoryEntry(name[0], attributes[0]));
    }

    /**
     * Opens a search of every entry of a directory ({@code dir\*}).
     *
     * @param directory the directory
     * @return the open search; empty when the directory does not exist
     * @throws TrovaskException when the library refuses the path
     */
    public static DirectorySearch open(Path directory) throws TrovaskException {
        return open(WinPaths.of(directory) + "\\*");
    }

    /**
     * The entries, once: a second call throws, as {@code DirectoryStream}'s does. A failure
     * of the system's search in the middle surfaces as an {@link UncheckedIOException}
     * around a {@link TrovaskException}.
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

    /** The next entry other than "." and "..", or null at the end. */
    private DirectoryEntry read() {
        if (closed) throw new IllegalStateException(OPERATION + " is closed");
        if (handle == null) return null;
        int[] attributes = new int[1];
        String[] name = new String[1];
        for (;;) {
            DirectoryEntry entry;
            synchronized (handle) {
                int value = handle.value(OPERATION);
                if (first != null) {
                    entry = first;
                    first = null;
                } else {
                    int code = AppUtilsMSVM.nativeFindNextFile(value, attributes, name);
                    if (code == ResultCodes.ERR_NO_MORE_FILES) return null;
                    if (code != ResultCodes.OK)
                        throw new UncheckedIOException(Failures.failure(code, OPERATION, "pattern", pattern));
                    entry = new DirectoryEntry(name[0], attributes[0]);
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
            if (atEnd && closed) throw new IllegalStateException(OPERATION + " is closed");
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
