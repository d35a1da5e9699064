package COM.vardlow.trovask;

/**
 * Desktop services of 32-bit Windows for Java: directories, volumes, file
 * information, shell links, version strings, programs and their verbs,
 * launching, URLs, shell icons and screen geometry.
 *
 * <h2>Calling the natives</h2>
 * <p>Every native is {@code static}, returns a result code ({@link ResultCodes#OK},
 * 0, for success; the codes and their names are in {@link ResultCodes}) and
 * passes its outputs back through arrays that the caller allocates:
 * {@code int[]}, {@code long[]} and {@code String[]}. No native throws an
 * exception, and none passes a system error number to Java: each failing step
 * has a code of its own. Each native checks its arguments first, in the order
 * its description gives: a null reference, an array shorter than the minimum
 * stated for its parameter, or an int out of its range returns
 * {@link ResultCodes#ERR_BAD_ARGUMENT} at once, and nothing is written.
 * Unless a native's description says that an output is also written on
 * failure, outputs are written only on success and keep their contents
 * otherwise. Nothing is ever written beyond the end of an array.
 *
 * <p>Strings reach the system through the wide (UTF-16) functions of Win32.
 * Under JNI every string crosses exactly both ways, as its UTF-16 units: any
 * character passes, an unpaired surrogate too (a Windows name may hold one),
 * whatever the system's ANSI code page (1252 on Western systems, 932 on
 * Japanese ones); only U+0000 inside a string is refused with
 * {@link ResultCodes#ERR_BAD_ARGUMENT}, since it would end the text early.
 * Every name the library gives back is the name the system holds (a
 * directory entry by its long name, never a short one or a {@code ?}), and
 * any such name given to a native opens that entry. A string argument is cut
 * to its first 511 UTF-16 units (the URL of {@link #nativeLaunchURL}: 2047
 * bytes of its encoded form), never between the two halves of a pair; no
 * native reports the cut, and no more of a longer string is read than the
 * cut keeps. URLs leave with their characters beyond ASCII as their UTF-8
 * bytes written {@code %XX}, by every strategy. An absolute path of up to
 * those 511 units reaches the file-system natives (the search, attributes,
 * mask, dates, executable type and capacity) whole, also beyond the system's
 * 259-character limit: the library writes its {@code \\?\} form itself;
 * the shell's natives keep that limit.
 *
 * <p>Under RNI the Microsoft VM's strings are text of the system's ANSI code
 * page, as that VM makes them, cut at 511 bytes between characters; the
 * library converts them to UTF-16 and its answers back to the code page
 * without the system's best fit (which would turn U+FF02 into {@code "} and
 * U+2215 into {@code /} on Western code pages, past any check of the
 * caller): a character the code page cannot carry comes back as the code
 * page's default character, a directory entry whose long name holds one by
 * its short (8.3) name, which opens the same entry, and a link's target
 * whose path holds one is not given.
 *
 * <p>The library keeps almost nothing between calls. A directory search and a
 * version block reach Java as non-zero ints, which Java passes back and must
 * end exactly once ({@link #nativeFindClose}, {@link #nativeVIPGetFileVersionInfoEnd});
 * a launched program is described by a five-int record that Java keeps
 * ({@link #nativeLaunchApp}). The natives run on the calling thread and may be
 * called from several threads at once; the ones that block are
 * {@link #nativeLaunchURL} (up to 60 seconds waiting for a browser's DDE
 * answer) and, for as long as a debug-output viewer takes to read each
 * message, any native that logs a diagnostic line.
 *
 * <h2>The three builds</h2>
 * <p>One source tree makes three DLLs: {@code trovaskSN} for virtual machines
 * that bind natives through JNI, and {@code trovaskM2} and {@code trovaskMS}
 * for the Microsoft VM's raw native interface (RNI, interface versions
 * 0x20000 and 0). The natives, their checks and their codes are the same in
 * all three, with these differences, which each native's description repeats
 * where they apply:
 * <ul>
 * <li>RNI compares array lengths as unsigned numbers, JNI as signed ones:
 *     where a minimum length is computed from an int that has no range test
 *     of its own (a negative {@code maxCount} of {@link #nativeGetVolumes}, a
 *     negative {@code maxMonitors} of {@link #nativeGetAllMonitorInfo}, a
 *     negative {@code width} &times; {@code height} of the icon natives), the
 *     RNI builds return {@link ResultCodes#ERR_BAD_ARGUMENT} where the JNI
 *     build's test passes.</li>
 * <li>Under JNI strings cross as their exact UTF-16; under RNI they are
 *     the code page's text that the Microsoft VM's {@code javaString2CString}
 *     and {@code makeJavaString} give and take.</li>
 * </ul>
 *
 * <h2>Loading</h2>
 * <p>The class loads exactly one build, in its static initializer:
 * <ol>
 * <li>The build follows the running VM: {@code trovaskM2} when
 *     {@code java.vendor} names Microsoft, {@code trovaskSN} for every other
 *     VM. The system property {@value #LIBRARY_PROPERTY} forces the choice;
 *     its value must be {@code trovaskSN}, {@code trovaskM2} or
 *     {@code trovaskMS} (for a Microsoft VM that accepts only RNI version 0),
 *     for example {@code java -DCOM.vardlow.trovask.library=trovaskMS ...}.
 *     Any other value stops the load.</li>
 * <li>The DLL follows the VM's architecture ({@code os.arch}): a 32-bit VM
 *     ({@code x86}) gets the 32-bit DLLs, a 64-bit VM ({@code amd64}) the
 *     64-bit {@code trovaskSN}. The RNI builds exist in 32 bits only, since
 *     the Microsoft VM does: forcing one on a 64-bit VM stops the load, as
 *     does any other architecture.</li>
 * <li>Only when the system property {@value #USE_LIBRARY_PATH_PROPERTY} is
 *     {@code true} and a directory of {@code java.library.path} holds the
 *     build (the file {@code System.mapLibraryName} names,
 *     {@code trovaskSN.dll} on Windows), that file is loaded with
 *     {@code System.loadLibrary}: on Windows the VM builds that path from
 *     {@code PATH} and the working directory, so by default a DLL found there
 *     is not trusted. The Microsoft VM always loads by name from its DLL
 *     search path.</li>
 * <li>Otherwise the DLL is taken from the jar ({@code COM/vardlow/trovask/native/x86/}
 *     or {@code native/amd64/}), compared with the SHA-256 digest of that
 *     DLL which the jar's classes were built with (a file of that name that
 *     a jar earlier on the class path holds is refused), and written once to
 *     a directory of its own named after the user, the library's version
 *     and a digest of the DLL's content
 *     ({@code trovask-ann-1.1.0-0123456789abcdef}), so that neither other
 *     users nor other versions share it. That directory lies below
 *     {@code java.io.tmpdir} only when no other user can rename or replace
 *     what lies there (only its owner may write it, or it is sticky, and so
 *     is each directory above it); else below {@code %LOCALAPPDATA%\trovask}
 *     ({@code ~/.trovask} on other systems), which is made for the user
 *     alone. A volume that keeps no owners is never used. The directory is
 *     made for the user alone and checked once made; later runs find the
 *     file there and write nothing (a read-only temporary directory will
 *     do). Where anything but the library's own directory holds that name
 *     (another user's entry; a file, a hard link or a link of the user's
 *     own; a directory others may change), it is left as it is and a fresh
 *     private directory beside it is used instead. A file in that directory
 *     that the loader did not write (writable by others, a link, other
 *     content) is refused and left as it is. The file is then loaded with
 *     {@code System.load}: the file compared is the file loaded, as no other
 *     user can change its directory.</li>
 * </ol>
 * <p>A failure of any step throws {@link UnsatisfiedLinkError} from the
 * first use of the class, with the reason in its message.
 * {@link #loadedLibrary()} tells which build was loaded and from where.
 *
 * @see ResultCodes
 */
public final class AppUtilsMSVM {
    private AppUtilsMSVM() {}

