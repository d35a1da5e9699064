package COM.vardlow.trovask;

import static COM.vardlow.trovask.rig.Rig.win;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * Known folders, type names and shell links in full through the typed layer in the real VM,
 * under the code page CTest runs the class with (1252 and 932): every field of a link
 * outside that code page comes back exactly.
 */
public class ApiShellTest {
    @Rule public TemporaryFolder scratch = new TemporaryFolder();

    private static final String NAME = "J\u00fcrgen \u65e5\u672c \ud83d\ude00";

    @Test
    public void everyKnownFolderIsAnExistingDirectoryOrNamedAsMissing() throws Exception {
        for (KnownFolder folder : KnownFolder.values()) {
            try {
                String location = folder.location();
                assertTrue(folder + " " + location, FileInfo.read(location).isDirectory());
                assertEquals(folder.toString(), WinPaths.toPath(location), folder.path());
            } catch (NoSuchFileException e) {
                assertFalse(folder + " " + e.getFile(), e.getFile().isEmpty());
            }
        }
        for (KnownFolder folder : new KnownFolder[] {KnownFolder.DOCUMENTS, KnownFolder.WINDOWS, KnownFolder.SYSTEM})
            assertEquals(folder.toString(), folder.location(), folder.locationCreated());
        assertFalse(FileInfo.read(KnownFolder.SYSTEM.location() + "\\kernel32.dll").isDirectory());
    }

    @Test
    public void typeNamesComeFromTheShellAndNothingIsNoSuchFile() throws Exception {
        Path file = Files.write(scratch.getRoot().toPath().resolve(NAME + ".txt"), new byte[1]);
        assertFalse(TypeNames.of(file).isEmpty());
        assertFalse(TypeNames.of(win(file)).isEmpty());
        assertFalse(TypeNames.ofExtension(".txt").isEmpty());
        assertFalse(TypeNames.ofExtension("").isEmpty());
        assertFalse(TypeNames.of(KnownFolder.SYSTEM.location() + "\\notepad.exe").isEmpty());
        try {
            TypeNames.of(scratch.getRoot().toPath().resolve("absent.txt"));
            fail("no such file");
        } catch (NoSuchFileException e) {
            assertTrue(e.getFile(), e.getFile().endsWith("absent.txt"));
        }
        for (String bad : new String[] {"txt", ".a\\b", ".t*"}) {
            try {
                TypeNames.ofExtension(bad);
                fail(bad);
            } catch (TrovaskException e) {
                assertEquals(bad, "extension", e.argument().orElse(null));
            }
        }
        try {
            TypeNames.of((Path) null);
            fail("null");
        } catch (NullPointerException e) {
            assertEquals("path", e.getMessage());
        }
    }

    @Test
    public void aLinkInFullIsWrittenAndReadBackExactly() throws Exception {
        Path dir = Files.createDirectory(scratch.getRoot().toPath().resolve(NAME));
        Path target = Files.write(dir.resolve("a\uff02b\u0100 " + NAME + ".txt"), new byte[1]);
        StringBuilder arguments = new StringBuilder("\"a b.txt\" \u65e5\u672c ");
        while (arguments.length() < 1000) arguments.append("x\u00fc");
        arguments.setLength(1000);
        for (ShellLink.ShowCommand show : ShellLink.ShowCommand.values()) {
            ShellLink want = ShellLink.to(target)
                                 .withArguments(arguments.toString())
                                 .withWorkingDirectory(win(dir))
                                 .withDescription("Beschreibung " + NAME)
                                 .withIcon(win(dir) + "\\icons.dll", 3)
                                 .withShowCommand(show)
                                 .withHotkey(0x0600 | 'K');
            Path link = dir.resolve("\u30ea\u30f3\u30af " + show + ".lnk");
            ShellLink.create(link, want);
            ShellLink got = ShellLink.read(link);
            assertEquals(win(target), got.target());
            assertTrue(got.targetExists());
            assertEquals(want.arguments(), got.arguments());
            assertEquals(want.workingDirectory(), got.workingDirectory());
            assertEquals(want.description(), got.description());
            assertEquals(want.iconLocation(), got.iconLocation());
            assertEquals(3, got.iconIndex());
            assertEquals(show, got.showCommand());
            assertEquals(0x0600 | 'K', got.hotkey());
        }
        // Gone since: read as stored, and said so.
        Path link = dir.resolve("gone.lnk");
        ShellLink.create(link, ShellLink.to(target));
        Files.delete(target);
        ShellLink gone = ShellLink.read(link);
        assertEquals(win(target), gone.target());
        assertFalse(gone.targetExists());
    }

    @Test
    public void linkFailuresNameWhatIsMissingOrTooLong() throws Exception {
        Path dir = scratch.getRoot().toPath();
        try {
            ShellLink.read(dir.resolve("absent.lnk"));
            fail("no such link");
        } catch (NoSuchFileException e) {
            assertEquals(win(dir.resolve("absent.lnk")), e.getFile());
        }
        try {
            ShellLink.create(dir.resolve("absent").resolve("a.lnk"), ShellLink.to(dir));
            fail("no such folder");
        } catch (NoSuchFileException e) {
            assertEquals(win(dir.resolve("absent")), e.getFile());
        }
        StringBuilder tooLong = new StringBuilder();
        while (tooLong.length() < 1024) tooLong.append('a');
        try {
            ShellLink.create(dir.resolve("a.lnk"), ShellLink.to(dir).withArguments(tooLong.toString()));
            fail("too long");
        } catch (TrovaskException e) {
            assertEquals("arguments", e.argument().orElse(null));
        }
        assertFalse(Files.exists(dir.resolve("a.lnk")));
        Path text = Files.write(dir.resolve("text.lnk"), "no link".getBytes("US-ASCII"));
        try {
            ShellLink.read(text);
            fail("no link");
        } catch (TrovaskException e) {
            assertEquals(ResultCodes.ERR_OPERATION_FAILED, e.code());
        }
    }
}
