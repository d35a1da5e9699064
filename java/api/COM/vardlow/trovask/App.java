package COM.vardlow.trovask;

import java.time.Duration;
import java.util.Objects;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.locks.ReentrantLock;

/**
 * A program started by a {@link Launcher}, or by the shell for a document
 * ({@link Programs#open(java.nio.file.Path, String)}): a process, as {@link Process} is
 * one, and its main window. The process can be waited for, its exit value
 * read, and ended ({@link #destroy()}, {@link #destroyForcibly()}); the
 * window can be brought to the front, sent back, minimized, maximized, and
 * the program asked to quit.
 *
 * <pre>{@code
 * try (App app = new Launcher(Paths.get("C:\\Tools\\viewer.exe")).documents("my report.txt").start()) {
 *     if (app.awaitWindow(Duration.ofSeconds(10))) {
 *         app.maximize();
 *         app.quit();
 *     }
 *     System.out.println("exit value " + app.waitFor());
 * }
 * }</pre>
 *
 * <p>The main window is the first top-level window of the program's primary
 * thread; each call looks for it again, so a window the program makes late
 * is found.
 *
 * <p>An {@code App} holds the system's handles of the process and of its
 * primary thread until {@link #close()}, which releases them and leaves the
 * program running (as dropping a {@code Process} does); an {@code App} never
 * closed keeps them for the life of the VM. Once closed, the process can no
 * longer be asked about, unless it had ended before: {@link #exitValue()}
 * and the waits then answer from what was seen, and {@link #isAlive()}
 * answers false (this {@code App} no longer follows the process). The
 * window calls go on working, since they need no handle. The calls of one
 * {@code App} are serialised; {@code close()} from another thread waits at
 * most for one short wait step of a thread in {@link #waitFor()}.
 */
public final class App implements AutoCloseable {
    private static final String OPERATION = "the launched program";
    /** The longest single wait in the library, so that close() is never held up for long. */
    private static final int WAIT_STEP_MILLIS = 100;

    private final String program;
    private final int[] record;
    // Fair: a thread in waitFor() takes the lock again after every wait step,
    // and an unfair lock could hand it back to that thread step after step
    // while another (exitValue, isAlive, a second waiter) waits on.
    private final ReentrantLock processLock = new ReentrantLock(true);
    private boolean closed;
    private boolean ended;
    private int exitValue;
    private CompletableFuture<App> onExit;
    /** How many windows the last destroy() asked to close. */
    private final int[] asked = new int[1];

    App(String program, int[] record) {
        this.program = program;
        this.record = record;
    }

    /**
     * The program's process id as an {@code int}, as 1.0.0 gave it; {@link #pid()} gives it as
     * the JDK does.
     *
     * @return the id the system gave the process
     */
    public int processId() {
        return record[3];
    }

    /**
     * The program's process id, as {@link Process#pid()}.
     *
     * @return the id the system gave the process, from 0 to 2<sup>32</sup> - 1
     */
    public long pid() {
        return record[3] & 0xFFFFFFFFL;
    }

    /**
     * Whether the process is still running, as {@link Process#isAlive()}.
     *
     * @return true while the process runs, whether or not it has a window; false once it ended,
     *         and after {@link #close()}, which lets the process go
     * @throws TrovaskException when the library fails
     */
    public boolean isAlive() throws TrovaskException {
        processLock.lock();
        try {
            if (closed && !ended) return false;
            return !poll(0);
        } finally {
            processLock.unlock();
        }
    }

    /**
     * Asks the program to end as a user would, by closing its windows: each visible top-level
     * window of the process (none that another window owns) gets {@code WM_CLOSE}, as from its
     * close box. Whether the program then ends, asks the user first or carries on is its own
     * affair (a program without a window is not reached at all); {@link #waitFor()} waits for
     * its end, {@link #destroyForcibly()} ends it in any case. A process that has ended is left
     * as it is.
     *
     * @return true when at least one window was asked to close, false when the process has no
     *         visible window or has ended
     * @throws IllegalStateException when the {@code App} was closed while the process ran
     * @throws TrovaskException when the library fails
     */
    public boolean destroy() throws TrovaskException {
        processLock.lock();
        try {
            if (!end(0)) return false;
            return asked[0] > 0;
        } finally {
            processLock.unlock();
        }
    }

