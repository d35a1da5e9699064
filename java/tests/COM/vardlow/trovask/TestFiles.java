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

    /** The release of the typed layer's classes. */
    static int apiRelease() {
        return Integer.parseInt(property("trovask.apiRelease"));
    }

    /** The typed layer's top-level classes, one per source file. */
    static java.util.Set<String> apiClasses() {
        java.util.Set<String> names = new java.util.TreeSet<String>();
        File[] sources = new File(property("trovask.apiSources")).listFiles();
        if (sources == null) throw new IllegalStateException("no layer sources in " + property("trovask.apiSources"));
        for (File f : sources)
            if (f.getName().endsWith(".java")) names.add(f.getName().substring(0, f.getName().length() - 5));
        return names;
    }

    /** The classes that old VMs load: the natives, their codes and the loader. */
    static final String[] NATIVE_CLASSES = { "AppUtilsMSVM", "NativeLoader", "ResultCodes" };

    static final String[] BUILDS = { "trovaskSN", "trovaskMS", "trovaskM2" };

    private static String property(String name) {
        String value = System.getProperty(name);
        if (value == null) throw new IllegalStateException("run with -D" + name + "=...");
        return value;
    }
}
