package COM.vardlow.trovask;

import java.io.File;

/** Where the build put what the tests examine (system properties set by CTest). */
final class TestFiles {
    private TestFiles() {}

    static File jar() {
        return new File(property("trovask.jar"));
    }

    static File dll(String build) {
        return new File(property("trovask.bin"), build + ".dll");
    }

    /** trovaskSN.dll of the x86-64 tree. */
    static File x64Dll() {
        return new File(property("trovask.x64bin"), "trovaskSN.dll");
    }

    static File resultCodeTable() {
        return new File(property("trovask.resultCodes"));
    }

    static int javaRelease() {
        return Integer.parseInt(property("trovask.javaRelease"));
    }

    static final String[] BUILDS = { "trovaskSN", "trovaskMS", "trovaskM2" };

    private static String property(String name) {
        String value = System.getProperty(name);
        if (value == null) throw new IllegalStateException("run with -D" + name + "=...");
        return value;
    }
}