    /**
     * Ends the process at once, as {@link Process#destroyForcibly()} does on Windows: the
     * system stops it with exit code 1, without asking it. Nothing the program had not saved
     * is kept. A process that has ended is left as it is.
     *
     * @return this {@code App}, to wait for with {@link #waitFor()}
     * @throws IllegalStateException when the {@code App} was closed while the process ran
     * @throws TrovaskException when the system refuses to end it
     */
    public App destroyForcibly() throws TrovaskException {
        processLock.lock();
        try {
            end(1);
            return this;
        } finally {
            processLock.unlock();
        }
    }

    /** Ends the process as nativeDestroyApp does; false when it had ended already. */
    private boolean end(int forcibly) throws TrovaskException {
        asked[0] = 0;
        if (poll(0)) return false;
        Failures.check(LayerNatives.nativeDestroyApp(record, forcibly, asked),
                       OPERATION + (forcibly == 1 ? " ending" : " closing its windows"), "program", program);
        return true;
    }

    /**
     * The process's exit value, as {@link Process#exitValue()}.
     *
     * @return the exit code the process ended with
     * @throws IllegalThreadStateException while the process runs
     * @throws IllegalStateException when the {@code App} was closed while the process ran
     * @throws TrovaskException when the library fails
     */
    public int exitValue() throws TrovaskException {
        processLock.lock();
        try {
            if (!poll(0)) throw new IllegalThreadStateException(this + " has not exited");
            return exitValue;
        } finally {
            processLock.unlock();
        }
    }

    /**
     * Waits until the process has ended, as {@link Process#waitFor()}.
     *
     * @return its exit value
     * @throws InterruptedException when the thread is interrupted while it waits
     * @throws IllegalStateException when the {@code App} is (or gets) closed before the process ended
     * @throws TrovaskException when the library fails
     */
    public int waitFor() throws InterruptedException, TrovaskException {
        for (;;) {
            if (Thread.interrupted()) throw new InterruptedException();
            processLock.lock();
            try {
                if (poll(WAIT_STEP_MILLIS)) return exitValue;
            } finally {
                processLock.unlock();
            }
        }
    }

    /**
     * Waits at most {@code timeout} until the process has ended, as
     * {@link Process#waitFor(long, TimeUnit)}.
     *
     * @param timeout how long to wait at most
     * @param unit the unit of {@code timeout}
     * @return true when the process has ended, false when the time ran out first
     * @throws InterruptedException when the thread is interrupted while it waits
     * @throws IllegalStateException when the {@code App} is (or gets) closed before the process ended
     * @throws TrovaskException when the library fails
     */
    public boolean waitFor(long timeout, TimeUnit unit) throws InterruptedException, TrovaskException {
        Objects.requireNonNull(unit, "unit");
        long nanos = unit.toNanos(Math.max(timeout, 0)), start = System.nanoTime();
        for (;;) {
            if (Thread.interrupted()) throw new InterruptedException();
            long left = TimeUnit.NANOSECONDS.toMillis(nanos - (System.nanoTime() - start));
            processLock.lock();
            try {
                if (poll((int) Math.max(0, Math.min(left, WAIT_STEP_MILLIS)))) return true;
            } finally {
                processLock.unlock();
            }
            if (left <= 0) return false;
        }
    }

    /**
     * Waits at most {@code timeout} until the process has ended, as {@link #waitFor(long, TimeUnit)}.
     *
     * @param timeout how long to wait at most
     * @return true when the process has ended, false when the time ran out first
     * @throws InterruptedException when the thread is interrupted while it waits
     * @throws IllegalStateException when the {@code App} is (or gets) closed before the process ended
     * @throws TrovaskException when the library fails
     */
    public boolean waitFor(Duration timeout) throws InterruptedException, TrovaskException {
        Objects.requireNonNull(timeout, "timeout");
        return waitFor(timeout.toNanos(), TimeUnit.NANOSECONDS);
    }

