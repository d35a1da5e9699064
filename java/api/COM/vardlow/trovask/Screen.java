package COM.vardlow.trovask;

import java.awt.Rectangle;
import java.util.Objects;

/**
 * The main monitor: its bounds, its work area (the part the taskbar leaves
 * free) and its colour depth. An immutable value, read once.
 *
 * <pre>{@code
 * Screen screen = Screen.main();
 * Rectangle free = screen.workArea();
 * System.out.println(free.width + " x " + free.height + " at " + screen.depth() + " bits");
 * }</pre>
 */
public final class Screen {
    private final Rectangle bounds, workArea;
    private final int depth;

    private Screen(Rectangle bounds, Rectangle workArea, int depth) {
        this.bounds = bounds;
        this.workArea = workArea;
        this.depth = depth;
    }

    /**
     * Reads the main monitor's geometry now.
     *
     * @return the main monitor
     * @throws TrovaskException with {@link ResultCodes#ERR_WORK_AREA} when the work area cannot be read
     */
    public static Screen main() throws TrovaskException {
        int[] r = new int[20];
        Failures.check(AppUtilsMSVM.nativeGetMainMonitorInfo(r), "the main monitor");
        // Records run top, left, bottom, right, bottom and right one past the last pixel.
        return new Screen(new Rectangle(r[1], r[0], r[3] - r[1], r[2] - r[0]),
                          new Rectangle(r[5], r[4], r[7] - r[5], r[6] - r[4]), r[8]);
    }

    /**
     * The monitor's bounds; its top-left corner is 0, 0.
     *
     * @return a new rectangle
     */
    public Rectangle bounds() {
        return new Rectangle(bounds);
    }

    /**
     * The part of the monitor that the taskbar and desktop toolbars leave free.
     *
     * @return a new rectangle
     */
    public Rectangle workArea() {
        return new Rectangle(workArea);
    }

    /**
     * The colour depth.
     *
     * @return bits per pixel
     */
    public int depth() {
        return depth;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof Screen)) return false;
        Screen s = (Screen) other;
        return bounds.equals(s.bounds) && workArea.equals(s.workArea) && depth == s.depth;
    }

    @Override
    public int hashCode() {
        return Objects.hash(bounds, workArea, depth);
    }

    @Override
    public String toString() {
        return "Screen[" + bounds.width + "x" + bounds.height + ", work area " + workArea.x + "," + workArea.y + " "
            + workArea.width + "x" + workArea.height + ", " + depth + " bits]";
    }
}