    /**
     * The system property that forces which native build is loaded:
     * {@code trovaskSN} (JNI), {@code trovaskM2} or {@code trovaskMS} (RNI).
     */
    public static final String LIBRARY_PROPERTY = "COM.vardlow.trovask.library";

    /**
     * The system property that lets a VM other than Microsoft's load the
     * build from {@code java.library.path}: only when it is {@code true}.
     * By default the jar's own copy is loaded, whatever the path holds.
     */
    public static final String USE_LIBRARY_PATH_PROPERTY = "COM.vardlow.trovask.useLibraryPath";

    static {
        NativeLoader.load();
    }

    /**
     * Which build was loaded and from where, for diagnostics: for example
     * {@code "trovaskSN from C:\Users\ann\AppData\Local\Temp\trovask-ann-1.1.0-0123456789abcdef\trovaskSN.dll"}.
     *
     * @return the build's name and the file or the path it came from
     */
    public static String loadedLibrary() {
        return NativeLoader.loaded();
    }

    // ---- Directory enumeration ---------------------------------------------
    // A search runs through FindFirstFileW / FindNextFileW / FindClose; Java
    // holds it by a small int id of the library's own (the system's handle is
    // a pointer, too wide for an int on 64-bit Windows), and closes every
    // handle it was given.

    /**
     * Opens a directory search and reports its first entry. The path goes to
     * {@code FindFirstFileW} as it is: a file or directory name, or a pattern
     * with {@code *} and {@code ?} in its last component ({@code C:\dir\*}).
     * Entries come in the file system's order, "." and ".." included when the
     * pattern matches them; names are the long names (up to 259 characters),
     * exactly as the system holds them under JNI. Under RNI an entry whose
     * long name holds a character the system's code page cannot carry is
     * reported by its short (8.3) name when it has one, so that the name Java
     * receives opens the same entry; with no short name it is reported with
     * the code page's default character ({@code ?}) in each such place.
     * {@link ResultCodes#ERR_NO_MATCH} means the system found nothing: no
     * entry matches, or the directory does not exist; a search the system
     * could not make (no search handles or memory left, access denied) is
     * {@link ResultCodes#ERR_FIND_FIRST}.
     *
     * <p>On success the search is open: pass the handle to
     * {@link #nativeFindNextFile} for the following entries and to
     * {@link #nativeFindClose} exactly once, whatever the later calls return.
     * On failure nothing is written and there is nothing to close.
     *
     * @param searchPath the path or pattern searched; not null
     * @param handleOut at least 1 element; element 0 receives the search handle (never 0,
     *        never negative, never a result code; a closed handle's value is not given out
     *        again soon)
     * @param attributesOut at least 1 element; element 0 receives the first entry's Win32
     *        attribute word ({@code FILE_ATTRIBUTE_...} bits, unchanged: 0x10 directory,
     *        0x2 hidden, ...)
     * @param nameOut at least 1 element; element 0 receives the first entry's name
     * @return 0; {@link ResultCodes#ERR_NO_MATCH} when nothing matches or the path does not
     *         exist (an empty path included); {@link ResultCodes#ERR_FIND_FIRST} when the
     *         system could not make the search;
     *         {@link ResultCodes#ERR_BAD_ARGUMENT} for a null argument or an array of
     *         length 0 (no search is opened); {@link ResultCodes#ERR_NO_MEMORY}
     *         when the VM runs out of memory for a string or an array (JNI build), or
     *         65,535 searches and version blocks are open at once
     */
    public static native int nativeFindFirstFile(String searchPath, int[] handleOut, int[] attributesOut, String[] nameOut);

    /**
     * Reports the next entry of an open search. The end of the search is
     * {@link ResultCodes#ERR_NO_MORE_FILES}; the handle then stays open and
     * must still be closed. On every failure nothing is written.
     *
     * @param findHandle a handle from {@link #nativeFindFirstFile}, still open (see
     *        {@link #nativeFindClose} for what other values get); not 0
     * @param attributesOut at least 1 element; element 0 receives the entry's attribute word
     * @param nameOut at least 1 element; element 0 receives the entry's name
     * @return 0; {@link ResultCodes#ERR_NO_MORE_FILES} at the end of the search;
     *         {@link ResultCodes#ERR_FIND_NEXT} when {@code FindNextFileW} fails otherwise
     *         or the handle names no open search (made up, such as -1, or already closed);
     *         {@link ResultCodes#ERR_BAD_ARGUMENT} (checked in this order) for a null or
     *         empty {@code attributesOut} or {@code nameOut}, or a handle of 0;
     *         {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a string or an
     *         array (JNI build)
     */
    public static native int nativeFindNextFile(int findHandle, int[] attributesOut, String[] nameOut);

    /**
     * Ends a search. The handle is dead afterwards and must not be passed again.
     *
     * <p><b>Handles are ids, not pointers.</b> A search handle is a small id
     * of the library's handle table, never a system pointer, so no value Java
     * passes can make the system read memory it does not own: a value that
     * never was a handle, or one already closed, is answered as -1 is
     * ({@link ResultCodes#ERR_FIND_NEXT} from {@link #nativeFindNextFile}, 0
     * here). Closing a search while another thread is inside
     * {@link #nativeFindNextFile} with it is safe: the search ends when that
     * call returns. A closed id is not given out again until 8,192 &times;
     * (65,535 &minus; <i>n</i>) more handles were opened, <i>n</i> the most
     * open at once meanwhile (about 2<sup>29</sup> for a program that keeps
     * a few open), so a handle kept long after its close may in the end name
     * another search: keep each handle with one owner that closes it once
     * ({@link DirectorySearch} does).
     *
     * @param findHandle a handle from {@link #nativeFindFirstFile}; not 0
     * @return 0 for every non-zero handle, an open search or not (closing twice does no
     *         harm); {@link ResultCodes#ERR_BAD_ARGUMENT} for 0
     */
    public static native int nativeFindClose(int findHandle);

    // ---- Volumes --------------------------------------------------------------
    // A volume is named by its root path: a drive letter, a colon, a backslash.

    /**
     * Lists the root paths ({@code C:\}) of the drives whose root directory
     * can be searched and holds at least one entry, in drive-letter order; a
     * drive without a medium, an unreachable one and one with an empty root are
     * left out. The list is never cut to {@code maxCount}: at most 26 drives
     * exist, so an array of 26 always suffices. Each drive is probed, so the
     * call takes as long as the slowest drive takes to answer.
     *
     * <p>On success elements 0 to {@code count[0]} - 1 of {@code roots} receive
     * the paths and the other elements are not touched. After
     * {@link ResultCodes#ERR_DRIVE_STRINGS} or {@link ResultCodes#ERR_NO_MEMORY}
     * {@code count[0]} is 0; {@code roots} is untouched, but for the paths
     * stored before the VM ran out of memory (JNI build). After
     * {@link ResultCodes#ERR_BAD_ARGUMENT} nothing is written, <b>{@code count[0]}
     * included</b>: it keeps what it held, both for a failed argument check and
     * for a list with more entries than {@code roots} has elements.
     *
     * <p>JNI and RNI differ for a negative {@code maxCount}: the JNI build
     * compares the length of {@code roots} with it as a signed number and lets
     * it pass; the RNI builds compare unsigned and return
     * {@link ResultCodes#ERR_BAD_ARGUMENT}.
     *
     * @param maxCount the number of elements the caller provides in {@code roots}
     * @param count at least 1 element; element 0 receives the number of volumes listed
     * @param roots at least {@code maxCount} elements; receives the root paths from element 0 on
     * @return 0; {@link ResultCodes#ERR_DRIVE_STRINGS} when {@code GetLogicalDriveStringsA}
     *         fails or needs more than 512 bytes; {@link ResultCodes#ERR_NO_MEMORY} when the
     *         list cannot be allocated, or the VM runs out of memory for a string (JNI build);
     *         {@link ResultCodes#ERR_BAD_ARGUMENT} for a null or empty {@code count}, a
     *         {@code roots} that is null or shorter than {@code maxCount}, or more volumes
     *         than {@code roots} holds
     */
    public static native int nativeGetVolumes(int maxCount, int[] count, String[] roots);

