package example.consumer;

import COM.vardlow.trovask.Trovask;
import COM.vardlow.trovask.VersionInfo;
import COM.vardlow.trovask.Volume;
import java.io.IOException;
import java.nio.file.Paths;
import java.util.Optional;

/**
 * Uses the library through its typed layer: its version, the version strings
 * of a DLL (the library's own, when the tests run it) and the C: volume.
 * Exits with 1 when the DLL's version is not the library's.
 *
 *     java -cp trovask-consumer.jar:trovask-1.1.0.jar example.consumer.Consumer DLL
 */
public final class Consumer {
    public static void main(String[] args) throws IOException {
        System.out.println("trovask " + Trovask.version());
        System.out.println("from " + Trovask.class.getProtectionDomain().getCodeSource().getLocation().getPath());
        Optional<VersionInfo> found = VersionInfo.open(Paths.get(args[0]));
        if (!found.isPresent()) {
            System.out.println(args[0] + ": no version resource");
            System.exit(1);
        }
        String fileVersion;
        try (VersionInfo info = found.get()) {
            fileVersion = info.get(VersionInfo.FILE_VERSION).orElse("(none)");
            System.out.println("FileVersion " + fileVersion);
            System.out.println("FileDescription " + info.get(VersionInfo.FILE_DESCRIPTION).orElse("(none)"));
        }
        Volume c = Volume.read("C:\\");
        System.out.println("volume " + c.root() + " " + c.fileSystem() + ", " + (c.totalBytes() >> 20) + " MB");
        if (!fileVersion.equals(Trovask.version())) System.exit(1);
    }
}
