package COM.vardlow.trovask;

/**
 * What {@link App#move(MoveAction)} does to a launched program's main
 * window: the actions of {@link AppUtilsMSVM#nativeMoveApp}.
 *
 * <pre>{@code
 * app.move(MoveAction.MINIMISE); // the same as app.minimise()
 * }</pre>
 */
public enum MoveAction {
    /** 1: brings the window to the front. */
    TO_FRONT(1),
    /** 2: sends the window behind all other windows. */
    TO_BACK(2),
    /** 3: minimises the window. */
    MINIMISE(3),
    /** 4: shows the window maximised. */
    MAXIMISE(4);

    private final int code;

    MoveAction(int code) {
        this.code = code;
    }

    /**
     * The native's action number.
     *
     * @return 1 to 4
     */
    public int code() {
        return code;
    }
}