    /**
     * Reads a volume's label, file-system name, serial number, longest
     * file-name component and file-system flags ({@code GetVolumeInformationA}).
     * Outputs are written only on success.
     *
     * @param rootPath the volume's root path; not null
     * @param names at least 2 elements; element 0 receives the label ("" for none),
     *        element 1 the file system's name ("NTFS", "FAT32", ...)
     * @param values at least 3 elements; receive the serial number, the maximum length of
     *        a file-name component and the system's own file-system flags
     *        ({@code FS_...} bits, unchanged), each as a 32-bit int
     * @return 0; {@link ResultCodes#ERR_VOLUME_INFO} when the volume cannot be read (no
     *         such drive, no medium); {@link ResultCodes#ERR_BAD_ARGUMENT} for a null
     *         {@code rootPath}, a {@code names} shorter than 2 or a {@code values} shorter
     *         than 3; {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a
     *         string or an array (JNI build)
     */
    public static native int nativeGetVolumeInformation(String rootPath, String[] names, int[] values);

    /**
     * Folds a volume's drive type and five file-system capabilities into one
     * flag word of the library's own (not the system's {@code FS_...} bits: the
     * first two are swapped).
     *
     * <p>The word's bits: 0x1 file names keep their case ({@code FS_CASE_IS_PRESERVED}),
     * 0x2 names are case-sensitive ({@code FS_CASE_SENSITIVE}), 0x4 names are stored in
     * Unicode, 0x8 files can be compressed, 0x10 the volume is compressed; and one bit
     * for the drive type: 0x20 removable, 0x40 fixed, 0x80 remote, 0x100 CD-ROM,
     * 0x200 RAM disk. All other bits are 0.
     *
     * <p>{@code flags[0]} is written on every outcome but a failed argument check:
     * 0 when the path is no drive's root, the drive-type bit alone when the volume
     * cannot be read.
     *
     * @param rootPath the volume's root path; not null (a directory below the root is no root)
     * @param flags at least 1 element; element 0 receives the flag word
     * @return 0; {@link ResultCodes#ERR_NO_DRIVE} when {@code GetDriveTypeA} finds no drive
     *         at that root; {@link ResultCodes#ERR_VOLUME_INFO} when the volume cannot be read
     *         (for instance a CD drive without a disc); {@link ResultCodes#ERR_BAD_ARGUMENT}
     *         for a null {@code rootPath} or a null or empty {@code flags};
     *         under JNI, {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a
     *         string or an array
     */
    public static native int nativeGetVolumeFlags(String rootPath, int[] flags);

    /**
     * The same as {@link #nativeGetVolumeFlags}, under another name: the same
     * work, the same flag word and the same codes.
     *
     * <p>The word's bits: 0x1 file names keep their case ({@code FS_CASE_IS_PRESERVED}),
     * 0x2 names are case-sensitive ({@code FS_CASE_SENSITIVE}), 0x4 names are stored in
     * Unicode, 0x8 files can be compressed, 0x10 the volume is compressed; and one bit
     * for the drive type: 0x20 removable, 0x40 fixed, 0x80 remote, 0x100 CD-ROM,
     * 0x200 RAM disk. All other bits are 0.
     *
     * <p>{@code flags[0]} is written on every outcome but a failed argument check:
     * 0 when the path is no drive's root, the drive-type bit alone when the volume
     * cannot be read.
     *
     * @param rootPath the volume's root path; not null (a directory below the root is no root)
     * @param flags at least 1 element; element 0 receives the flag word
     * @return 0; {@link ResultCodes#ERR_NO_DRIVE} when {@code GetDriveTypeA} finds no drive
     *         at that root; {@link ResultCodes#ERR_VOLUME_INFO} when the volume cannot be read
     *         (for instance a CD drive without a disc); {@link ResultCodes#ERR_BAD_ARGUMENT}
     *         for a null {@code rootPath} or a null or empty {@code flags};
     *         under JNI, {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a
     *         string or an array
     */
    public static native int nativeGetVolumeReadFlagsMask(String rootPath, int[] flags);

    /**
     * The name under which the shell shows a drive or any other path
     * ({@code SHGetFileInfoA} with {@code SHGFI_DISPLAYNAME}), such as
     * "Local Disk (C:)".
     *
     * <p>{@code displayName[0]} is written on every outcome but a failed argument
     * check: "" when the shell knows no name.
     *
     * @param path a drive's root path, or any path the shell can name; not null
     * @param displayName at least 1 element; element 0 receives the display name
     * @return 0; <b>-1</b> (not a result code) when the shell knows no display name, for
     *         instance for a path that does not exist; {@link ResultCodes#ERR_BAD_ARGUMENT}
     *         for a null argument or an empty {@code displayName};
     *         {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a string or an
     *         array (JNI build)
     */
    public static native int nativeGetDriveDisplayName(String path, String[] displayName);

    /**
     * A volume's size and free space in bytes, from {@code GetDiskFreeSpaceA}:
     * total (or free) clusters &times; sectors per cluster &times; bytes per sector,
     * computed in 64 bits, so sizes beyond 4 GB come out whole.
     *
     * <p>Both elements are written on every outcome but a failed argument check:
     * 0 and 0 when the volume cannot be read.
     *
     * @param rootPath the volume's root path; not null
     * @param capacity at least 2 elements; element 0 receives the total size, element 1 the
     *        free space
     * @return 0; {@link ResultCodes#ERR_DISK_FREE_SPACE} when the volume cannot be read (for
     *         instance no medium in the drive); {@link ResultCodes#ERR_BAD_ARGUMENT} for a null
     *         argument or a {@code capacity} shorter than 2;
     *         under JNI, {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a
     *         string or an array
     */
    public static native int nativeGetVolumeCapInfo(String rootPath, long[] capacity);

    /**
     * Not provided: checks its arguments, then always returns
     * {@link ResultCodes#ERR_OPERATION_FAILED}. No volume date is read and
     * {@code date} is never written.
     *
     * @param selector 0, 1 or 2
     * @param rootPath the volume's root path; not null
     * @param date at least 6 elements; never written
     * @return {@link ResultCodes#ERR_OPERATION_FAILED}; {@link ResultCodes#ERR_BAD_ARGUMENT}
     *         for a null {@code rootPath}, a {@code date} that is null or shorter than 6, or a
     *         selector other than 0, 1 and 2 (checked in this order);
     *         under JNI, {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a
     *         string or an array
     */
    public static native int nativeGetVolumeDate(int selector, String rootPath, int[] date);

    /**
     * Not provided: checks its arguments, then always returns
     * {@link ResultCodes#ERR_OPERATION_FAILED}. The volume keeps its label.
     *
     * @param rootPath the volume's root path; not null
     * @param label the new label; not null
     * @return {@link ResultCodes#ERR_OPERATION_FAILED}; {@link ResultCodes#ERR_BAD_ARGUMENT}
     *         for a null argument;
     *         under JNI, {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a
     *         string or an array
     */
    public static native int nativeSetVolumeLabel(String rootPath, String label);

    // ---- File information ------------------------------------------------------

    /**
     * A word of three attribute bits of the library's own: 0x1 executable (the
     * path is no directory and ends in ".exe", in any case; the content is not
     * read), 0x2 directory, 0x4 hidden. All other bits are 0.
     *
     * <p>{@code attributes[0]} is written on every outcome but a failed argument
     * check: 0 when the path cannot be read.
     *
     * @param path the file or directory; not null
     * @param attributes at least 1 element; element 0 receives the attribute word
     * @return 0; {@link ResultCodes#ERR_FILE_ATTRIBUTES} when {@code GetFileAttributesA}
     *         fails (no such file, no access); {@link ResultCodes#ERR_BAD_ARGUMENT} for a null
     *         argument or an empty {@code attributes};
     *         under JNI, {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a
     *         string or an array
     */
    public static native int nativeGetFileAttributes(String path, int[] attributes);

