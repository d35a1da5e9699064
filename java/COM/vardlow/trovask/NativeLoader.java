package COM.vardlow.trovask;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.DirectoryStream;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.FileStore;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.attribute.AclEntry;
import java.nio.file.attribute.AclEntryFlag;
import java.nio.file.attribute.AclEntryPermission;
import java.nio.file.attribute.AclEntryType;
import java.nio.file.attribute.AclFileAttributeView;
import java.nio.file.attribute.FileAttribute;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.nio.file.attribute.UserPrincipal;
import java.nio.file.attribute.UserPrincipalLookupService;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.Arrays;
import java.util.Collections;
import java.util.EnumSet;
import java.util.HashSet;
import java.util.List;
import java.util.Locale;
import java.util.Set;

/**
 * Finds and loads the one native build that {@link AppUtilsMSVM} binds to.
 * Everything here but {@link #load()} works on its arguments alone, so that
 * each decision can be checked without loading anything.
 * <p>A DLL from the jar is loaded only when it is the one the jar was built
 * with ({@link #checkDigest}), from a directory that no other user can
 * change: below a root that no other user can rename or replace anything in
 * ({@link #extractionRoot}), in a directory made for the user alone and
 * checked once made ({@link #extract}). So the file compared there with the
 * checked image is the file {@code System.load} opens.
 */
final class NativeLoader {
    private NativeLoader() {}

    static final String JNI_BUILD = "trovaskSN";
    static final String RNI_BUILD = "trovaskM2";
    static final String RNI_BUILD_VERSION_0 = "trovaskMS";
    /** Where the jar keeps the DLLs: a directory per architecture, named as {@code os.arch} names it. */
    static final String RESOURCE_DIRECTORY = "/COM/vardlow/trovask/native/";
    static final String X86 = "x86";
    static final String AMD64 = "amd64";

    private static final LinkOption[] NO_FOLLOW = { LinkOption.NOFOLLOW_LINKS };

    /** What {@link #load()} loaded, for {@link AppUtilsMSVM#loadedLibrary()}. */
    private static String loaded;

    /**
     * The build for a VM: the forced name when one is given, else the RNI
     * build for Microsoft's VM and the JNI build for every other.
     *
     * @throws IllegalArgumentException for a forced name that is no build
     */
    static String chooseBuild(String vendor, String forced) {
        if (forced != null && forced.length() > 0) {
            if (forced.equals(JNI_BUILD) || forced.equals(RNI_BUILD) || forced.equals(RNI_BUILD_VERSION_0))
                return forced;
            throw new IllegalArgumentException(AppUtilsMSVM.LIBRARY_PROPERTY + " is \"" + forced
                + "\"; it must be " + JNI_BUILD + ", " + RNI_BUILD + " or " + RNI_BUILD_VERSION_0);
        }
        return isMicrosoftVm(vendor) ? RNI_BUILD : JNI_BUILD;
    }

    static boolean isMicrosoftVm(String vendor) {
        return vendor != null && vendor.indexOf("Microsoft") >= 0;
    }

    /**
     * The jar's directory of DLLs for a build on a VM of this architecture
     * ({@code os.arch}: {@code x86} or {@code amd64} on Windows, or another
     * system's name of the same): a 32-bit VM takes the 32-bit DLLs, a
     * 64-bit VM the 64-bit JNI build, the only one that exists in 64 bits.
     *
     * @throws IllegalArgumentException for an RNI build on a 64-bit VM, and
     *     for an architecture the library has no DLL for
     */
    static String architectureDirectory(String build, String arch) {
        String a = arch == null ? "" : arch;
        if (a.equals(X86) || a.matches("i[3-6]86")) return RESOURCE_DIRECTORY + X86 + "/";
        if (!a.equals(AMD64) && !a.equals("x86_64"))
            throw new IllegalArgumentException("the library has no DLL for os.arch \"" + a
                + "\": it is built for " + X86 + " (32-bit) and " + AMD64 + " (64-bit) Windows VMs");
        if (!build.equals(JNI_BUILD))
            throw new IllegalArgumentException(build + " is a build for the Microsoft VM's raw native interface,"
                + " which exists in 32 bits only, and this VM is 64-bit (os.arch " + a + "); " + JNI_BUILD
                + " serves every 64-bit VM: drop " + AppUtilsMSVM.LIBRARY_PROPERTY + " or set it to " + JNI_BUILD);
        return RESOURCE_DIRECTORY + AMD64 + "/";
    }

