package COM.vardlow.trovask;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.io.DataInputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.file.Files;
import java.util.Enumeration;
import java.util.Set;
import java.util.TreeSet;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;
import java.util.zip.CRC32;
import org.junit.Test;

public class JarContentTest {
    private static final String PACKAGE = "COM/vardlow/trovask/";

    /** The top-level class a class file belongs to: "Launcher" for Launcher$1.class. */
    private static String topLevel(String entry) {
        String name = entry.substring(PACKAGE.length(), entry.length() - ".class".length());
        return name.indexOf('$') < 0 ? name : name.substring(0, name.indexOf('$'));
    }

    @Test
    public void holdsTheClassesAndTheBuildsOfEachArchitectureAndNothingElse() throws IOException {
        Set<String> expected = new TreeSet<String>();
        for (String c : TestFiles.NATIVE_CLASSES) expected.add(PACKAGE + c + ".class");
        for (String[] s : TestFiles.SHIPPED) expected.add(PACKAGE + "native/" + s[0] + "/" + s[1] + ".dll");
        expected.add("META-INF/MANIFEST.MF");
        expected.add("META-INF/LICENSE");
        expected.add(ModuleTest.DESCRIPTOR);
        Set<String> layer = TestFiles.apiClasses();
        Set<String> actual = new TreeSet<String>(), layerFound = new TreeSet<String>();
        try (JarFile jar = new JarFile(TestFiles.jar())) {
            for (Enumeration<JarEntry> e = jar.entries(); e.hasMoreElements();) {
                JarEntry entry = e.nextElement();
                if (entry.isDirectory()) continue;
                String name = entry.getName();
                // The typed layer's classes, nested ones included; the rest is listed exactly.
                if (name.startsWith(PACKAGE) && name.endsWith(".class") && name.indexOf('/', PACKAGE.length()) < 0
                    && layer.contains(topLevel(name)))
                    layerFound.add(topLevel(name));
                else
                    actual.add(name);
            }
            assertEquals(expected, actual);
            assertEquals(layer, layerFound);
            assertEquals("COM.vardlow.trovask", jar.getManifest().getMainAttributes().getValue("Automatic-Module-Name"));
        }
    }

    // One version, from the build's configuration, in the manifest, in the
    // class the layer exposes and in the name of the loader's directory.
    @Test
    public void theVersionAndTheLicenceAreTheBuilds() throws IOException {
        String version = TestFiles.version();
        assertTrue(version, version.matches("[0-9]+\\.[0-9]+\\.[0-9]+"));
        try (JarFile jar = new JarFile(TestFiles.jar())) {
            java.util.jar.Attributes main = jar.getManifest().getMainAttributes();
            assertEquals("trovask", main.getValue("Implementation-Title"));
            assertEquals(version, main.getValue("Implementation-Version"));
            assertEquals("Apache License, Version 2.0", main.getValue("License"));
            assertArrayEquals(Files.readAllBytes(TestFiles.license().toPath()),
                              readAll(jar.getInputStream(jar.getEntry("META-INF/LICENSE"))));
        }
        assertTrue(new String(Files.readAllBytes(TestFiles.license().toPath()), "UTF-8")
            .contains("Apache License\n                           Version 2.0, January 2004"));
        assertEquals(version, Trovask.version());
        String dir = NativeLoader.extractionDirectory(new byte[] { 1, 2, 3 }, new File("tmp")).getName();
        assertTrue(dir, dir.matches("trovask-.+-" + java.util.regex.Pattern.quote(version) + "-[0-9a-f]{16}"));
    }