    /**
     * The bits that {@link #nativeGetFileAttributes} can report: always 7.
     *
     * @param path any path, not read; but not null
     * @param mask at least 1 element; element 0 receives 7
     * @return 0; {@link ResultCodes#ERR_BAD_ARGUMENT} for a null argument or an empty
     *         {@code mask};
     *         under JNI, {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a
     *         string or an array
     */
    public static native int nativeGetFileAttributesMask(String path, int[] mask);

    /**
     * The kind of executable a file is, as {@code GetBinaryTypeA} classifies it:
     * 0 a 32-bit Windows program (or any kind this list does not name, 64-bit
     * programs among them), 1 MS-DOS, 2 16-bit Windows, 3 a PIF file of an
     * MS-DOS program, 4 POSIX, 5 16-bit OS/2.
     *
     * <p>{@code type[0]} is written on every outcome but a failed argument check:
     * 0 when the file is no executable.
     *
     * @param path the file; not null
     * @param type at least 1 element; element 0 receives the kind
     * @return 0; {@link ResultCodes#ERR_NOT_EXECUTABLE} when the file is missing, unreadable
     *         or no executable the system recognises; {@link ResultCodes#ERR_BAD_ARGUMENT} for a
     *         null argument or an empty {@code type};
     *         under JNI, {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a
     *         string or an array
     */
    public static native int nativeGetExecutableType(String path, int[] type);

    /**
     * One of a file's times as six calendar fields of the MS-DOS date and time,
     * in UTC: year (1980 to 2107), month (1 to 12), day (1 to 31), hour, minute,
     * second (always even). The file is opened for reading, sharing with other
     * readers only, for the length of the call; a directory cannot be opened so,
     * nor can a file that another process holds open for writing.
     * {@code date} is written only on success.
     *
     * @param selector 0 creation time, 1 last-write time, 2 last-access time
     * @param path the file; not null
     * @param date at least 6 elements; elements 0 to 5 receive the fields
     * @return 0; {@link ResultCodes#ERR_FILE_OPEN} when the file cannot be opened for reading;
     *         {@link ResultCodes#ERR_FILE_TIME} when {@code GetFileTime} fails;
     *         {@link ResultCodes#ERR_TIME_CONVERSION} for a time outside the MS-DOS range;
     *         {@link ResultCodes#ERR_BAD_ARGUMENT} for a null {@code path}, a {@code date} that
     *         is null or shorter than 6, or a selector other than 0, 1 and 2 (checked in this
     *         order);
     *         under JNI, {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a
     *         string or an array
     */
    public static native int nativeGetFileDate(int selector, String path, int[] date);

    // ---- Shell links ----------------------------------------------------------
    // Through the shell's link object (COM); each call enters a single-threaded
    // apartment on the calling thread and leaves it before it returns.
    // Threads that suit: any thread in no COM apartment (plain Java threads)
    // or in a single-threaded one; on a thread of a multithreaded apartment
    // every call returns errOperationFailed. Resolving may block the thread in
    // a dialog of the shell.

    /**
     * Reads a shell link file, lets the shell resolve it and reports its target
     * in short (8.3) form. The shell may search for a moved target and show its
     * own dialog while doing so.
     *
     * <p>{@code resolvedPath[0]} is written on every outcome but a failed argument
     * check: "" when the link is not resolved, also when the shell gives no
     * file-system path for it (an object without one, a target longer than
     * the path buffer), which is refused with
     * {@link ResultCodes#ERR_OPERATION_FAILED}: an empty path names no target.
     *
     * <p><b>Threads:</b> the call enters a single-threaded COM apartment on the
     * calling thread and leaves it before it returns, so it suits any thread
     * that is in no apartment (plain Java threads are in none) or in a
     * single-threaded one, and calls on several threads at once do not
     * interfere. On a thread of a multithreaded apartment it returns
     * {@link ResultCodes#ERR_OPERATION_FAILED}. The shell may show a dialog
     * while it searches for a moved target, blocking the thread until the
     * user answers: call it where a wait for the user is acceptable, not on a
     * thread that must answer quickly.
     *
     * @param linkPath the link file; not null. A path that does not fit 260 UTF-16 units
     *        with its terminator is refused with {@link ResultCodes#ERR_OPERATION_FAILED}
     * @param resolvedPath at least 1 element; element 0 receives the target's path
     * @param reserved not read
     * @return 0; {@link ResultCodes#ERR_OPERATION_FAILED} when a COM step fails (no such
     *         file, not a link, COM cannot start on this thread, for instance because it
     *         belongs to a multithreaded apartment) or the link gives no path;
     *         {@link ResultCodes#ERR_BAD_ARGUMENT} for a
     *         null {@code linkPath} or a null or empty {@code resolvedPath};
     *         {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a string or an
     *         array (JNI build)
     */
    public static native int nativeResolveLinkFile(String linkPath, String[] resolvedPath, int reserved);

    /**
     * Writes a shell link file that refers to a path.
     *
     * <p>The link carries only the target path and an empty description; its
     * other settings are the shell's defaults. Threads: as
     * {@link #nativeResolveLinkFile}, without the dialog.
     *
     * @param targetPath the file, directory or volume root the link refers to; not null
     * @param linkPath the link file to write, as a rule ending in ".lnk"; not null. A path that
     *        does not fit 260 UTF-16 units with its terminator is refused with
     *        {@link ResultCodes#ERR_OPERATION_FAILED}
     * @param reserved not read
     * @return 0; {@link ResultCodes#ERR_OPERATION_FAILED} when a COM step fails or the link
     *         cannot be saved (for instance its folder does not exist);
     *         {@link ResultCodes#ERR_BAD_ARGUMENT} for a null string;
     *         under JNI, {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a
     *         string or an array
     */
    public static native int nativeCreateFileAlias(String targetPath, String linkPath, int reserved);

    /**
     * The same as {@link #nativeCreateFileAlias}, under another name: the same
     * link file for the same arguments.
     *
     * <p>The link carries only the target path and an empty description; its
     * other settings are the shell's defaults. Threads: as
     * {@link #nativeResolveLinkFile}, without the dialog.
     *
     * @param targetPath the file, directory or volume root the link refers to; not null
     * @param linkPath the link file to write, as a rule ending in ".lnk"; not null. A path that
     *        does not fit 260 UTF-16 units with its terminator is refused with
     *        {@link ResultCodes#ERR_OPERATION_FAILED}
     * @param reserved not read
     * @return 0; {@link ResultCodes#ERR_OPERATION_FAILED} when a COM step fails or the link
     *         cannot be saved (for instance its folder does not exist);
     *         {@link ResultCodes#ERR_BAD_ARGUMENT} for a null string;
     *         under JNI, {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a
     *         string or an array
     */
    public static native int nativeCreateVolumeAlias(String targetPath, String linkPath, int reserved);

    // ---- Version information --------------------------------------------------
    // A version block is read once, queried any number of times, and ended.

    /**
     * Reads the whole version resource of a file into a block and returns a
     * handle to it. Query it with {@link #nativeVIPVerQueryValue} and release
     * it with {@link #nativeVIPGetFileVersionInfoEnd} exactly once; a block
     * never ended stays allocated until the process ends.
     *
     * <p><b>Not a result code on success:</b> the returned int is the handle.
     *
     * @param path the file
     * @return the version handle (never 0, never negative, never a result code); 0 for every
     *         failure, so that no code is taken for a handle: a null path, a file that has no
     *         version resource or cannot be read, a block that cannot be allocated or named
     *         (65,535 searches and version blocks open at once), or (JNI build) a VM out of
     *         memory for the path (the reason goes to the diagnostic channel only;
     *         {@link ResultCodes#ERR_BAD_ARGUMENT}, {@link ResultCodes#ERR_NO_VERSION_INFO},
     *         {@link ResultCodes#ERR_VERSION_INFO_READ} and {@link ResultCodes#ERR_NO_MEMORY}
     *         never reach Java from here)
     */
    public static native int nativeVIPGetFileVersionInfoStart(String path);

