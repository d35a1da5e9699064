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
 */
public final class Browser {
    private Browser() {}

    /**
     * Shows a URI in a browser, in a normal window.
     *
     * @param uri the page, up to 2047 characters (511 for the last of the three ways)
     * @throws TrovaskException with {@link ResultCodes#ERR_URL_COMMAND} when no way worked, or
     *         {@link ResultCodes#ERR_BAD_ARGUMENT} naming "uri" when the library refuses it
     */
    public static void browse(URI uri) throws TrovaskException {
        String url = Objects.requireNonNull(uri, "uri").toString();
        Failures.check(AppUtilsMSVM.nativeLaunchURL(url, WinPaths.temporaryDirectory(), 1, new Object()), "browsing",
                       "uri", url);
    }
}