    /**
     * The file that {@code System.loadLibrary(name)} would take from the
     * library path, or null when no entry of the path holds one.
     */
    static File findOnLibraryPath(String name, String libraryPath) {
        if (libraryPath == null) return null;
        String fileName = System.mapLibraryName(name);
        for (String entry : libraryPath.split(File.pathSeparator, -1)) {
            if (entry.length() == 0) continue;
            File candidate = new File(entry, fileName);
            if (candidate.isFile()) return candidate;
        }
        return null;
    }

    /**
     * The build's file on the library path, when the VM is no Microsoft VM
     * and {@value AppUtilsMSVM#USE_LIBRARY_PATH_PROPERTY} is {@code true};
     * else null, and the jar's own copy is loaded. On Windows the VM builds
     * {@code java.library.path} from {@code PATH} and the working directory,
     * so by default a DLL planted there must not run inside the VM.
     */
    static File libraryPathChoice(String name, String vendor) {
        if (isMicrosoftVm(vendor) || !Boolean.getBoolean(AppUtilsMSVM.USE_LIBRARY_PATH_PROPERTY)) return null;
        return findOnLibraryPath(name, System.getProperty("java.library.path"));
    }

    /**
     * Loads the build that fits the running VM, once per class loader (the
     * caller is the static initializer of {@link AppUtilsMSVM}). The
     * Microsoft VM, and a VM told to take the build from its library path
     * that finds it there, loads it by name; otherwise the DLL is taken from
     * the jar, checked against the digest the loader was built with, and
     * extracted below {@link #extractionRoot}.
     */
    static void load() {
        String vendor = System.getProperty("java.vendor", "");
        String name;
        String directory;
        try {
            name = chooseBuild(vendor, System.getProperty(AppUtilsMSVM.LIBRARY_PROPERTY));
            directory = architectureDirectory(name, System.getProperty("os.arch"));
        } catch (IllegalArgumentException e) {
            throw new UnsatisfiedLinkError(e.getMessage());
        }
        File onPath = libraryPathChoice(name, vendor);
        if (isMicrosoftVm(vendor) || onPath != null) {
            System.loadLibrary(name);
            loaded = name + " from " + (onPath != null ? onPath.getPath() : "the library path");
            return;
        }
        File file;
        try {
            byte[] image = readResource(directory, name);
            if (image == null)
                throw new UnsatisfiedLinkError(name + " is neither on java.library.path nor in the jar ("
                    + directory + name + ".dll)");
            checkDigest(directory, name, image);
            boolean windows = File.separatorChar == '\\';
            File root = extractionRoot(new File(System.getProperty("java.io.tmpdir")),
                new File(System.getProperty("user.home")), windows ? System.getenv("LOCALAPPDATA") : null);
            file = extract(name, image, root);
        } catch (IOException e) {
            UnsatisfiedLinkError error = new UnsatisfiedLinkError("cannot extract " + name + ": " + e.getMessage());
            error.initCause(e);
            throw error;
        }
        // The file was compared with the checked image in a directory that no
        // other user can change, on a path without links: what loads is what
        // was compared.
        System.load(file.getAbsolutePath());
        loaded = name + " from " + file.getAbsolutePath();
    }

    static String loaded() {
        return loaded;
    }

    /** The DLL of a build as the jar holds it in a directory, or null when it has none. */
    static byte[] readResource(String directory, String name) throws IOException {
        InputStream in = NativeLoader.class.getResourceAsStream(directory + name + ".dll");
        if (in == null) return null;
        try {
            ByteArrayOutputStream out = new ByteArrayOutputStream(1 << 20);
            byte[] chunk = new byte[1 << 16];
            for (int n; (n = in.read(chunk)) > 0;) out.write(chunk, 0, n);
            return out.toByteArray();
        } finally {
            in.close();
        }
    }

    /**
     * Refuses a DLL that is not the one the jar was built with. The class
     * path yields the first resource of that name, which a jar earlier on it
     * may hold; the expected digest is compiled into {@link NativeDigests}
     * when the jar is made.
     *
     * @throws IOException naming the resource, where it came from and both digests
     */
    static void checkDigest(String directory, String name, byte[] image) throws IOException {
        String dll = directory.substring(RESOURCE_DIRECTORY.length()) + name + ".dll";
        String expected = NativeDigests.sha256(dll);
        if (expected == null)
            throw new IOException("the loader knows no digest of " + dll
                + ": these classes were compiled without the DLLs; load them from the jar");
        String actual = digest(image);
        if (!actual.equals(expected))
            throw new IOException(directory + name + ".dll, as the class path yields it from "
                + NativeLoader.class.getResource(directory + name + ".dll") + ", is not the DLL this loader was"
                + " built with (SHA-256 " + actual + ", expected " + expected + "); it is refused");
    }