    /**
     * Looks up one string value of a version block, such as "FileVersion",
     * "ProductName" or "CompanyName", under the first language and code page of
     * the resource's translation list only ({@code \StringFileInfo\040904b0\name}).
     * The value is read no further than the length the version API gives for
     * it, terminated or not (a crafted resource need not end its text). A value
     * longer than 511 bytes is cut to 511. {@code value} is written only
     * on success, and the block stays valid after a failure.
     *
     * @param versionHandle a handle from {@link #nativeVIPGetFileVersionInfoStart}, not ended
     *        yet (see {@link #nativeVIPGetFileVersionInfoEnd} for the misuses the VM does not
     *        survive); not 0
     * @param valueName the value's name; not null. A name too long for the 512-byte sub-block
     *        path is refused with {@link ResultCodes#ERR_VERSION_VALUE}
     * @param value at least 1 element; element 0 receives the value ("" for an empty one)
     * @return 0; {@link ResultCodes#ERR_VERSION_VALUE} when the resource has no translation
     *         list or no such value under its first translation, or the handle names no
     *         block (made up or already ended);
     *         {@link ResultCodes#ERR_BAD_ARGUMENT} for a null {@code valueName}, a null or empty
     *         {@code value}, or a handle of 0 (checked in this order);
     *         {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a string or an
     *         array (JNI build)
     */
    public static native int nativeVIPVerQueryValue(int versionHandle, String valueName, String[] value);

    /**
     * Releases a version block. The handle is dead afterwards.
     *
     * <p><b>Handles are ids, not pointers.</b> A version handle is a small
     * id of the library's handle table, never the block's address: a value
     * that never was a handle, or one already ended, gets
     * {@link ResultCodes#ERR_VERSION_VALUE} from {@link #nativeVIPVerQueryValue}
     * and 0 here, and ending a block while another thread queries it frees
     * the block when that query returns. As with searches (one table holds
     * both), an ended id comes back only after 8,192 &times; (65,535 &minus;
     * <i>n</i>) more handles were opened; {@link VersionInfo} keeps a block
     * with one owner and ends it once.
     *
     * @param versionHandle a handle from {@link #nativeVIPGetFileVersionInfoStart}; not 0
     * @return 0 for every non-zero handle, a block or not (ending twice does no harm);
     *         {@link ResultCodes#ERR_BAD_ARGUMENT} for 0
     */
    public static native int nativeVIPGetFileVersionInfoEnd(int versionHandle);

    // ---- Launching applications -----------------------------------------------

    /**
     * Starts a program as a new process ({@code CreateProcessW}, with exactly the
     * command line built) and hands back the record that identifies it, for
     * {@link #nativeVerifyNativeAppData}, {@link #nativeMoveApp} and
     * {@link #nativeQuitApp}. Text crosses as UTF-16 in the JNI build, so a
     * program path or a document outside the code page works; the RNI builds
     * take the VM's code page text, converted by whole characters.
     *
     * <p>The command line is the program's short (8.3) path followed by the part
     * of {@code template} after the program's name: the program's name ends at
     * the first ".exe" that a double quote, a space, a tab or the end follows
     * (case-sensitive; ".EXE" only if there is no such ".exe"), and the text
     * after it and any double quotes right after it is copied, with each
     * placeholder ({@code %} and digits) replaced by the next argument in
     * order, whatever its digit. Each argument reaches the program as exactly
     * its text, within the one word its placeholder stands in, as the
     * program's C runtime splits the line (backslashes before a quote,
     * {@code ""} inside quotes): inside the template's quotes
     * ({@code "%1"}, {@code "/file=%1"}) it is put as it is, its trailing
     * backslashes doubled where a quote follows; outside them ({@code %1},
     * {@code --in=%1}) it is put in quotes of its own where it holds a space
     * or a tab or is empty. A quoted placeholder beyond the arguments is
     * dropped with its quotes ({@code "%2"}), a bare one alone; arguments
     * beyond the placeholders are not used. The short path is put in double
     * quotes when it holds a space (it has no short form). A template as
     * {@link #nativeFindVerbs} returns it, such as
     * {@code "C:\Program Files\Ed\ed.exe" "%1"}, gives the short path, a space
     * and the first argument in quotes. The process inherits no handle of the
     * host: its standard handles are the host's console, opened afresh, when
     * the host has one, else none (so a value that {@code GetStdHandle} still
     * answers after the VM closed a standard handle never reaches it). It
     * gets the host's environment and current directory, and is shown
     * normally.
     *
     * <p><b>Refused, not cut:</b> a command line that would be longer than 511
     * characters, an argument that holds a double quote, an argument that no
     * command line gives the program as exactly its text in its word (after a
     * template quote that closes just before the placeholder, as in
     * {@code "/t "%1"}, a space in it would split it), template text glued to
     * the program's name ({@code "viewer.exe".bat}: the line would name
     * another file), and a program path that holds a double quote or is empty
     * all return {@link ResultCodes#ERR_BAD_ARGUMENT} and start nothing. Only the
     * arguments that placeholders use are read at all (so a launch takes no
     * more memory than its command line can hold, whatever {@code argCount}
     * is); unused ones may be anything, null included. A template longer than
     * 511 UTF-16 units (RNI: bytes of the code page) is refused, since a cut
     * one would be another command; each argument is cut to 511 (an argument
     * that long makes the command line too long as soon as it is used).
     *
     * <p><b>The ANSI line.</b> A program that reads its command line in the
     * ANSI code page ({@code GetCommandLineA}, {@code WinMain}'s
     * {@code lpCmdLine}) gets the system's best-fit conversion of it, where a
     * look-alike becomes a quote, a blank or a backslash (U+FF02, U+3000,
     * U+FF3C; U+00A5 under 932). The line must split the same in that form
     * too: an argument holding what reads there as a double quote is
     * refused, one holding what reads as a blank is quoted, and one whose
     * ANSI form would escape the template's quote or otherwise move a word
     * boundary is refused with {@link ResultCodes#ERR_BAD_ARGUMENT}.
     *
     * <p><b>Wildcards.</b> A program built with the C runtime's wildcard
     * expansion replaces an argument holding {@code *} or {@code ?} by the
     * names it matches, quoted or not. No file name holds those characters,
     * so a document path never does; other text with them reaches such a
     * program as many words, or none.
     *
     * <p><b>Batch programs</b> ({@code .bat}, {@code .cmd}, in any case) run
     * under {@code cmd.exe}, which reads the command line again; so does
     * {@code cmd.exe} named as the program ({@code cmd} or {@code cmd.exe},
     * in any case), which gets the same rules. Each argument
     * reaches the batch file as one parameter of exactly its text, or the
     * launch is refused with {@link ResultCodes#ERR_BAD_ARGUMENT} and nothing
     * starts: refused anywhere are {@code %} and {@code !} (expanded even
     * inside quotes) and control characters; outside quotes, as
     * {@code cmd.exe} reads them ({@code ^"} opens none), also spaces, tabs,
     * {@code , ; =} (they split parameters), {@code & | < > ^ ( )} (they
     * chain or redirect commands) and an empty argument. In a quoted
     * placeholder a document path with spaces, parentheses or {@code &}
     * arrives whole ({@code %~1} in the batch file is the text); a final
     * backslash is not doubled there. The batch file's path is always
     * quoted.
     *
     * <p>On success {@code appData} receives the record, and on failure it keeps
     * its contents:
     * <ol start="0">
     * <li>the main window ({@code HWND}) as last found, as a rule 0 right after the
     *     launch (the program has no window yet); the other natives refresh it</li>
     * <li>the process handle</li>
     * <li>the primary thread's handle</li>
     * <li>the process id</li>
     * <li>the primary thread's id, from which every later window search starts</li>
     * </ol>
     * The two handles stay open for the life of the host process; the library
     * never closes them.
     *
     * @param appPath the program file; not null
     * @param reserved1 not read; but not null
     * @param reserved2 not read; but not null
     * @param template the command template; not null
     * @param appData at least 5 elements; elements 0 to 4 receive the record
     * @param argCount the number of arguments to use, 0 or more
     * @param args at least {@code argCount} elements, each cut as the template is; those that
     *        placeholders use not null; may be null when {@code argCount} is 0
     * @return 0 when the process was created, whether or not its window was found yet;
     *         {@link ResultCodes#ERR_TEMPLATE_NO_EXE} when the template holds neither ".exe"
     *         nor ".EXE" ending the program's name (nothing is started);
     *         {@link ResultCodes#ERR_CREATE_PROCESS} when {@code CreateProcessW} fails; {@link ResultCodes#ERR_NO_MEMORY} when the argument
     *         list cannot be allocated (or, JNI build, the VM runs out of memory for a string or
     *         an array); {@link ResultCodes#ERR_BAD_ARGUMENT} for a null or short
     *         {@code appData}, a null string, a negative {@code argCount}, an {@code args}
     *         that is null or shorter than a positive {@code argCount}, a null argument that a
     *         placeholder uses, or a command line refused as above (nothing is started)
     */
    public static native int nativeLaunchApp(String appPath, String reserved1, String reserved2, String template, int[] appData, int argCount, String[] args);

