package COM.vardlow.trovask;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import java.io.IOException;
import java.lang.module.Configuration;
import java.lang.module.ModuleDescriptor;
import java.lang.module.ModuleFinder;
import java.lang.module.ModuleReference;
import java.lang.reflect.Method;
import java.util.Collections;
import java.util.EnumSet;
import java.util.Optional;
import java.util.Set;
import java.util.TreeSet;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;
import java.util.zip.ZipFile;
import org.junit.Test;

/**
 * The jar as the named module COM.vardlow.trovask on Java 9 and later, and as
 * plain classes on Java 8 and on the class path. (The rigs run a program from
 * the module path and in a jlink image: tests/module/.)
 */
public class ModuleTest {
    /** Where the jar holds its module descriptor: read from Java 9 on, by a multi-release jar's rules. */
    static final String DESCRIPTOR = "META-INF/versions/9/module-info.class";

    private static final String NAME = "COM.vardlow.trovask";

    private static ModuleReference module() {
        Optional<ModuleReference> found = ModuleFinder.of(TestFiles.jar().toPath()).find(NAME);
        assertTrue("the jar is no module named " + NAME, found.isPresent());
        return found.get();
    }

    @Test
    public void theJarIsTheNamedModuleThatExportsItsPackageAndReadsTheDesktop() {
        ModuleDescriptor d = module().descriptor();
        assertFalse("an automatic module: the descriptor was not found", d.isAutomatic());
        assertEquals(NAME, d.name());
        assertEquals(Collections.singleton("COM.vardlow.trovask"), d.packages());
        assertEquals(1, d.exports().size());
        ModuleDescriptor.Exports exports = d.exports().iterator().next();
        assertEquals("COM.vardlow.trovask", exports.source());
        assertFalse("exported to some modules alone", exports.isQualified());
        Set<String> requires = new TreeSet<>();
        for (ModuleDescriptor.Requires r : d.requires()) {
            requires.add(r.name());
            // The layer's images and rectangles are java.desktop's: a reader of this module reads that one.
            if (r.name().equals("java.desktop"))
                assertEquals(EnumSet.of(ModuleDescriptor.Requires.Modifier.TRANSITIVE), r.modifiers());
        }
        assertEquals(new TreeSet<>(java.util.Arrays.asList("java.base", "java.desktop")), requires);
        assertTrue("opens packages", d.opens().isEmpty());
    }

    /** Java 8 reads the manifest and the classes and ignores the versioned directory. */
    @Test
    public void java8AndTheClassPathSeeTheClassesAloneAndTheNameInTheManifest() throws IOException {
        try (JarFile base = new JarFile(TestFiles.jar(), true, ZipFile.OPEN_READ, Runtime.Version.parse("8"));
             JarFile nine = new JarFile(TestFiles.jar(), true, ZipFile.OPEN_READ, Runtime.Version.parse("9"))) {
            assertEquals("true", base.getManifest().getMainAttributes().getValue("Multi-Release"));
            assertTrue(base.isMultiRelease());
            assertNull("a descriptor at the root, which Java 8 would trip over", base.getEntry("module-info.class"));
            assertNull(base.getJarEntry("module-info.class"));
            JarEntry versioned = nine.getJarEntry("module-info.class");
            assertNotNull("no descriptor for Java 9", versioned);
            assertEquals(DESCRIPTOR, versioned.getRealName());
            // Only the descriptor is versioned: every release loads the same classes.
            for (java.util.Enumeration<JarEntry> e = base.entries(); e.hasMoreElements();) {
                String name = e.nextElement().getName();
                if (name.startsWith("META-INF/versions/"))
                    assertTrue(name, name.equals(DESCRIPTOR) || name.endsWith("/"));
            }
            assertEquals(NAME, base.getManifest().getMainAttributes().getValue("Automatic-Module-Name"));
        }
    }

    /**
     * A layer of the module alone defines the layer's classes in it, and they run there:
     * the version, which loads nothing native.
     */
    @Test
    public void theModulesClassesLoadAndRunInALayerOfTheirOwn() throws Exception {
        ModuleFinder finder = ModuleFinder.of(TestFiles.jar().toPath());
        ModuleLayer boot = ModuleLayer.boot();
        Configuration configuration = boot.configuration().resolve(finder, ModuleFinder.of(), Collections.singleton(NAME));
        ModuleLayer layer = boot.defineModulesWithOneLoader(configuration, ClassLoader.getPlatformClassLoader());
        Module module = layer.findModule(NAME).get();
        assertTrue(module.isExported("COM.vardlow.trovask"));
        assertTrue("java.desktop is not read", module.canRead(boot.findModule("java.desktop").get()));
        Class<?> version = layer.findLoader(NAME).loadClass("COM.vardlow.trovask.Trovask");
        assertEquals(module, version.getModule());
        Method m = version.getMethod("version");
        assertEquals(TestFiles.version(), m.invoke(null));
        // The DLLs stay readable by the loader from inside the module: their directory,
        // "native", is no package name, so no module encapsulates it.
        assertNotNull(module.getResourceAsStream("COM/vardlow/trovask/native/amd64/trovaskSN.dll"));
        assertEquals(TestFiles.SHIPPED.length, countDlls(module));
    }

    private static int countDlls(Module module) throws IOException {
        int n = 0;
        for (String[] s : TestFiles.SHIPPED)
            try (java.io.InputStream in = module.getResourceAsStream("COM/vardlow/trovask/native/" + s[0] + "/" + s[1] + ".dll")) {
                if (in != null) ++n;
            }
        return n;
    }
}
