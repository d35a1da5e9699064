import COM.vardlow.trovask.App;
import COM.vardlow.trovask.AppUtilsMSVM;
import COM.vardlow.trovask.DirectoryEntry;
import COM.vardlow.trovask.DirectorySearch;
import COM.vardlow.trovask.IconSize;
import COM.vardlow.trovask.Launcher;
import COM.vardlow.trovask.Programs;
import COM.vardlow.trovask.Screen;
import COM.vardlow.trovask.ShellIcons;
import COM.vardlow.trovask.Volume;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.time.Duration;
import java.util.concurrent.TimeUnit;
import java.util.stream.Collectors;
import javax.imageio.ImageIO;

/**
 * A tour of the library through its typed layer: list a directory and write
 * the icons of its first entries as PNG files, list the volumes, find the
 * programs for ".ini" and ".txt", show the screen, write a program's icon
 * with its alpha channel as a PNG file, and launch the program with a
 * document whose name has a space, move its window, quit it and wait for
 * its end.
 *
 * <pre>
 * java -jar trovask-example.jar [DIRECTORY [ICON-DIRECTORY [PROGRAM.exe]]]
 * </pre>
 */
public final class TrovaskExample {
    private TrovaskExample() {}

    public static void main(String[] args) throws IOException, InterruptedException {
        String directory = args.length > 0 ? args[0] : System.getProperty("user.dir");
        System.out.println("loaded " + AppUtilsMSVM.loadedLibrary());
        listDirectory(directory, args.length > 1 ? Paths.get(args[1]) : null);
        for (Volume v : Volume.list())
            System.out.println("  " + v.root() + " \"" + v.displayName() + "\" " + v.fileSystem() + " " + v.flags()
                               + (v.isReady() ? ", " + (v.freeBytes() >> 20) + " MB free of " + (v.totalBytes() >> 20) : ""));
        for (String type : new String[] {".ini", ".txt"})
            System.out.println("\"" + type + "\" opens with " + Programs.forExtension(type).orElse("(no program)"));
        Screen screen = Screen.main();
        System.out.println("screen " + screen.bounds().width + " x " + screen.bounds().height + ", work area "
                           + screen.workArea().width + " x " + screen.workArea().height + ", " + screen.depth() + " bits");
        if (args.length > 2) {
            if (args.length > 1) programIcon(args[2], Paths.get(args[1]));
            launch(args[2]);
        }
    }

    /** The program's icon at 256 pixels as a PNG file, with its alpha channel: how much of it is see-through. */
    static void programIcon(String program, Path iconDirectory) throws IOException {
        BufferedImage icon = ShellIcons.file(program, IconSize.JUMBO);
        int clear = 0, partly = 0;
        for (int y = 0; y < icon.getHeight(); ++y)
            for (int x = 0; x < icon.getWidth(); ++x) {
                int alpha = icon.getRGB(x, y) >>> 24;
                if (alpha == 0) ++clear;
                else if (alpha < 255) ++partly;
            }
        Files.createDirectories(iconDirectory);
        File png = iconDirectory.resolve("program-256.png").toFile();
        ImageIO.write(icon, "png", png);
        System.out.println("the program's icon, " + icon.getWidth() + " x " + icon.getHeight() + " with alpha ("
                           + clear + " pixels transparent, " + partly + " partly), written to " + png);
    }

    /**
     * Every entry of a directory, a backslash after directories, through the JDK's
     * DirectoryStream; the icons of the first eight as PNG files; then the names as a sorted
     * stream, and a missing directory as the JDK's NoSuchFileException.
     */
    static void listDirectory(String directory, Path iconDirectory) throws IOException {
        int icons = 0;
        try (DirectoryStream<DirectoryEntry> search = DirectorySearch.matching(directory + "\\*")) {
            for (DirectoryEntry entry : search) {
                System.out.println("  " + entry.name() + (entry.isDirectory() ? "\\" : "")
                                   + (entry.isHidden() ? " (hidden)" : ""));
                if (iconDirectory == null || icons == 8) continue;
                Files.createDirectories(iconDirectory);
                File png = iconDirectory.resolve(entry.name() + ".png").toFile();
                try {
                    ImageIO.write(ShellIcons.file(directory + "\\" + entry.name(), IconSize.LARGE), "png", png);
                    ++icons;
                } catch (IOException e) {
                    System.out.println("    no icon: " + e.getMessage());
                }
            }
        }
        if (icons > 0) System.out.println(icons + " icons written to " + iconDirectory);
        try (DirectorySearch search = DirectorySearch.matching(directory + "\\*")) {
            System.out.println("  as a stream, sorted: "
                               + search.stream().map(DirectoryEntry::name).sorted()
                                     .collect(Collectors.joining(", ", "[", "]")));
        }
        try {
            DirectorySearch.matching(directory + "\\no such directory\\*");
        } catch (NoSuchFileException e) {
            System.out.println("  a missing directory is the JDK's NoSuchFileException: " + e.getFile());
        }
    }

    /** Starts a program with one document, waits for its window, moves it, quits it and waits for its end. */
    static void launch(String program) throws IOException, InterruptedException {
        try (App app = new Launcher(program).documents("a document.txt").start()) {
            System.out.println("started " + app);
            if (!app.awaitWindow(Duration.ofSeconds(20))) {
                System.out.println("  no window came");
                return;
            }
            app.toBack();
            app.toFront();
            app.minimize();
            app.maximize();
            System.out.println("  moved its window to the back, to the front, minimized and maximized it");
            app.quit();
            if (app.waitFor(20, TimeUnit.SECONDS))
                System.out.println("  it quit with exit value " + app.exitValue());
            else
                System.out.println("  it did not quit");
        }
    }
}
