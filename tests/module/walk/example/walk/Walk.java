package example.walk;

import COM.vardlow.trovask.DirectoryEntry;
import COM.vardlow.trovask.DirectorySearch;
import COM.vardlow.trovask.FileInfo;
import COM.vardlow.trovask.Trovask;
import java.io.IOException;
import java.nio.file.DirectoryStream;
import java.nio.file.Path;
import java.nio.file.Paths;

/**
 * Walks a directory tree through the library, depth first, and prints each
 * entry's path relative to the start with its size ("/" after a
 * directory), one a line, in the order each search gave them; first the
 * module the library's classes came from.
 */
public final class Walk {
    private Walk() {}

    public static void main(String[] args) throws IOException {
        Module library = DirectorySearch.class.getModule();
        System.out.println("library module " + library.getName() + (library.isNamed() ? "" : " (unnamed)")
                           + (library.getDescriptor() != null && library.getDescriptor().isAutomatic() ? " (automatic)" : ""));
        System.out.println("trovask " + Trovask.version());
        Path start = Paths.get(args[0]);
        walk(start, start);
    }

    private static void walk(Path start, Path dir) throws IOException {
        try (DirectoryStream<DirectoryEntry> entries = DirectorySearch.open(dir)) {
            for (DirectoryEntry entry : entries) {
                Path path = dir.resolve(entry.name());
                String relative = start.relativize(path).toString();
                if (entry.isDirectory()) {
                    System.out.println(relative + "/");
                    walk(start, path);
                } else {
                    System.out.println(relative + " " + FileInfo.read(path).size());
                }
            }
        }
    }
}