    // Each DLL is the build's own, for the machine its directory names,
    // without debug information, and linked to the debug information that
    // the build keeps: the file's name and its checksum.
    @Test
    public void eachDllIsTheBuildsOwnStrippedAndLinkedToItsDebugInformation() throws IOException {
        try (JarFile jar = new JarFile(TestFiles.jar())) {
            for (String[] s : TestFiles.SHIPPED) {
                String what = s[0] + "/" + s[1];
                byte[] packed = readAll(jar.getInputStream(jar.getEntry(PACKAGE + "native/" + what + ".dll")));
                assertArrayEquals(what, Files.readAllBytes(TestFiles.shipped(s[0], s[1]).toPath()), packed);
                PeImage dll = new PeImage(packed);
                assertEquals(what, s[0].equals("amd64") ? PeImage.MACHINE_AMD64 : PeImage.MACHINE_I386, dll.machine);
                assertTrue(what + " has code and exports", dll.sections.containsKey(".text") && dll.sections.containsKey(".edata"));
                assertFalse(what + " still has debug sections: " + dll.sections.keySet(), dll.hasSectionStartingWith(".debug"));
                assertTrue(what + " is not under half the size of the unstripped DLL",
                    packed.length < TestFiles.built(s[0], s[1]).length() / 2);

                byte[] link = dll.sections.get(".gnu_debuglink");
                assertTrue(what + " names no debug file: " + dll.sections.keySet(), link != null);
                File debug = TestFiles.debugInfo(s[0], s[1]);
                String name = PeImage.text(link, 0, link.length);
                assertEquals(what, debug.getName(), name);
                // The checksum follows the name, its NULs padding it to 4 bytes.
                int crcAt = (name.length() + 4) & ~3;
                long crc = ByteBuffer.wrap(link, crcAt, 4).order(ByteOrder.LITTLE_ENDIAN).getInt() & 0xffffffffL;
                byte[] debugImage = Files.readAllBytes(debug.toPath());
                CRC32 actual = new CRC32();
                actual.update(debugImage);
                assertEquals(what + ": checksum of " + debug, crc, actual.getValue());
                assertTrue(debug + " holds the debug information", new PeImage(debugImage).sections.containsKey(".debug_info"));
            }
        }
    }

    /** The natives, their codes and the loader for the old release; the typed layer for its own. */
    @Test
    public void classesAreForTheConfiguredOldRelease() throws IOException {
        // Class-file major version: 51 for Java 7, 52 for Java 8, ...
        int major = 44 + TestFiles.javaRelease(), apiMajor = 44 + TestFiles.apiRelease();
        Set<String> natives = new TreeSet<String>(java.util.Arrays.asList(TestFiles.NATIVE_CLASSES));
        try (JarFile jar = new JarFile(TestFiles.jar())) {
            for (Enumeration<JarEntry> e = jar.entries(); e.hasMoreElements();) {
                JarEntry entry = e.nextElement();
                if (!entry.getName().endsWith(".class")) continue;
                // The module descriptor is for the first release that reads one.
                boolean descriptor = entry.getName().equals(ModuleTest.DESCRIPTOR);
                try (DataInputStream in = new DataInputStream(jar.getInputStream(entry))) {
                    assertEquals(entry.getName(), 0xCAFEBABE, in.readInt());
                    in.readUnsignedShort();
                    assertEquals(entry.getName(),
                                 descriptor ? 44 + 9 : natives.contains(topLevel(entry.getName())) ? major : apiMajor,
                                 in.readUnsignedShort());
                }
            }
        }
    }

    @Test
    public void theClassDeclaresThirtyFourStaticIntNatives() throws ClassNotFoundException {
        // Loaded without initialisation: nothing native is loaded here.
        Class<?> c = Class.forName("COM.vardlow.trovask.AppUtilsMSVM", false, getClass().getClassLoader());
        Set<String> natives = new TreeSet<String>();
        for (Method m : c.getDeclaredMethods()) {
            if (!Modifier.isNative(m.getModifiers())) continue;
            assertTrue(m.getName(), Modifier.isStatic(m.getModifiers()) && Modifier.isPublic(m.getModifiers()));
            assertEquals(m.getName(), int.class, m.getReturnType());
            assertTrue(m.getName(), m.getName().startsWith("native"));
            natives.add(m.getName());
        }
        assertEquals(34, natives.size());
    }

    static byte[] readAll(InputStream in) throws IOException {
        try (InputStream s = in) {
            java.io.ByteArrayOutputStream out = new java.io.ByteArrayOutputStream();
            byte[] chunk = new byte[65536];
            for (int n; (n = s.read(chunk)) > 0;) out.write(chunk, 0, n);
            return out.toByteArray();
        }
    }
}
