package COM.vardlow.trovask;

/**
 * Desktop services of 32-bit Windows for Java: directories, volumes, file
 * information, shell links, version strings, programs and their verbs,
 * launching, URLs, shell icons and screen geometry.
 *
 * <p>Every native returns a result code (0 for success) and passes its outputs
 * back through arrays that the caller supplies.
 */
public final class AppUtilsMSVM {
    private AppUtilsMSVM() {}

    /** The system property that forces which native build is loaded. */
    public static final String LIBRARY_PROPERTY = "COM.vardlow.trovask.library";

    static {
        System.loadLibrary(libraryName());
    }

    /**
     * The native build that fits the running VM: the JNI build
     * {@code trovaskSN} for every VM but Microsoft's, whose raw native
     * interface wants {@code trovaskM2} (or {@code trovaskMS} on its oldest
     * releases). The property {@value #LIBRARY_PROPERTY} overrides the choice.
     */
    static String libraryName() {
        String forced = System.getProperty(LIBRARY_PROPERTY);
        if (forced != null && forced.length() > 0) return forced;
        String vendor = System.getProperty("java.vendor", "");
        if (vendor.indexOf("Microsoft") >= 0) return "trovaskM2";
        return "trovaskSN";
    }

    // Directory enumeration
    public static native int nativeFindFirstFile(String searchPath, int[] handleOut, int[] attributesOut, String[] nameOut);
    public static native int nativeFindNextFile(int findHandle, int[] attributesOut, String[] nameOut);
    public static native int nativeFindClose(int findHandle);

    // Volumes
    public static native int nativeGetVolumes(int maxCount, int[] count, String[] roots);
    public static native int nativeGetVolumeInformation(String rootPath, String[] names, int[] values);
    public static native int nativeGetVolumeFlags(String rootPath, int[] flags);
    public static native int nativeGetVolumeReadFlagsMask(String rootPath, int[] flags);
    public static native int nativeGetDriveDisplayName(String path, String[] displayName);
    public static native int nativeGetVolumeCapInfo(String rootPath, long[] capacity);
    public static native int nativeGetVolumeDate(int selector, String rootPath, int[] date);
    public static native int nativeSetVolumeLabel(String rootPath, String label);

    // File information
    public static native int nativeGetFileAttributes(String path, int[] attributes);
    public static native int nativeGetFileAttributesMask(String path, int[] mask);
    public static native int nativeGetExecutableType(String path, int[] type);
    public static native int nativeGetFileDate(int selector, String path, int[] date);

    // Shell links
    public static native int nativeResolveLinkFile(String linkPath, String[] resolvedPath, int reserved);
    public static native int nativeCreateFileAlias(String targetPath, String linkPath, int reserved);
    public static native int nativeCreateVolumeAlias(String targetPath, String linkPath, int reserved);

    // Version information
    public static native int nativeVIPGetFileVersionInfoStart(String path);
    public static native int nativeVIPVerQueryValue(int versionHandle, String valueName, String[] value);
    public static native int nativeVIPGetFileVersionInfoEnd(int versionHandle);

    // Launching applications
    public static native int nativeLaunchApp(String appPath, String reserved1, String reserved2, String template, int[] appData, int argCount, String[] args);

    // Finding applications and verbs
    public static native int nativeFindAppsByName(String fileName, int maxApps, int reserved, int[] appCount, String[] apps);
    public static native int nativeFindAppsByExtension(String extension, String tempDir, int maxApps, int reserved, int[] appCount, String[] apps);
    public static native int nativeFindVerbs(String appPath, String reserved, int maxVerbs, int[] verbCount, String[] verbs);

    // Controlling a running application
    public static native int nativeVerifyNativeAppData(int[] appData);
    public static native int nativeMoveApp(int[] appData, int action, int reserved);
    public static native int nativeQuitApp(int[] appData, int reserved);

    // URLs
    public static native int nativeLaunchURL(String url, String tempDir, int showMode, Object reserved);

    // Icons
    public static native int nativeGetVolumeIcon(String path, int iconSize, int width, int height, int extra1, int extra2, int[] pixels);
    public static native int nativeGetFileIcon(String path, int iconSize, int width, int height, int extra1, int extra2, int[] pixels);
    public static native int nativeGetExtIcon(String path, int iconSize, int width, int height, int extra1, int extra2, int[] pixels);

    // Monitors
    public static native int nativeGetMainMonitorInfo(int[] monitorInfo);
    public static native int nativeGetAllMonitorInfo(int[] monitorInfo, int maxMonitors, int[] monitorCount);
}
