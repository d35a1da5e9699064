package COM.vardlow.trovask;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.security.MessageDigest;
import java.util.Enumeration;
import java.util.Set;
import java.util.TreeSet;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;
import javax.xml.parsers.DocumentBuilderFactory;
import org.junit.Test;
import org.w3c.dom.Document;
import org.w3c.dom.Element;
import org.w3c.dom.Node;

/** build/maven/ as a Maven repository holds com.vardlow:trovask:<version>. */
public class MavenArtifactsTest {
    private static final String PACKAGE = "COM/vardlow/trovask/";

    private static File artifact(String suffix) {
        String v = TestFiles.version();
        return new File(TestFiles.mavenLayout(), "com/vardlow/trovask/" + v + "/trovask-" + v + suffix);
    }

    private static Set<String> entries(File jar) throws IOException {
        Set<String> names = new TreeSet<String>();
        try (JarFile j = new JarFile(jar)) {
            for (Enumeration<JarEntry> e = j.entries(); e.hasMoreElements();) {
                JarEntry entry = e.nextElement();
                if (!entry.isDirectory()) names.add(entry.getName());
            }
        }
        return names;
    }

    // Each artifact with the checksum that a repository checks it by, and
    // nothing else in the version's directory.
    @Test
    public void theFourArtifactsAndTheirChecksums() throws Exception {
        Set<String> expected = new TreeSet<String>(), actual = new TreeSet<String>();
        for (String suffix : new String[] { ".jar", "-sources.jar", "-javadoc.jar", ".pom" }) {
            File f = artifact(suffix);
            expected.add(f.getName());
            expected.add(f.getName() + ".sha1");
            byte[] hash = MessageDigest.getInstance("SHA-1").digest(Files.readAllBytes(f.toPath()));
            StringBuilder hex = new StringBuilder();
            for (byte b : hash) hex.append(String.format("%02x", b & 0xff));
            String recorded = new String(Files.readAllBytes(new File(f.getPath() + ".sha1").toPath()), StandardCharsets.US_ASCII);
            assertEquals(f.getName(), hex.toString(), recorded.trim());
        }
        for (String name : artifact(".jar").getParentFile().list()) actual.add(name);
        assertEquals(expected, actual);
        assertArrayEquals(Files.readAllBytes(TestFiles.jar().toPath()), Files.readAllBytes(artifact(".jar").toPath()));
    }

    @Test
    public void thePomNamesTheCoordinatesTheLicenceAndNoDependency() throws Exception {
        DocumentBuilderFactory factory = DocumentBuilderFactory.newInstance();
        factory.setNamespaceAware(true);
        Document pom = factory.newDocumentBuilder().parse(artifact(".pom"));
        Element project = pom.getDocumentElement();
        assertEquals("project", project.getLocalName());
        assertEquals("4.0.0", child(project, "modelVersion"));
        assertEquals("com.vardlow", child(project, "groupId"));
        assertEquals("trovask", child(project, "artifactId"));
        assertEquals(TestFiles.version(), child(project, "version"));
        assertEquals("jar", child(project, "packaging"));
        assertEquals("trovask", child(project, "name"));
        assertTrue(child(project, "description"), child(project, "description").length() > 20);
        assertEquals("Apache License, Version 2.0", pom.getElementsByTagNameNS("*", "license").getLength() == 1
            ? child((Element) pom.getElementsByTagNameNS("*", "license").item(0), "name") : "no single licence");
        assertEquals(String.valueOf(TestFiles.apiRelease()), pom.getElementsByTagNameNS("*", "maven.compiler.release").item(0).getTextContent());
        assertEquals(0, pom.getElementsByTagNameNS("*", "dependencies").getLength());
        assertEquals(0, pom.getElementsByTagNameNS("*", "dependency").getLength());
        assertEquals(0, pom.getElementsByTagNameNS("*", "url").getLength());
    }

    // A source file for every top-level class of the jar and for its module
    // descriptor, where the jar holds each, and the Javadoc of the public
    // ones; both carry the licence.
    @Test
    public void sourcesAndJavadocCoverTheJarsClasses() throws IOException {
        Set<String> sources = entries(artifact("-sources.jar")), javadoc = entries(artifact("-javadoc.jar"));
        Set<String> expected = new TreeSet<String>();
        for (String entry : entries(TestFiles.jar()))
            if ((entry.startsWith(PACKAGE) || entry.equals(ModuleTest.DESCRIPTOR)) && entry.endsWith(".class")
                && entry.indexOf('$') < 0)
                expected.add(entry.substring(0, entry.length() - ".class".length()) + ".java");
        Set<String> actual = new TreeSet<String>();
        for (String entry : sources) if (entry.endsWith(".java")) actual.add(entry);
        assertEquals(expected, actual);
        byte[] license = Files.readAllBytes(TestFiles.license().toPath());
        for (String suffix : new String[] { "-sources.jar", "-javadoc.jar" })
            try (JarFile jar = new JarFile(artifact(suffix))) {
                assertArrayEquals(suffix, license, JarContentTest.readAll(jar.getInputStream(jar.getEntry("META-INF/LICENSE"))));
            }
        for (String page : new String[] { "index.html", PACKAGE + "Trovask.html", PACKAGE + "AppUtilsMSVM.html",
                                          PACKAGE + "DirectorySearch.html" })
            assertTrue(page, javadoc.contains(page));
    }

    private static String child(Element parent, String name) {
        for (Node n = parent.getFirstChild(); n != null; n = n.getNextSibling())
            if (n instanceof Element && name.equals(n.getLocalName())) return n.getTextContent().trim();
        return null;
    }
}
