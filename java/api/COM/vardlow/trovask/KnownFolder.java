package COM.vardlow.trovask;

import java.io.IOException;
import java.nio.file.Path;

/**
 * The user's and the system's folders where the shell says they are now
 * ({@code SHGetKnownFolderPath}): a folder the user moved to another drive, or
 * one redirected under {@code HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders}
 * (with {@code %USERPROFILE%} and other variables in it), answers where it went,
 * expanded, exactly in any characters.
 *
 * <pre>{@code
 * Path downloads = KnownFolder.DOWNLOADS.path();              // NoSuchFileException when it does not exist
 * Path startup = KnownFolder.STARTUP.createIfMissing();      // made (with those above it) when missing
 * }</pre>
 *
 * <p>The nearest in the JDK is {@code System.getProperty("user.home")}, which gives
 * the profile alone and says nothing of the folders in it or moved out of it.
 */
public enum KnownFolder {
    /** The user's documents. */
    DOCUMENTS,
    /** The user's downloads. */
    DOWNLOADS,
    /** The user's desktop. */
    DESKTOP,
    /** The user's pictures. */
    PICTURES,
    /** The user's music. */
    MUSIC,
    /** The user's videos. */
    VIDEOS,
    /** Application data that roams with the user ({@code AppData\Roaming}). */
    ROAMING_APP_DATA,
    /** Application data of this machine ({@code AppData\Local}). */
    LOCAL_APP_DATA,
    /** The programs' folder of the system's own architecture. */
    PROGRAM_FILES,
    /** The programs the user's session starts. */
    STARTUP,
    /** The user's "Send to" targets. */
    SEND_TO,
    /** The user's templates for new documents. */
    TEMPLATES,
    /** The system's fonts. */
    FONTS,
    /** The system's folder. */
    WINDOWS,
    /** The system's own programs and libraries ({@code system32}). */
    SYSTEM,
    /** The folder every user shares. */
    PUBLIC,
    /** Application data of every user ({@code ProgramData}). */
    PROGRAM_DATA,
    /** The 32-bit programs' folder of a 64-bit system (on a 32-bit one, the programs' folder). */
    PROGRAM_FILES_X86,
    /** The programs of the user's start menu. */
    START_MENU_PROGRAMS;

    /**
     * The folder's path as the system resolves it now; the folder is not made.
     *
     * @return its absolute path
     * @throws java.nio.file.NoSuchFileException when the folder does not exist now, naming its
     *         path (or, when the system defines no such folder, its name)
     * @throws TrovaskException when the shell cannot answer
     */
    public Path path() throws IOException {
        return WinPaths.toPath(resolve(false));
    }

    /**
     * The folder's path as {@link #path()}, as a Win32 path.
     *
     * @return its absolute Win32 path, such as {@code C:\Users\ann\Downloads}
     * @throws java.nio.file.NoSuchFileException as {@link #path()}
     * @throws TrovaskException as {@link #path()}
     */
    public String location() throws IOException {
        return resolve(false);
    }

    /**
     * The folder's path as {@link #path()}, making the folder, and those above it, when it is
     * missing.
     *
     * @return its absolute path, now an existing directory
     * @throws java.nio.file.NoSuchFileException when the system defines no such folder
     * @throws TrovaskException when the shell cannot answer or cannot make the folder
     */
    public Path createIfMissing() throws IOException {
        return WinPaths.toPath(resolve(true));
    }

    /**
     * The folder's path as {@link #createIfMissing()} (made when missing), as a Win32 path.
     *
     * @return its absolute Win32 path, now an existing directory
     * @throws java.nio.file.NoSuchFileException as {@link #createIfMissing()}
     * @throws TrovaskException as {@link #createIfMissing()}
     */
    public String locationCreated() throws IOException {
        return resolve(true);
    }

    private String resolve(boolean create) throws IOException {
        String operation = create ? "making the known folder " + name() : "finding the known folder " + name();
        String[] path = new String[1];
        int[] result = new int[1];
        int code = LayerNatives.nativeGetKnownFolder(ordinal(), create ? 1 : 0, path, result);
        if (code == ResultCodes.ERR_NO_MATCH)
            throw Failures.noSuchFile(path[0] == null || path[0].isEmpty() ? name() : path[0], operation);
        Failures.check(code, operation, "folder", name());
        return path[0];
    }
}