    /**
     * A future completed with this {@code App} when the process ends, as
     * {@link Process#onExit()}: one daemon thread waits for it. It completes
     * exceptionally when the {@code App} is closed before the process ended or
     * the library fails.
     *
     * @return the same future on every call
     */
    public CompletableFuture<App> onExit() {
        processLock.lock();
        try {
            if (onExit != null) return onExit;
            CompletableFuture<App> future = new CompletableFuture<>();
            onExit = future;
            Thread waiter = new Thread(() -> {
                try {
                    waitFor();
                    future.complete(this);
                } catch (Throwable t) {
                    future.completeExceptionally(t);
                }
            }, "trovask App " + pid());
            waiter.setDaemon(true);
            waiter.start();
            return future;
        } finally {
            processLock.unlock();
        }
    }

    /**
     * Releases the process's and thread's handles; the program goes on
     * running. Closing again does nothing.
     *
     * @throws TrovaskException when the library refuses the record (never for one of its launches)
     */
    @Override
    public void close() throws TrovaskException {
        processLock.lock();
        try {
            if (closed) return;
            closed = true;
            Failures.check(LayerNatives.nativeCloseApp(record), OPERATION + " closing", "program", program);
        } finally {
            processLock.unlock();
        }
    }

    /** True once the process ended, waiting at most timeoutMillis; the caller may hold processLock. */
    private boolean poll(int timeoutMillis) throws TrovaskException {
        processLock.lock();
        try {
            if (ended) return true;
            if (closed) throw new IllegalStateException(this + " is closed");
            int[] state = new int[2];
            Failures.check(LayerNatives.nativeWaitForApp(record, timeoutMillis, state), OPERATION, "program",
                           program);
            if (state[0] == 0) return false;
            ended = true;
            exitValue = state[1];
            return true;
        } finally {
            processLock.unlock();
        }
    }

    /**
     * Whether the program has a main window now.
     *
     * @return false before its window exists and after it ended
     * @throws TrovaskException when the library fails otherwise
     */
    public synchronized boolean hasWindow() throws TrovaskException {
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
        Objects.requireNonNull(timeout, "timeout");
        long end = System.nanoTime() + timeout.toNanos();
        for (;;) {
            if (hasWindow()) return true;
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
     *         {@link MoveAction#MAXIMIZE} of a hidden window shows it maximized and still throws
     *         {@link ResultCodes#ERR_MAXIMIZE_WINDOW}, since the system answers whether the window
     *         was visible before
     */
    public synchronized void move(MoveAction action) throws TrovaskException {
        Objects.requireNonNull(action, "action");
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
     * Minimizes the main window.
     *
     * @throws TrovaskException as {@link #move(MoveAction)}
     */
    public void minimize() throws TrovaskException {
        move(MoveAction.MINIMIZE);
    }

    /**
     * Maximizes the main window.
     *
     * @throws TrovaskException as {@link #move(MoveAction)}
     */
    public void maximize() throws TrovaskException {
        move(MoveAction.MAXIMIZE);
    }

    /**
     * Asks the program to end ({@code WM_QUIT} to its primary thread) once it has a main
     * window. Whether it obeys is the program's affair; {@link #waitFor()} waits for its end,
     * {@link #hasWindow()} tells when its window is gone.
     *
     * @throws TrovaskException with {@link ResultCodes#ERR_NO_MAIN_WINDOW} when it has no window
     */
    public synchronized void quit() throws TrovaskException {
        Failures.check(AppUtilsMSVM.nativeQuitApp(record, 0), OPERATION + " quitting", "program", program);
    }

    @Override
    public String toString() {
        return "App[" + program + ", process " + pid() + "]";
    }
}