    /** The per-user roots below LOCALAPPDATA and below the user's home, where the temporary directory will not do. */
    static final String PER_USER_DIRECTORY = "trovask", PER_USER_HOME_DIRECTORY = ".trovask";

    /**
     * Where the DLL is extracted: the temporary directory when no other user
     * can rename or replace what the loader makes there (it is sticky, or
     * only its owner may write it, and so is each directory above it), else
     * {@value #PER_USER_DIRECTORY} below {@code localAppData} (when given) or
     * {@value #PER_USER_HOME_DIRECTORY} below the user's home, made for the
     * user alone. A directory on a volume that keeps no owners is never
     * trusted.
     *
     * @return the root, its real path (no link left in it)
     * @throws IOException saying why neither will do
     */
    static File extractionRoot(File tempRoot, File home, String localAppData) throws IOException {
        String notTemp = whyOthersCanChange(tempRoot.toPath(), true);
        if (notTemp == null) return tempRoot.toPath().toRealPath().toFile();
        boolean appData = localAppData != null && localAppData.length() > 0;
        Path base = (appData ? new File(localAppData) : home).toPath();
        String notBase = whyOthersCanChange(base, true);
        if (notBase != null)
            throw new IOException("no directory that other users cannot change to extract into: " + notTemp
                + "; " + notBase);
        Path own = base.toRealPath().resolve(appData ? PER_USER_DIRECTORY : PER_USER_HOME_DIRECTORY);
        if (!makePrivateDirectory(own))
            throw new IOException(own + " belongs to another user");
        return own.toFile();
    }

    /**
     * Why a user other than this one (and the system's own accounts) could
     * rename, replace or add to what lies in {@code dir}, or null when none
     * can. Each directory of its real path counts: one that another user may
     * change lets that user put another directory in the place of the rest.
     * With {@code sharedMayAdd}, {@code dir} and those above it may let others
     * add entries of their own where they cannot touch the entries of others
     * (POSIX: the sticky bit; Windows: a right to add without the right to
     * delete a child).
     */
    static String whyOthersCanChange(Path dir, boolean sharedMayAdd) throws IOException {
        Path real;
        try {
            real = dir.toRealPath();
        } catch (IOException e) {
            return dir + " cannot be used (" + e + ")";
        }
        if (!Files.isDirectory(real, NO_FOLLOW)) return dir + " is not a directory";
        FileStore store = Files.getFileStore(real);
        if (!keepsOwners(store))
            return dir + " is on a volume that keeps no owners (" + store.type() + "), where anyone may change it";
        Set<UserPrincipal> trusted = trustedPrincipals(real);
        for (Path d = real; d != null; d = d.getParent()) {
            String why = isPosix(d) ? whyOthersCanChangePosix(d, trusted, sharedMayAdd)
                : whyOthersCanChangeAcl(d, trusted, sharedMayAdd);
            if (why != null) return d.equals(real) ? why : dir + " lies below " + why;
        }
        return null;
    }

    /**
     * Volumes without owners or access lists: every user may change their
     * files. Windows tells (no owner view on FAT); on other systems the
     * file system's type does.
     */
    private static boolean keepsOwners(FileStore store) {
        if (!store.supportsFileAttributeView("owner")) return false;
        String type = store.type().toLowerCase(Locale.ROOT);
        return !(type.equals("vfat") || type.equals("msdos") || type.equals("exfat") || type.equals("fat")
            || type.equals("fat32"));
    }

    private static final int GROUP_OR_OTHERS_WRITE = 022;
    private static final int STICKY = 01000;

    private static String whyOthersCanChangePosix(Path d, Set<UserPrincipal> trusted, boolean sharedMayAdd)
            throws IOException {
        UserPrincipal owner = Files.getOwner(d, NO_FOLLOW);
        if (!trusted.contains(owner)) return d + " belongs to " + owner.getName();
        int mode = posixMode(d);
        if ((mode & GROUP_OR_OTHERS_WRITE) == 0) return null;
        if (sharedMayAdd && (mode & STICKY) != 0) return null;
        return d + " may be written by other users (mode " + Integer.toOctalString(mode & 07777) + ")";
    }

