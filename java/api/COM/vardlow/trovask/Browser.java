package COM.vardlow.trovask;

import java.net.URI;
import java.util.Objects;

/**
 * Shows a page in the user's web browser, as {@link java.awt.Desktop#browse(URI)} does.
 *
 * <pre>{@code
 * Browser.browse(URI.create("https://example.org/"));
 * }</pre>
 *
 * <p>A running browser is asked over DDE first, then the shell opens the
 * URI, then the ".htm" program's open command runs with it. The call blocks
 * up to 60 seconds while a browser takes its time to answer over DDE.
 *
 * <p><b>Success means "handed to the system"</b>, as for
 * {@code Desktop.browse}: a browser took the URI over DDE, or the shell, or
 * the ".htm" command, started the program registered for it. Whether that
 * program then shows the page is not waited for: the shell does not tell,
 * and a browser's starter commonly hands the page to a running browser and
 * exits at once, so neither its exit nor its exit value says whether the
 * page was shown. A handler that fails at once still makes a normal return
 * (on Wine without a browser, its helper exits 1 after "could not find a
 * suitable app").
 */
public final class Browser {
    private Browser() {}

    private static final int URL_LIMIT = 2047;

    /**
     * Shows a URI in a browser, in a normal window. Returning normally means the URI was
     * handed to a browser or to the program the system has for it, not that a page is shown.
     *
     * @param uri the page, up to 2047 characters in its encoded form
     *        ({@link URI#toASCIIString()}: characters beyond ASCII as their UTF-8 bytes written
     *        {@code %XX}), as the library sends it
     * @throws NullPointerException with the message "uri" for a null URI
     * @throws TrovaskException with {@link ResultCodes#ERR_URL_COMMAND} when no way handed the
     *         URI over (no browser answered, the shell started nothing, no ".htm" command ran), or
     *         {@link ResultCodes#ERR_BAD_ARGUMENT} naming "uri" when the layer or the library
     *         refuses it (longer than 2047 characters encoded, or without a scheme)
     */
    public static void browse(URI uri) throws TrovaskException {
        String url = Objects.requireNonNull(uri, "uri").toString();
        String operation = "browsing";
        if (uri.toASCIIString().length() > URL_LIMIT)
            throw Failures.refused(operation, "uri", url, "is longer than the " + URL_LIMIT
                                                              + " characters the library sends, in its encoded form");
        String temp = Failures.whole(operation, "java.io.tmpdir", WinPaths.temporaryDirectory());
        Failures.check(AppUtilsMSVM.nativeLaunchURL(url, temp, 1, new Object()), operation, "uri", url,
                       "java.io.tmpdir", temp);
    }
}
