/**
 * Windows desktop services for Java: the natives of {@code AppUtilsMSVM} and
 * the typed layer over them, in one package. The layer hands out images and
 * rectangles of {@code java.desktop}, so a module that reads this one reads
 * that one too.
 */
module COM.vardlow.trovask {
    requires transitive java.desktop;

    exports COM.vardlow.trovask;
}