    /**
     * The POSIX mode bits with the sticky bit, which the standard view does
     * not give; where the "unix" view is missing the sticky bit reads as
     * clear, so such a shared directory is not trusted.
     */
    private static int posixMode(Path d) throws IOException {
        if (d.getFileSystem().supportedFileAttributeViews().contains("unix"))
            return (Integer) Files.getAttribute(d, "unix:mode", NO_FOLLOW);
        int mode = 0, bit = 0400;
        Set<PosixFilePermission> access = Files.getPosixFilePermissions(d, NO_FOLLOW);
        for (PosixFilePermission p : PosixFilePermission.values()) { // owner read .. others execute
            if (access.contains(p)) mode |= bit;
            bit >>= 1;
        }
        return mode;
    }

    /** Rights that change the entries of a directory or the directory itself (and so its access list). */
    private static final Set<AclEntryPermission> REPLACE = EnumSet.of(AclEntryPermission.DELETE,
        AclEntryPermission.DELETE_CHILD, AclEntryPermission.WRITE_ACL, AclEntryPermission.WRITE_OWNER);
    private static final Set<AclEntryPermission> CHANGE = EnumSet.of(AclEntryPermission.WRITE_DATA,
        AclEntryPermission.APPEND_DATA, AclEntryPermission.DELETE, AclEntryPermission.DELETE_CHILD,
        AclEntryPermission.WRITE_ACL, AclEntryPermission.WRITE_OWNER);

    private static String whyOthersCanChangeAcl(Path d, Set<UserPrincipal> trusted, boolean sharedMayAdd)
            throws IOException {
        AclFileAttributeView view = Files.getFileAttributeView(d, AclFileAttributeView.class, NO_FOLLOW);
        if (view == null) return d + " has neither POSIX permissions nor an access list";
        UserPrincipal owner = view.getOwner();
        if (!trusted.contains(owner)) return d + " belongs to " + owner.getName();
        Set<AclEntryPermission> forbidden = sharedMayAdd ? REPLACE : CHANGE;
        for (AclEntry e : view.getAcl()) {
            if (e.type() != AclEntryType.ALLOW || e.flags().contains(AclEntryFlag.INHERIT_ONLY)
                || trusted.contains(e.principal()))
                continue;
            Set<AclEntryPermission> granted = EnumSet.noneOf(AclEntryPermission.class);
            granted.addAll(e.permissions());
            granted.retainAll(forbidden);
            if (!granted.isEmpty()) return d + " lets " + e.principal().getName() + " change it (" + granted + ")";
        }
        return null;
    }

    /**
     * Who may change the loader's directories without being another user:
     * the current user, and the system's own accounts. On POSIX systems
     * those are the superuser; on Windows, whose account names are
     * translated, they are the principals that may change the user's own
     * profile directory (the system, the administrators) and the owner of
     * the Windows directory.
     */
    private static Set<UserPrincipal> trustedPrincipals(Path near) throws IOException {
        Set<UserPrincipal> trusted = new HashSet<UserPrincipal>();
        UserPrincipalLookupService names = near.getFileSystem().getUserPrincipalLookupService();
        try {
            trusted.add(names.lookupPrincipalByName(System.getProperty("user.name")));
        } catch (IOException unknownName) {
            // A user the system cannot name (a container's bare uid): the
            // owner of what this process makes, found with a probe file.
            try {
                trusted.add(currentOwner(near));
            } catch (IOException cannotWrite) {
                // Then nothing of this user's is trusted here.
            }
        }
        if (isPosix(near)) {
            try {
                trusted.add(names.lookupPrincipalByName("root"));
            } catch (IOException noSuperuserName) {
                // Then no directory of the superuser's is trusted.
            }
            return trusted;
        }
        try {
            AclFileAttributeView profile = Files.getFileAttributeView(
                new File(System.getProperty("user.home")).toPath(), AclFileAttributeView.class);
            if (profile != null)
                for (AclEntry e : profile.getAcl())
                    if (e.type() == AclEntryType.ALLOW && !e.flags().contains(AclEntryFlag.INHERIT_ONLY)
                        && e.permissions().containsAll(CHANGE))
                        trusted.add(e.principal());
            String windows = System.getenv("SystemRoot");
            if (windows != null) trusted.add(Files.getOwner(new File(windows).toPath()));
        } catch (IOException unreadable) {
            // Fewer trusted principals: more directories are refused, none is wrongly trusted.
        }
        return trusted;
    }