    // ---- Finding applications and verbs ---------------------------------------

    /**
     * The program that the system runs to open an existing document
     * ({@code FindExecutableW}). Shaped for a list, it finds at most one.
     * Outputs are written only on success. Under JNI the program's path comes
     * back exactly; under RNI a path the code page cannot carry comes back
     * by its short form, which names the same program.
     *
     * @param fileName the document file; not null
     * @param maxApps the capacity of {@code apps}, 1 or more
     * @param reserved not read
     * @param appCount at least 1 element; element 0 receives the number of programs found, 1
     * @param apps at least {@code maxApps} elements; element 0 receives the program's full path
     * @return 0; {@link ResultCodes#ERR_NO_APPLICATION} when no program handles the file, the
     *         file does not exist, or the program named does not exist;
     *         {@link ResultCodes#ERR_NO_MEMORY} when an allocation fails (or, JNI build, the VM
     *         runs out of memory for a string or an array);
     *         {@link ResultCodes#ERR_BAD_ARGUMENT} for a {@code maxApps} below 1, a null
     *         {@code fileName}, a null or empty {@code appCount}, or an {@code apps} that is
     *         null or shorter than {@code maxApps} (checked in this order)
     */
    public static native int nativeFindAppsByName(String fileName, int maxApps, int reserved, int[] appCount, String[] apps);

    /**
     * The program that opens files of a type. An empty file named like
     * {@code A0012345.txt} is created in {@code tempDir}, the system is asked
     * about it ({@code FindExecutableW}) and the file is deleted again on every
     * path. If that names no existing program, the type's open command is read
     * from the registry ({@code HKEY_CLASSES_ROOT\.ext} and
     * {@code <class>\shell\open\command}) and the program's path taken from it:
     * from the drive letter to the end of ".exe" or ".EXE". Shaped for a list,
     * it finds at most one. Outputs are written only on success. The path
     * comes back as {@link #nativeFindAppsByName} gives it.
     *
     * @param extension the extension with its dot, such as ".txt"; not null
     * @param tempDir a writable directory <b>ending with a path separator</b>
     *        ({@code C:\TEMP\}); without one the file goes beside the directory, into its
     *        parent; not null
     * @param maxApps the capacity of {@code apps}, 1 or more
     * @param reserved not read
     * @param appCount at least 1 element; element 0 receives the number of programs found, 1
     * @param apps at least {@code maxApps} elements; element 0 receives the program's full path
     * @return 0; {@link ResultCodes#ERR_TEMP_FILE} when no temporary file can be made in
     *         {@code tempDir}; {@link ResultCodes#ERR_NO_APPLICATION} when the system's look-up
     *         fails although it names an existing file; {@link ResultCodes#ERR_NO_ASSOCIATION}
     *         when the registry has no class or open command for the type, or the command
     *         names no drive-letter path ending in ".exe"; {@link
     *         ResultCodes#ERR_ASSOCIATED_APP_MISSING}
     *         when the program of the open command does not exist;
     *         {@link ResultCodes#ERR_NO_MEMORY} when an allocation fails (or, JNI build, the VM
     *         runs out of memory for a string or an array);
     *         {@link ResultCodes#ERR_BAD_ARGUMENT} for a {@code maxApps} below 1, a null string,
     *         a null or empty {@code appCount}, or an {@code apps} that is null or shorter than
     *         {@code maxApps} (checked in this order), and for an {@code extension} holding
     *         {@code \}, {@code /}, {@code :} or a wildcard ({@code * ? < > "}), which would
     *         make the temporary file elsewhere or name several (no file is made)
     */
    public static native int nativeFindAppsByExtension(String extension, String tempDir, int maxApps, int reserved, int[] appCount, String[] apps);

    /**
     * The shell verbs of every registered file type whose command runs a
     * program. Every extension under {@code HKEY_CLASSES_ROOT} is followed to
     * its file class, and each verb of the class whose command contains the
     * program's short path (same case) or its long path (any case) is
     * reported, in registry order, until {@code maxVerbs} are found. An
     * extension that shares its class with another reports that class's verbs
     * again. The whole registry branch is read on every call.
     *
     * <p>{@code verbCount[0]} is set to 0 first, after the argument checks; on
     * success it receives the count, and verb i fills elements 4i to 4i + 3 of
     * {@code verbs} with the extension (".txt"), the file class ("txtfile"), the
     * verb ("open") and its command, the template that {@link #nativeLaunchApp}
     * takes. On failure {@code verbs} is untouched and the count stays 0.
     * Under JNI the path, the names and the commands cross exactly, whatever
     * the code page.
     *
     * <p><b>A list that fills {@code maxVerbs} may have been cut:</b> the
     * search stops at the {@code maxVerbs}-th verb and nothing tells whether
     * more would have followed. A count below {@code maxVerbs} is the whole
     * list; for a count equal to it, call again with more room until the count
     * is below the room ({@link Programs#verbs(String)} does).
     *
     * @param appPath the program file; not null
     * @param reserved not read; but not null
     * @param maxVerbs the capacity in verbs, 1 or more
     * @param verbCount at least 1 element; element 0 receives the number of verbs found
     * @param verbs at least 4 &times; {@code maxVerbs} elements
     * @return 0, also when nothing matched; {@link ResultCodes#ERR_SHORT_PATH} when the program
     *         has no short path (it does not exist); {@link ResultCodes#ERR_NO_MATCH} when a
     *         component of its path cannot be found while its long form is rebuilt;
     *         {@link ResultCodes#ERR_REGISTRY_ROOT} when {@code HKEY_CLASSES_ROOT} cannot be
     *         opened; {@link ResultCodes#ERR_NO_MEMORY} when an allocation fails (the verbs
     *         found before are not reported; or, JNI build, the VM runs out of memory for a
     *         string or an array); {@link ResultCodes#ERR_BAD_ARGUMENT} for a
     *         {@code maxVerbs} below 1, a null string, a null or empty {@code verbCount}, or a
     *         {@code verbs} that is null or shorter than 4 &times; {@code maxVerbs} (checked in
     *         this order)
     */
    public static native int nativeFindVerbs(String appPath, String reserved, int maxVerbs, int[] verbCount, String[] verbs);

    // ---- Controlling a running application ------------------------------------
    // Each takes the record of nativeLaunchApp, searches the main window again
    // (the first top-level window of the primary thread) and writes the record
    // back, element 0 refreshed, whatever the outcome.

    /**
     * Tells whether a launched program has a main window now.
     *
     * <p>The window is searched again from the primary thread's id (element 4)
     * before anything else; elements 0 to 4 are written back whatever the
     * outcome, element 0 holding the window found (0 for none) and elements 1 to
     * 4 unchanged.
     *
     * @param appData the record of {@link #nativeLaunchApp}, at least 5 elements
     * @return 0 when a main window was found; {@link ResultCodes#ERR_NO_MAIN_WINDOW} when the
     *         thread has none (not yet, or no longer); {@link ResultCodes#ERR_BAD_ARGUMENT} for a
     *         null or short {@code appData};
     *         under JNI, {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a
     *         string or an array
     */
    public static native int nativeVerifyNativeAppData(int[] appData);

