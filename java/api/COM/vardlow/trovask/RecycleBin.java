package COM.vardlow.trovask;

import java.io.IOException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collection;
import java.util.Collections;
import java.util.List;
import java.util.Objects;
import java.util.Optional;

/**
 * Files and directories into the Recycle Bin, never deleted for good: an item
 * the bin cannot take stays where it is, and the call says so.
 *
 * <pre>{@code
 * RecycleBin.move(Paths.get("C:\\Data\\old report.txt"));
 * for (RecycleBin.Outcome o : RecycleBin.moveAll(Arrays.asList(a, b, c)))
 *     if (!o.moved()) System.out.println(o.path() + " stays: " + o.failure().get().getMessage());
 * }</pre>
 *
 * <p>Each item is moved on its own, after two checks: that no other handle holds
 * it open without delete sharing (the move would fail there), and that its
 * volume has a bin the shell reaches. The shell of some systems deletes an
 * item for good, answering success, when the volume has no bin (on this one:
 * when the desktop's trash folder cannot be had); such an item is left where it
 * is. A directory goes with everything in it. The nearest in the JDK is
 * {@code Desktop.moveToTrash(File)}, which answers only true or false.
 */
public final class RecycleBin {
    private RecycleBin() {}

    /** The shell's operation names an item of at most 259 characters. */
    private static final int PATH_LIMIT = 259;

    /** What became of one item of {@link #moveAll(Collection)}. */
    public static final class Outcome {
        private final Path path;
        private final IOException failure;

        Outcome(Path path, IOException failure) {
            this.path = path;
            this.failure = failure;
        }

        /**
         * The item, as given.
         *
         * @return the item, as given
         */
        public Path path() {
            return path;
        }

        /**
         * Whether it is in the bin now.
         *
         * @return whether it is in the bin now
         */
        public boolean moved() {
            return failure == null;
        }

        /**
         * Why it stayed where it was; empty when it was moved.
         *
         * @return why it stayed where it was; empty when it was moved
         */
        public Optional<IOException> failure() {
            return Optional.ofNullable(failure);
        }

        @Override
        public String toString() {
            return path + (failure == null ? ": moved" : ": stays (" + failure.getMessage() + ")");
        }
    }

    /**
     * Moves a file or directory into its volume's Recycle Bin.
     *
     * @throws NullPointerException with the message "item" for a null item
     * @throws java.nio.file.NoSuchFileException when nothing has that path
     * @throws TrovaskException naming the item when it stays where it was: held open by another
     *         program without delete sharing, on a volume with no bin, or the shell's move
     *         failed ({@link ResultCodes#ERR_OPERATION_FAILED}); naming "item" when its path is
     *         longer than 259 characters or holds a wildcard ({@link ResultCodes#ERR_BAD_ARGUMENT})
      * @param item the item
     */
    public static void move(Path item) throws IOException {
        move(WinPaths.of(Objects.requireNonNull(item, "item")));
    }

    /**
     * Moves a file or directory into the bin, as {@link #move(Path)}.
     *
     * @param item a fully qualified Win32 path ({@code C:\...} or {@code \\server\share\...})
      * @throws java.io.IOException as the form taking a {@code Path}
     */
    public static void move(String item) throws IOException {
        Objects.requireNonNull(item, "item");
        IOException failure = moveOne(item, "item");
        if (failure != null) throw failure;
    }

    /**
     * Moves each item into the bin, one after another: an item that stays does not stop the
     * others.
     *
     * @return each item's outcome, in the order given
     * @throws NullPointerException with the message "items" for a null collection, or
     *         "items[i]" for a null item (before any is moved)
      * @param items the items
     */
    public static List<Outcome> moveAll(Collection<Path> items) {
        Objects.requireNonNull(items, "items");
        List<Path> given = new ArrayList<>(items);
        for (int i = 0; i < given.size(); i++) Objects.requireNonNull(given.get(i), "items[" + i + "]");
        List<Outcome> outcomes = new ArrayList<>(given.size());
        for (int i = 0; i < given.size(); i++) {
            Path item = given.get(i);
            outcomes.add(new Outcome(item, moveOne(WinPaths.of(item), "items[" + i + "]")));
        }
        return Collections.unmodifiableList(outcomes);
    }

    /** The failure of one move, or null when the item is in the bin. */
    private static IOException moveOne(String item, String argument) {
        String operation = "moving to the Recycle Bin";
        if (item.length() > PATH_LIMIT)
            return Failures.refused(operation, argument, item,
                                    "is longer than the " + PATH_LIMIT + " characters the shell's move takes");
        int[] outcome = new int[2];
        int code = LayerNatives.nativeMoveToRecycleBin(item, outcome);
        if (code == ResultCodes.OK) return null;
        if (code == ResultCodes.ERR_NO_MATCH) return Failures.noSuchFile(item, operation);
        if (code == ResultCodes.ERR_BAD_ARGUMENT)
            return Failures.refused(operation, argument, item,
                                    "is no fully qualified path below a root, or holds a wildcard");
        if (code != ResultCodes.ERR_OPERATION_FAILED) return Failures.failure(code, operation, argument, item);
        String why;
        switch (outcome[0]) {
        case LayerNatives.RECYCLE_IN_USE:
            why = "is held open by another program without delete sharing; it stays where it is";
            break;
        case LayerNatives.RECYCLE_NO_BIN:
            why = "is on a volume with no Recycle Bin here; it stays where it is";
            break;
        default:
            why = "could not be moved (system code " + outcome[1] + "); it stays where it is";
        }
        return new TrovaskException(item, operation + ": " + argument + " \"" + item + "\" " + why, code, null);
    }
}
