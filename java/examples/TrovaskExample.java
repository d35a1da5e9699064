import COM.vardlow.trovask.AppUtilsMSVM;
import COM.vardlow.trovask.ResultCodes;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import javax.imageio.ImageIO;

/**
 * A tour of the library as an application uses it: walk a directory, list
 * the volumes with their capacity, find the program that opens ".txt" files,
 * and turn the shell's icon for ".txt" files into a {@link BufferedImage}.
 *
 * <pre>
 * java -jar trovask-example.jar [DIRECTORY] [ICON.png]
 * </pre>
 */
public final class TrovaskExample {
    private TrovaskExample() {}

    public static void main(String[] args) throws IOException {
        String directory = args.length > 0 ? args[0] : System.getProperty("user.dir");
        System.out.println("loaded " + AppUtilsMSVM.loadedLibrary());
        listDirectory(directory);
        listVolumes();
        System.out.println("\".txt\" opens with " + programFor(".txt"));
        BufferedImage icon = extensionIcon(".txt", 32);
        if (icon != null && args.length > 1) {
            ImageIO.write(icon, "png", new File(args[1]));
            System.out.println("icon of \".txt\" written to " + args[1]);
        }
    }

    /** Every entry of a directory, with a slash after the directories. */
    static void listDirectory(String directory) {
        int[] handle = new int[1];
        int[] attributes = new int[1];
        String[] name = new String[1];
        int code = AppUtilsMSVM.nativeFindFirstFile(new File(directory, "*").getPath(), handle, attributes, name);
        if (code != ResultCodes.OK) {
            System.out.println(directory + ": " + ResultCodes.describe(code));
            return;
        }
        try {
            do {
                boolean isDirectory = (attributes[0] & 0x10) != 0; // FILE_ATTRIBUTE_DIRECTORY
                System.out.println("  " + name[0] + (isDirectory ? "/" : ""));
                code = AppUtilsMSVM.nativeFindNextFile(handle[0], attributes, name);
            } while (code == ResultCodes.OK);
            if (code != ResultCodes.ERR_NO_MORE_FILES) System.out.println("  stopped: " + ResultCodes.describe(code));
        } finally {
            AppUtilsMSVM.nativeFindClose(handle[0]);
        }
    }

    /** Each volume's root, label, file system, size and free space. */
    static void listVolumes() {
        String[] roots = new String[26]; // GetLogicalDriveStrings knows drive letters only
        int[] count = new int[1];
        int code = AppUtilsMSVM.nativeGetVolumes(roots.length, count, roots);
        if (code != ResultCodes.OK) {
            System.out.println("volumes: " + ResultCodes.describe(code));
            return;
        }
        for (int i = 0; i < count[0]; ++i) {
            String[] names = new String[2];   // label, file system
            int[] values = new int[3];        // serial number, longest name, file-system flags
            long[] capacity = new long[2];    // total bytes, free bytes
            int info = AppUtilsMSVM.nativeGetVolumeInformation(roots[i], names, values);
            int cap = AppUtilsMSVM.nativeGetVolumeCapInfo(roots[i], capacity);
            StringBuilder line = new StringBuilder("  ").append(roots[i]);
            if (info == ResultCodes.OK) line.append(" \"").append(names[0]).append("\" ").append(names[1]);
            if (cap == ResultCodes.OK)
                line.append(", ").append(megabytes(capacity[1])).append(" free of ").append(megabytes(capacity[0]));
            else
                line.append(", capacity: ").append(ResultCodes.name(cap));
            System.out.println(line);
        }
    }

    /** The program that opens files of an extension, or why there is none. */
    static String programFor(String extension) {
        // The look-up makes an empty file of that type in this directory and
        // deletes it again; the directory must end with a separator.
        String tempDir = System.getProperty("java.io.tmpdir");
        if (!tempDir.endsWith(File.separator)) tempDir += File.separator;
        int[] appCount = new int[1];
        String[] apps = new String[1];
        int code = AppUtilsMSVM.nativeFindAppsByExtension(extension, tempDir, apps.length, 0, appCount, apps);
        return code == ResultCodes.OK && appCount[0] > 0 ? apps[0] : ResultCodes.describe(code);
    }

    /**
     * The shell's icon for a file type, size × size pixels (large icon), or
     * null when the shell has none. The pixels come opaque, row by row from
     * the top, transparent parts white.
     */
    static BufferedImage extensionIcon(String extension, int size) {
        int[] pixels = new int[size * size];
        int code = AppUtilsMSVM.nativeGetExtIcon(extension, 0, size, size, 0, 0, pixels);
        if (code != ResultCodes.OK) {
            System.out.println("icon of \"" + extension + "\": " + ResultCodes.describe(code));
            return null;
        }
        BufferedImage image = new BufferedImage(size, size, BufferedImage.TYPE_INT_ARGB);
        image.setRGB(0, 0, size, size, pixels, 0, size);
        return image;
    }

    private static String megabytes(long bytes) {
        return (bytes >> 20) + " MB";
    }
}