    /**
     * Acts on a launched program's main window: 1 brings it to the front
     * ({@code SetForegroundWindow}), 2 sends it behind all other windows, 3
     * minimises it ({@code CloseWindow}, which does not destroy it), 4 maximises
     * it ({@code ShowWindow}; a hidden window is shown and maximised, and the
     * call still reports {@link ResultCodes#ERR_MAXIMIZE_WINDOW}).
     *
     * <p>The window is searched again from the primary thread's id (element 4)
     * before anything else; elements 0 to 4 are written back whatever the
     * outcome, element 0 holding the window found (0 for none) and elements 1 to
     * 4 unchanged.
     * An action outside the table is refused only after the search.
     *
     * @param appData the record of {@link #nativeLaunchApp}, at least 5 elements
     * @param action 1 front, 2 back, 3 minimise, 4 maximise
     * @param reserved not read
     * @return 0; {@link ResultCodes#ERR_NO_MAIN_WINDOW} when no main window was found (no
     *         action is taken); {@link ResultCodes#ERR_ACTIVATE_WINDOW},
     *         {@link ResultCodes#ERR_WINDOW_TO_BACK}, {@link ResultCodes#ERR_MINIMIZE_WINDOW} or
     *         {@link ResultCodes#ERR_MAXIMIZE_WINDOW} when the action's call fails;
     *         {@link ResultCodes#ERR_BAD_ARGUMENT} for a null or short {@code appData} or an
     *         action other than 1 to 4;
     *         under JNI, {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a
     *         string or an array
     */
    public static native int nativeMoveApp(int[] appData, int action, int reserved);

    /**
     * Asks a launched program to end, by posting {@code WM_QUIT} to its primary
     * thread once a main window is found. Whether the program obeys is its own
     * affair.
     *
     * <p>The window is searched again from the primary thread's id (element 4)
     * before anything else; elements 0 to 4 are written back whatever the
     * outcome, element 0 holding the window found (0 for none) and elements 1 to
     * 4 unchanged.
     *
     * @param appData the record of {@link #nativeLaunchApp}, at least 5 elements
     * @param reserved not read
     * @return 0 once a window was found; {@link ResultCodes#ERR_NO_MAIN_WINDOW} when none was
     *         (nothing is posted); {@link ResultCodes#ERR_BAD_ARGUMENT} for a null or short
     *         {@code appData};
     *         under JNI, {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a
     *         string or an array
     */
    public static native int nativeQuitApp(int[] appData, int reserved);

    // ---- URLs -----------------------------------------------------------------

    /**
     * Shows a URL in a web browser, trying three ways in turn and stopping at
     * the first that works: over DDE, asking a running browser's
     * "WWW_OpenURL" topic (services "IEXPLORE" and "NETSCAPE", the latter first
     * when the ".htm" program's path names it; the request waits up to 60
     * seconds for the browser's answer); through the shell, with the URL's
     * scheme as the class ({@code ShellExecuteExW}, {@code SEE_MASK_CLASSNAME}:
     * the scheme's own open command, never a program named like the URL,
     * with ".exe" or as it stands; a scheme whose class is no URL protocol
     * (has no {@code URL Protocol} value, as {@code exefile}, whose command
     * runs the file itself) or that has no class goes on to the next way);
     * and by running the ".htm" open command of the registry with the URL in
     * place of its placeholder ({@code CreateProcessW}, as {@code WinExec}
     * runs a command, with the standard handles {@link #nativeLaunchApp}
     * gives a program). The first two use up to 2047 characters of the encoded URL,
     * the last up to 511.
     *
     * <p><b>URI form:</b> before any way is tried, every character a URI may
     * not hold raw (controls, space, {@code " < > \ ^ ` { | }}, and beyond
     * ASCII as its UTF-8 bytes) is percent-encoded, and a {@code %} that two
     * hex digits do not follow becomes {@code %25}; a URL already in URI form
     * goes unchanged. So {@code ab:/a" b} arrives as one word {@code ab:/a%22%20b},
     * and {@code %USERNAME%} as {@code %25USERNAME%25}, never expanded.
     *
     * <p><b>Only URLs:</b> a string that does not begin with a URL scheme of two
     * or more characters (a letter, then letters, digits, {@code +}, {@code -}
     * or {@code .}) and a colon, such as a path ({@code C:\Tools\setup.exe}), a
     * drive-relative or UNC path, a bare program name or an empty string, is
     * refused with {@link ResultCodes#ERR_BAD_ARGUMENT} and nothing starts: the
     * shell and the ".htm" command would run it as a program. A {@code file:}
     * URL never goes to the shell, which would run the program it names; the
     * DDE browser or the ".htm" command shows it.
     *
     * @param url the URL; not null
     * @param tempDir a writable directory ending with a path separator, where the look-up of
     *        the ".htm" program makes and deletes its temporary file
     *        (see {@link #nativeFindAppsByExtension}); not null
     * @param showMode how the shell shows the browser: 1 normal, 2 without activating it,
     *        3 minimised, 4 maximised, any other value normal
     * @param reserved not read; but not null
     * @return 0 when one way worked; {@link ResultCodes#ERR_URL_COMMAND} when all three failed
     *         (the codes of the first two are only logged); {@link ResultCodes#ERR_BAD_ARGUMENT}
     *         for a null argument or a {@code url} without a scheme (nothing starts);
     *         under JNI, {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a
     *         string or an array
     */
    public static native int nativeLaunchURL(String url, String tempDir, int showMode, Object reserved);

    // ---- Icons ----------------------------------------------------------------
    // The shell's icons as opaque ARGB pixels (0xFFrrggbb), row by row from
    // the top, transparent parts white; colours reduced to a 256-colour table.

    /**
     * The shell's icon of a volume, drawn from the system image list.
     *
     * <p>The icon is drawn once, unscaled, at its image-list size (as a rule 32
     * &times; 32 large, 16 &times; 16 small) in the top-left corner of a
     * {@code width} &times; {@code height} picture: the rest of a larger picture
     * stays white, a smaller one cuts the icon at the right and bottom. A width
     * or height of 0 or less is refused by every build.
     *
     * <p>The pixels are 0xFF000000 | red &lt;&lt; 16 | green &lt;&lt; 8 | blue, row by row
     * from the top, the pixel of column x in row y at index y &times; w + x; the
     * icon is drawn through its mask over white, so transparent parts are
     * 0xFFFFFFFF, and its colours are reduced to a 256-colour table (the system
     * palette on a 256-colour display, a fixed table otherwise).
     * {@code BufferedImage.TYPE_INT_ARGB} takes the array as it is
     * ({@code image.setRGB(0, 0, w, h, pixels, 0, w)}). The pixels are written
     * only on success.
     *
     * <p>The RNI builds compare the length of {@code pixels} with
     * {@code width} &times; {@code height} as unsigned numbers, the JNI build as
     * signed ones.
     *
     * @param path the volume's root path; not null
     * @param iconSize 2 for the shell's small icon, any other value for the large one
     * @param width the width of the picture in pixels, 1 or more
     * @param height the height of the picture in pixels, 1 or more
     * @param extra1 not read
     * @param extra2 not read
     * @param pixels at least {@code width} &times; {@code height} elements; receives the
     *        pixels, with w = {@code width}
     * @return 0; {@link ResultCodes#ERR_NO_ICON} when the shell has no icon (no such volume);
     *         {@link ResultCodes#ERR_CREATE_DC}, {@link ResultCodes#ERR_CREATE_BITMAP} or
     *         {@link ResultCodes#ERR_DRAW_IMAGE} when drawing fails;
     *         {@link ResultCodes#ERR_BAD_ARGUMENT} for a null argument, a width or height of 0
     *         or less, or a {@code pixels} shorter than {@code width} &times; {@code height};
     *         {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a string or an
     *         array (JNI build)
     */
    public static native int nativeGetVolumeIcon(String path, int iconSize, int width, int height, int extra1, int extra2, int[] pixels);

