package COM.vardlow.trovask;

import java.util.EnumSet;
import java.util.function.ToIntFunction;

/** Bit words of the natives as enum sets. */
final class Bits {
    private Bits() {}

    static <E extends Enum<E>> EnumSet<E> toSet(Class<E> type, int word, ToIntFunction<E> bit) {
        EnumSet<E> set = EnumSet.noneOf(type);
        for (E e : type.getEnumConstants())
            if ((word & bit.applyAsInt(e)) != 0) set.add(e);
        return set;
    }
}
