package COM.vardlow.trovask;

/** Result codes of the natives turned into {@link TrovaskException}s. */
final class Failures {
    private Failures() {}

    /**
     * Throws for every code but {@link ResultCodes#OK}. An errBadArgument is
     * laid at the one argument the caller could have made unusable (the
     * layer passes every array and int the natives want), or at none when
     * several strings could be the cause.
     */
    static void check(int code, String operation, String... arguments) throws TrovaskException {
        if (code != ResultCodes.OK) throw failure(code, operation, arguments);
    }

    /** `arguments` alternate a parameter's name and its value. */
    static TrovaskException failure(int code, String operation, String... arguments) {
        StringBuilder message = new StringBuilder(operation);
        for (int i = 0; i + 1 < arguments.length; i += 2)
            message.append(i == 0 ? " " : ", ").append(arguments[i]).append(" \"").append(arguments[i + 1]).append('"');
        String named = code == ResultCodes.ERR_BAD_ARGUMENT && arguments.length == 2 ? arguments[0] : null;
        if (code == ResultCodes.ERR_BAD_ARGUMENT && arguments.length > 2) message.append(" (one of them refused)");
        return new TrovaskException(message.toString(), code, named);
    }

    /** A refusal of the layer itself, naming the argument and why. */
    static TrovaskException refused(String operation, String argument, String value, String why) {
        return new TrovaskException(operation + " " + argument + " \"" + value + "\": " + why,
                                    ResultCodes.ERR_BAD_ARGUMENT, argument);
    }
}