    /**
     * The shell's icon of an existing file or directory, always 32 &times; 32
     * (1024 pixels) for the large size and 16 &times; 16 (256 pixels, the
     * large picture shrunk) for the small one, whatever {@code width} and
     * {@code height} say.
     *
     * <p>The pixels are 0xFF000000 | red &lt;&lt; 16 | green &lt;&lt; 8 | blue, row by row
     * from the top, the pixel of column x in row y at index y &times; w + x; the
     * icon is drawn through its mask over white, so transparent parts are
     * 0xFFFFFFFF, and its colours are reduced to a 256-colour table (the system
     * palette on a 256-colour display, a fixed table otherwise).
     * {@code BufferedImage.TYPE_INT_ARGB} takes the array as it is
     * ({@code image.setRGB(0, 0, w, h, pixels, 0, w)}). The pixels are written
     * only on success.
     *
     * <p>The RNI builds compare the length of {@code pixels} with
     * {@code width} &times; {@code height} as unsigned numbers, the JNI build as
     * signed ones.
     *
     * @param path the file or directory; not null
     * @param iconSize 2 for the small icon (256 pixels), any other value for the large one (1024)
     * @param width enters only the length check of {@code width} &times; {@code height}
     * @param height enters only the length check of {@code width} &times; {@code height}
     * @param extra1 not read
     * @param extra2 not read
     * @param pixels at least {@code width} &times; {@code height} elements, and at least the
     *        1024 or 256 that are written (w = 32 or 16)
     * @return 0; {@link ResultCodes#ERR_NO_ICON} when the shell has no icon (no such file);
     *         {@link ResultCodes#ERR_GET_ICON}, {@link ResultCodes#ERR_CREATE_DC},
     *         {@link ResultCodes#ERR_CREATE_BITMAP} or {@link ResultCodes#ERR_DRAW_ICON} when
     *         drawing fails; {@link ResultCodes#ERR_BAD_ARGUMENT} for a null argument or a
     *         {@code pixels} too short (a negative {@code width} &times; {@code height} is
     *         refused by the RNI builds only); {@link ResultCodes#ERR_NO_MEMORY}
     *         when the VM runs out of memory for a string or an array (JNI build)
     */
    public static native int nativeGetFileIcon(String path, int iconSize, int width, int height, int extra1, int extra2, int[] pixels);

    /**
     * The shell's icon of a file name or a bare extension (".txt"), by the name
     * alone: nothing is read from the disk, so the file need not exist.
     *
     * <p>The icon is drawn once, unscaled, at its image-list size (as a rule 32
     * &times; 32 large, 16 &times; 16 small) in the top-left corner of a
     * {@code width} &times; {@code height} picture: the rest of a larger picture
     * stays white, a smaller one cuts the icon at the right and bottom. A width
     * or height of 0 or less is refused by every build.
     *
     * <p>The pixels are 0xFF000000 | red &lt;&lt; 16 | green &lt;&lt; 8 | blue, row by row
     * from the top, the pixel of column x in row y at index y &times; w + x; the
     * icon is drawn through its mask over white, so transparent parts are
     * 0xFFFFFFFF, and its colours are reduced to a 256-colour table (the system
     * palette on a 256-colour display, a fixed table otherwise).
     * {@code BufferedImage.TYPE_INT_ARGB} takes the array as it is
     * ({@code image.setRGB(0, 0, w, h, pixels, 0, w)}). The pixels are written
     * only on success.
     *
     * <p>The RNI builds compare the length of {@code pixels} with
     * {@code width} &times; {@code height} as unsigned numbers, the JNI build as
     * signed ones.
     *
     * @param path a file name or an extension; not null
     * @param iconSize 2 for the shell's small icon, any other value for the large one
     * @param width the width of the picture in pixels, 1 or more
     * @param height the height of the picture in pixels, 1 or more
     * @param extra1 not read
     * @param extra2 not read
     * @param pixels at least {@code width} &times; {@code height} elements; receives the
     *        pixels, with w = {@code width}
     * @return 0; {@link ResultCodes#ERR_NO_ICON} when the shell has no icon;
     *         {@link ResultCodes#ERR_CREATE_DC}, {@link ResultCodes#ERR_CREATE_BITMAP} or
     *         {@link ResultCodes#ERR_DRAW_IMAGE} when drawing fails;
     *         {@link ResultCodes#ERR_BAD_ARGUMENT} for a null argument, a width or height of 0
     *         or less, or a {@code pixels} shorter than {@code width} &times; {@code height};
     *         {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a string or an
     *         array (JNI build)
     */
    public static native int nativeGetExtIcon(String path, int iconSize, int width, int height, int extra1, int extra2, int[] pixels);

    // ---- Monitors -------------------------------------------------------------
    // A monitor record is 20 ints; the library writes elements 0 to 10:
    // screen top, left, bottom, right; work area top, left, bottom, right;
    // bits per pixel; 1; 0. Rectangles run top, left, bottom, right.

    /**
     * The geometry and colour depth of the main screen.
     *
     * <p>A record is 20 ints, of which elements 0 to 10 are written and 11 to 19
     * keep their contents: 0 to 3 the screen as top, left, bottom, right (0, 0,
     * height, width); 4 to 7 the work area, the part the taskbar leaves free, in
     * the same order; 8 the colour depth in bits per pixel; 9 and 10 are
     * constants, 1 and 0 on every machine and display, not read from the
     * system and carrying no information (in the shape of a list of monitors
     * they would mark the main monitor and its place 0; no other values ever
     * come). Bottom and right lie one past the last pixel.
     *
     * @param monitorInfo at least 20 elements; elements 0 to 10 receive the record, only on
     *        success
     * @return 0; {@link ResultCodes#ERR_WORK_AREA} when the work area cannot be read (the
     *         record is then untouched); {@link ResultCodes#ERR_BAD_ARGUMENT} for a null or
     *         short array; {@link ResultCodes#ERR_NO_MEMORY} when the VM runs out of memory for a
     *         string or an array (JNI build)
     */
    public static native int nativeGetMainMonitorInfo(int[] monitorInfo);

    /**
     * Shaped for several monitors, reports exactly one, the main one, even on a
     * machine with several: the record of {@link #nativeGetMainMonitorInfo} in
     * elements 0 to 10.
     *
     * <p>A record is 20 ints, of which elements 0 to 10 are written and 11 to 19
     * keep their contents: 0 to 3 the screen as top, left, bottom, right (0, 0,
     * height, width); 4 to 7 the work area, the part the taskbar leaves free, in
     * the same order; 8 the colour depth in bits per pixel; 9 and 10 are
     * constants, 1 and 0 on every machine and display, not read from the
     * system and carrying no information (in the shape of a list of monitors
     * they would mark the main monitor and its place 0; no other values ever
     * come). Bottom and right lie one past the last pixel.
     *
     * <p>{@code monitorCount[0]} is written on every outcome but a failed argument
     * check: 1 on success, 0 on failure. The RNI builds compare the length of
     * {@code monitorInfo} with {@code maxMonitors} &times; 20 as unsigned numbers, so
     * a negative {@code maxMonitors} is refused there; the JNI build compares
     * signed. In every build the array must hold at least one record.
     *
     * @param monitorInfo at least {@code maxMonitors} &times; 20 elements, and at least 20;
     *        elements 0 to 10 receive the main monitor's record, only on success
     * @param maxMonitors how many records {@code monitorInfo} can hold
     * @param monitorCount at least 1 element; element 0 receives the number of records written
     * @return 0; {@link ResultCodes#ERR_WORK_AREA} when the work area cannot be read;
     *         {@link ResultCodes#ERR_BAD_ARGUMENT} for a null {@code monitorInfo}, one shorter
     *         than {@code maxMonitors} &times; 20 or than one record, or a null or empty
     *         {@code monitorCount} (checked in this order); {@link ResultCodes#ERR_NO_MEMORY}
     *         when the VM runs out of memory for a string or an array (JNI build)
     */
    public static native int nativeGetAllMonitorInfo(int[] monitorInfo, int maxMonitors, int[] monitorCount);
}
