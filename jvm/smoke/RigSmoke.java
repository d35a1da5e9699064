package COM.vardlow.trovask.rig;

import COM.vardlow.trovask.AppUtilsMSVM;
import COM.vardlow.trovask.ResultCodes;

/**
 * The rig checking itself, one step at a time, each failure naming the part
 * that broke: the VM, the stub and binding, the forwarders, Java threads.
 */
public final class RigSmoke {
    private static void check(boolean ok, String what) {
        if (ok) {
            System.out.println("rig smoke: ok: " + what);
            return;
        }
        System.out.println("rig smoke: FAILED: " + what);
        System.exit(1);
    }

    private static void oneSearch(String pattern, String expectedName) {
        int[] handle = {0}, attributes = {-1};
        String[] name = new String[1];
        int rc = AppUtilsMSVM.nativeFindFirstFile(pattern, handle, attributes, name);
        check(rc == 0 && expectedName.equalsIgnoreCase(name[0]) && handle[0] != 0 && attributes[0] != -1,
              "strings and arrays cross the JNIEnv forwarders (" + pattern + ": " + ResultCodes.describe(rc) + ", "
                  + name[0] + ")");
        check(AppUtilsMSVM.nativeFindClose(handle[0]) == 0, "the search closes");
    }

    public static void main(String[] args) throws Exception {
        String vm = System.getProperty("java.vm.name") + " " + System.getProperty("java.vm.version") + " "
                    + System.getProperty("os.arch");
        // The architecture the rig was built for (rig-java tells): i386 or amd64.
        String arch = System.getProperty("trovask.rigArch");
        check(vm.startsWith("OpenJDK") && System.getProperty("os.arch").equals(arch), "a real " + arch + " VM: " + vm);
        int rc;
        try {
            rc = AppUtilsMSVM.nativeFindClose(0);
        } catch (UnsatisfiedLinkError e) {
            check(false, "AppUtilsMSVM binds its natives through libtrovaskSN.so: " + e);
            return;
        }
        check(rc == ResultCodes.ERR_BAD_ARGUMENT,
              "a native reaches trovaskSN.dll and returns (" + ResultCodes.describe(rc) + ")");
        oneSearch("C:\\windows\\win.ini", "win.ini");

        final Throwable[] failure = new Throwable[1];
        Thread[] threads = new Thread[4];
        for (int t = 0; t < threads.length; ++t) {
            threads[t] = new Thread(() -> {
                try {
                    for (int i = 0; i < 200; ++i) oneSearchQuietly();
                } catch (Throwable e) {
                    failure[0] = e;
                }
            });
            threads[t].start();
        }
        for (Thread t : threads) t.join();
        check(failure[0] == null,
              "Java threads call the library at once" + (failure[0] == null ? "" : ": " + failure[0]));
        System.out.println("rig smoke: all ok");
    }

    private static void oneSearchQuietly() {
        int[] handle = {0}, attributes = {-1};
        String[] name = new String[1];
        if (AppUtilsMSVM.nativeFindFirstFile("C:\\windows\\win.ini", handle, attributes, name) != 0
            || !"win.ini".equalsIgnoreCase(name[0]) || AppUtilsMSVM.nativeFindClose(handle[0]) != 0)
            throw new IllegalStateException("a search from a second thread went wrong: " + name[0]);
    }
}