    /**
     * The directory below {@code tempRoot} where a DLL of this content lives
     * for the current user: its name carries the user, the library's version
     * (for a person looking in the directory) and a digest of the content,
     * so neither another user nor another build ever shares it.
     */
    static File extractionDirectory(byte[] image, File tempRoot) {
        return new File(tempRoot, "trovask-" + safeUserName(System.getProperty("user.name")) + "-"
            + Trovask.VERSION + "-" + digest(image).substring(0, 16));
    }

    /**
     * Puts the DLL of a build into its private directory, once: a later call
     * finds the same file and writes nothing. Where that name is taken by
     * anything but the library's own directory (another user's entry, a
     * squatter in a shared temporary directory; a file, a hard link to one
     * or a link of the current user's; a directory others may change), a
     * fresh private directory is made beside it instead, and the entry is
     * left as it is. A file in the library's own directory that this code
     * did not write (access for others, a link, other content) is refused
     * and left as it is.
     *
     * @return the DLL file, holding exactly {@code image}
     * @throws IOException when the directory or the file is not the loader's own
     */
    static File extract(String name, byte[] image, File tempRoot) throws IOException {
        Path dir = extractionDirectory(image, tempRoot).toPath();
        boolean fresh = !makePrivateDirectory(dir);
        if (fresh) dir = freshPrivateDirectory(dir);
        Path target = dir.resolve(name + ".dll");
        if (fresh) target.toFile().deleteOnExit();
        if (!Files.exists(target, NO_FOLLOW)) {
            Path part = Files.createTempFile(dir, name, ".part");
            try {
                Files.write(part, image);
                // No replacing move: a file that appeared meanwhile is
                // examined below, never overwritten.
                Files.move(part, target);
            } catch (FileAlreadyExistsException raced) {
                // Another process of this user extracted it first.
            } finally {
                Files.deleteIfExists(part);
            }
        }
        if (!Files.isRegularFile(target, NO_FOLLOW) || Files.size(target) != image.length
            || !Arrays.equals(Files.readAllBytes(target), image))
            throw new IOException(target + " exists but is not the library's own file; it is left as it is");
        // Right content is not enough: another user who could still write the
        // file could change it after this comparison.
        Set<UserPrincipal> trusted = trustedPrincipals(dir);
        String why = isPosix(target) ? whyOthersCanChangePosix(target, trusted, false)
            : whyOthersCanChangeAcl(target, trusted, false);
        if (why != null) throw new IOException(why + "; it is left as it is");
        return target.toFile();
    }

    /**
     * Creates the directory for the current user alone, or accepts one that
     * already is, writing nothing then: POSIX permissions rwx------, or on
     * Windows an access list that names the user alone. Either way the
     * directory is examined afterwards: the user's own, no link, and no one
     * else may change it.
     *
     * @return false when what holds that name is not the library's own directory
     */
    private static boolean makePrivateDirectory(Path dir) throws IOException {
        boolean made = false;
        try {
            Files.createDirectory(dir, ownerOnly(dir));
            made = true;
        } catch (FileAlreadyExistsException existing) {
            // Examined below.
        }
        // Anything else at that name (a file, a hard link to one, a link, a
        // directory that others may change) is left as it is.
        if (!isCurrentUsers(dir) || !Files.isDirectory(dir, NO_FOLLOW)) return false;
        if (made) restrict(dir);
        else if (whyOthersCanChange(dir) != null) return false;
        checkPrivate(dir, made);
        return true;
    }

    /**
     * A new directory for the current user alone beside {@code taken}, named
     * after it with a random suffix; it goes when the VM ends, where the
     * system lets it.
     */
    private static Path freshPrivateDirectory(Path taken) throws IOException {
        Path dir = Files.createTempDirectory(taken.getParent(), taken.getFileName() + "-", ownerOnly(taken));
        dir.toFile().deleteOnExit();
        restrict(dir);
        if (!isCurrentUsers(dir)) throw new IOException(dir + " was made but does not belong to this user");
        checkPrivate(dir, true);
        return dir;
    }

