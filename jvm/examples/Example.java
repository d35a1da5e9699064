package COM.vardlow.trovask.examples;

import COM.vardlow.trovask.AppUtilsMSVM;
import java.awt.image.BufferedImage;
import java.io.File;
import javax.imageio.ImageIO;

/**
 * A small application of AppUtilsMSVM: lists a directory and saves the
 * shell's icon for an extension as a PNG file.
 *   Example DIRECTORY [EXTENSION PNG-FILE]
 */
public final class Example {
    public static void main(String[] args) throws Exception {
        String dir = args.length > 0 ? args[0] : "C:\\windows";
        int[] handle = new int[1], attributes = new int[1];
        String[] name = new String[1];
        int rc = AppUtilsMSVM.nativeFindFirstFile(dir + "\\*", handle, attributes, name);
        System.out.printf("%s (java.vm.name %s, os.arch %s):%n", dir, System.getProperty("java.vm.name"),
                          System.getProperty("os.arch"));
        if (rc != 0) {
            System.out.printf("  nothing found: 0x%08x%n", rc);
        } else {
            do {
                System.out.printf("  %s%s%n", name[0], (attributes[0] & 0x10) != 0 ? "\\" : "");
            } while (AppUtilsMSVM.nativeFindNextFile(handle[0], attributes, name) == 0);
            AppUtilsMSVM.nativeFindClose(handle[0]);
        }
        if (args.length > 2) saveIcon(args[1], new File(args[2]));
    }

    private static void saveIcon(String extension, File png) throws Exception {
        final int size = 32;
        int[] pixels = new int[size * size];
        int rc;
        try {
            rc = AppUtilsMSVM.nativeGetExtIcon(extension, 0, size, size, 0, 0, pixels);
        } catch (UnsatisfiedLinkError e) {
            System.out.println("icon of " + extension + ": icons are not in this build yet");
            return;
        }
        if (rc != 0) {
            System.out.printf("icon of %s: 0x%08x%n", extension, rc);
            return;
        }
        BufferedImage image = new BufferedImage(size, size, BufferedImage.TYPE_INT_ARGB);
        image.setRGB(0, 0, size, size, pixels, 0, size);
        ImageIO.write(image, "png", png);
        System.out.println("icon of " + extension + ": " + png);
    }
}
