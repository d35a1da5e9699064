package COM.vardlow.trovask;

import java.time.Duration;

/**
 * A program started by a {@link Launcher}: its main window can be brought to
 * the front, sent back, minimised, maximised, and the program asked to quit.
 *
 * <pre>{@code
 * App app = new Launcher(Paths.get("C:\\Tools\\viewer.exe")).documents("my report.txt").start();
 * if (app.awaitWindow(Duration.ofSeconds(10))) {
 *     app.maximise();
 *     app.quit();
 * }
 * }</pre>
 *
 * <p>The main window is the first top-level window of the program's primary
 * thread; each call looks for it again, so a window the program makes late
 * is found. The library keeps the process's and thread's handles open for
 * the life of the VM; an {@code App} neither closes them nor ends the
 * program. The calls of one {@code App} are serialised.
 */
public final class App {
    private static final String OPERATION = "the launched program";

    private final String program;
    private final int[] record;

    App(String program, int[] record) {
        this.program = program;
        this.record = record;
    }

    /**
     * The program's process id.
     *
     * @return the id the system gave the process
     */
    public int processId() {
        return record[3];
    }

    /**
     * Whether the program has a main window now.
     *
     * @return false before its window exists and after it ended
     * @throws TrovaskException when the library fails otherwise
     */
    public synchronized boolean isRunning() throws TrovaskException {
        int code = AppUtilsMSVM.nativeVerifyNativeAppData(record);
        if (code == ResultCodes.ERR_NO_MAIN_WINDOW) return false;
        Failures.check(code, OPERATION, "program", program);
        return true;
    }

    /**
     * Waits until the program has a main window, looking for it every 20 ms.
     *
     * @param timeout how long to wait at most
     * @return true when the window was found, false when the time ran out
     * @throws TrovaskException when the library fails otherwise
     * @throws InterruptedException when the thread is interrupted while it waits
     */
    public boolean awaitWindow(Duration timeout) throws TrovaskException, InterruptedException {
        long end = System.nanoTime() + timeout.toNanos();
        for (;;) {
            if (isRunning()) return true;
            if (System.nanoTime() - end >= 0) return false;
            Thread.sleep(20);
        }
    }

    /**
     * Acts on the main window.
     *
     * @param action what to do
     * @throws TrovaskException with {@link ResultCodes#ERR_NO_MAIN_WINDOW} when the program has no
     *         window (not yet, or no longer), or the action's code when the system refuses it;
     *         {@link MoveAction#MAXIMISE} of a hidden window shows it maximised and still throws
     *         {@link ResultCodes#ERR_MAXIMIZE_WINDOW}, since the system answers whether the window
     *         was visible before
     */
    public synchronized void move(MoveAction action) throws TrovaskException {
        Failures.check(AppUtilsMSVM.nativeMoveApp(record, action.code(), 0), OPERATION + " " + action, "program",
                       program);
    }

    /**
     * Brings the main window to the front.
     *
     * @throws TrovaskException as {@link #move(MoveAction)}
     */
    public void toFront() throws TrovaskException {
        move(MoveAction.TO_FRONT);
    }

    /**
     * Sends the main window behind all other windows.
     *
     * @throws TrovaskException as {@link #move(MoveAction)}
     */
    public void toBack() throws TrovaskException {
        move(MoveAction.TO_BACK);
    }

    /**
     * Minimises the main window.
     *
     * @throws TrovaskException as {@link #move(MoveAction)}
     */
    public void minimise() throws TrovaskException {
        move(MoveAction.MINIMISE);
    }

    /**
     * Maximises the main window.
     *
     * @throws TrovaskException as {@link #move(MoveAction)}
     */
    public void maximise() throws TrovaskException {
        move(MoveAction.MAXIMISE);
    }

    /**
     * Asks the program to end ({@code WM_QUIT} to its primary thread) once it has a main
     * window. Whether it obeys is the program's affair; {@link #isRunning()} tells when its
     * window is gone.
     *
     * @throws TrovaskException with {@link ResultCodes#ERR_NO_MAIN_WINDOW} when it has no window
     */
    public synchronized void quit() throws TrovaskException {
        Failures.check(AppUtilsMSVM.nativeQuitApp(record, 0), OPERATION + " quitting", "program", program);
    }

    @Override
    public String toString() {
        return "App[" + program + ", process " + processId() + "]";
    }
}