    /**
     * The attribute that makes a new directory the current user's alone: on
     * POSIX systems its permissions; on Windows none, as the list given at
     * creation would be merged with what the parent hands down, so the
     * access list is set once the directory exists ({@link #restrict}).
     */
    private static FileAttribute<?>[] ownerOnly(Path dir) {
        if (!isPosix(dir)) return new FileAttribute<?>[0];
        return new FileAttribute<?>[] { PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rwx------")) };
    }

    /** Full control for the current user, inherited by what the directory holds; nothing for anyone else. */
    private static List<AclEntry> ownerOnlyAcl(Path dir) throws IOException {
        UserPrincipal user;
        try {
            user = dir.getFileSystem().getUserPrincipalLookupService()
                .lookupPrincipalByName(System.getProperty("user.name"));
        } catch (IOException unknownName) {
            user = Files.getOwner(dir, NO_FOLLOW); // made by this process just now
        }
        return Collections.singletonList(AclEntry.newBuilder().setType(AclEntryType.ALLOW).setPrincipal(user)
            .setPermissions(EnumSet.allOf(AclEntryPermission.class))
            .setFlags(AclEntryFlag.FILE_INHERIT, AclEntryFlag.DIRECTORY_INHERIT).build());
    }

    /** Sets the owner-only access list of a directory just made on Windows. */
    private static void restrict(Path dir) throws IOException {
        if (isPosix(dir)) return;
        AclFileAttributeView view = Files.getFileAttributeView(dir, AclFileAttributeView.class, NO_FOLLOW);
        if (view != null) view.setAcl(ownerOnlyAcl(dir));
    }

    /**
     * Refuses a directory of the user's that another user may change, and a
     * directory just made that already holds something (another user wrote
     * into it before its access list was set).
     */
    private static void checkPrivate(Path dir, boolean made) throws IOException {
        String why = whyOthersCanChange(dir);
        if (why != null) throw new IOException(why);
        if (made) {
            DirectoryStream<Path> entries = Files.newDirectoryStream(dir);
            try {
                if (entries.iterator().hasNext()) throw new IOException(dir + " was made empty but holds files of another");
            } finally {
                entries.close();
            }
        }
    }

    /** Why another user may change a directory of this user's; null when none may. */
    private static String whyOthersCanChange(Path dir) throws IOException {
        // Its owner was found to be this user by the caller.
        Set<UserPrincipal> trusted = trustedPrincipals(dir);
        trusted.add(Files.getOwner(dir, NO_FOLLOW));
        return isPosix(dir) ? whyOthersCanChangePosix(dir, trusted, false) : whyOthersCanChangeAcl(dir, trusted, false);
    }

    private static boolean isPosix(Path path) {
        return path.getFileSystem().supportedFileAttributeViews().contains("posix");
    }

    /**
     * Whether the current user owns {@code path} (not following a link). The
     * user's own principal is asked first, which writes nothing; only where
     * that is not the owner of what the process makes (on Windows, an
     * elevated administrator's files belong to the Administrators group) is
     * a probe file written to find out.
     */
    private static boolean isCurrentUsers(Path path) throws IOException {
        if (!Files.getFileStore(path.getParent()).supportsFileAttributeView("owner")) return true;
        UserPrincipal owner = Files.getOwner(path, NO_FOLLOW);
        try {
            String user = System.getProperty("user.name");
            if (user != null && owner.equals(path.getFileSystem().getUserPrincipalLookupService().lookupPrincipalByName(user)))
                return true;
        } catch (IOException unknownName) {
            // The probe decides.
        }
        try {
            return owner.equals(currentOwner(path.getParent()));
        } catch (IOException cannotWrite) {
            return false;
        }
    }

    /** The owner that this process gives to the files it makes in a directory. */
    private static UserPrincipal currentOwner(Path parent) throws IOException {
        Path probe = Files.createTempFile(parent, "trovask-", ".owner");
        try {
            return Files.getOwner(probe, NO_FOLLOW);
        } finally {
            Files.delete(probe);
        }
    }

    static String safeUserName(String user) {
        if (user == null || user.length() == 0) return "user";
        StringBuilder safe = new StringBuilder(user.length());
        for (int i = 0; i < user.length(); ++i) {
            char c = user.charAt(i);
            boolean plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '.' || c == '-' || c == '_';
            safe.append(plain ? c : '_');
        }
        return safe.toString();
    }

    private static String digest(byte[] image) {
        try {
            byte[] hash = MessageDigest.getInstance("SHA-256").digest(image);
            StringBuilder hex = new StringBuilder(2 * hash.length);
            for (byte b : hash) hex.append(Character.forDigit((b >> 4) & 0xF, 16)).append(Character.forDigit(b & 0xF, 16));
            return hex.toString();
        } catch (NoSuchAlgorithmException e) {
            throw new IllegalStateException("every Java platform provides SHA-256", e);
        }
    }
}
