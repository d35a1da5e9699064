package COM.vardlow.trovask;

import java.lang.ref.PhantomReference;
import java.lang.ref.ReferenceQueue;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.IntUnaryOperator;

/**
 * A search or version handle of the natives, owned by one object of the
 * layer. It is ended exactly once: by close(), or by the reaper thread once
 * its owner became unreachable without being closed.
 *
 * Every native call with the handle runs while the caller holds this
 * object's monitor, and close() takes the same monitor: a handle is never
 * ended while another thread is inside a native with it, and never reaches
 * a native after its end (the library answers a dead id safely, but an id
 * kept after its end could in time name another search or block).
 *
 * The reaper is a phantom-reference queue drained by one daemon thread
 * (java.lang.ref.Cleaner is Java 9); finalize() would keep the owner alive
 * a cycle longer and run on the VM's finalizer thread, which other
 * libraries may hold up.
 */
final class NativeHandle {
    private final IntUnaryOperator end;
    private final Owned reference;
    private int value; // 0 once ended

    NativeHandle(Object owner, int value, IntUnaryOperator end) {
        this.end = end;
        this.value = value;
        this.reference = new Owned(owner, this);
        LIVE.add(reference);
        Reaper.start();
    }

    /** The handle for one native call; the caller holds this object's monitor. */
    int value(String what) {
        if (value == 0) throw new IllegalStateException(what + " is closed");
        return value;
    }

    synchronized boolean isOpen() {
        return value != 0;
    }

    /** Ends the handle the first time; later calls do nothing. */
    void close() {
        synchronized (this) {
            if (value == 0) return;
            int v = value;
            value = 0;
            end.applyAsInt(v);
        }
        LIVE.remove(reference);
        reference.clear();
    }

    /** How many handles are not ended yet, for the tests. */
    static int live() {
        return LIVE.size();
    }

    private static final ReferenceQueue<Object> QUEUE = new ReferenceQueue<>();
    // Keeps the references themselves reachable until they are enqueued.
    private static final Set<Owned> LIVE = ConcurrentHashMap.newKeySet();

    private static final class Owned extends PhantomReference<Object> {
        final NativeHandle handle;

        Owned(Object owner, NativeHandle handle) {
            super(owner, QUEUE);
            this.handle = handle;
        }
    }

    private static final class Reaper {
        private static boolean started;

        static synchronized void start() {
            if (started) return;
            Thread thread = new Thread(Reaper::run, "trovask handle reaper");
            thread.setDaemon(true);
            thread.start();
            started = true;
        }

        private static void run() {
            for (;;) {
                try {
                    ((Owned) QUEUE.remove()).handle.close();
                } catch (InterruptedException e) {
                    // Only the VM's end stops this thread.
                }
            }
        }
    }
}
