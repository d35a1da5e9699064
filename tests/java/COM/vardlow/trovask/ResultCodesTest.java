package COM.vardlow.trovask;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import java.io.IOException;
import java.lang.reflect.Field;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.Test;

public class ResultCodesTest {
    private static final class Row {
        final String name;
        final int value;
        final String meaning;

        Row(String name, int value, String meaning) {
            this.name = name;
            this.value = value;
            this.meaning = meaning;
        }
    }

    /** The rows of the table the native sources are compiled from, read here on their own. */
    private static List<Row> table() throws IOException {
        Pattern row = Pattern.compile("^RESULT_CODE\\((\\w+),\\s*0x([0-9a-fA-F]+),\\s*\"(.*)\"\\)\\s*$");
        List<Row> rows = new ArrayList<Row>();
        for (String line : Files.readAllLines(TestFiles.resultCodeTable().toPath(), StandardCharsets.UTF_8)) {
            if (!line.startsWith("RESULT_CODE(")) continue;
            Matcher m = row.matcher(line);
            assertTrue(line, m.matches());
            rows.add(new Row(m.group(1), (int) Long.parseLong(m.group(2), 16), m.group(3)));
        }
        assertEquals(45, rows.size());
        return rows;
    }

    private static Map<Integer, Field> constants() throws IllegalAccessException {
        Map<Integer, Field> byValue = new LinkedHashMap<Integer, Field>();
        for (Field f : ResultCodes.class.getDeclaredFields()) {
            int m = f.getModifiers();
            if (!Modifier.isPublic(m)) continue;
            assertTrue(f.getName(), Modifier.isStatic(m) && Modifier.isFinal(m) && f.getType() == int.class);
            assertNull("two constants for one code: " + f.getName(), byValue.put(f.getInt(null), f));
        }
        return byValue;
    }

    @Test
    public void oneConstantPerCodeOfTheTableWithItsNameAndMeaning() throws Exception {
        Map<Integer, Field> constants = constants();
        List<Row> rows = table();
        assertEquals("the table's codes and OK", rows.size() + 1, constants.size());
        assertEquals("OK", constants.get(0).getName());
        for (Row r : rows) {
            Field f = constants.get(r.value);
            assertTrue(r.name, f != null);
            // errNoMatch -> ERR_NO_MATCH
            assertEquals(r.name, r.name.toUpperCase(), f.getName().replace("_", ""));
            assertEquals(r.name, ResultCodes.name(r.value));
            assertEquals(r.meaning, ResultCodes.meaning(r.value));
            assertTrue(ResultCodes.isResultCode(r.value));
        }
    }

    @Test
    public void eachDllCarriesTheSameCodesInTheSameOrder() throws Exception {
        // The library's own table of codes (value, name, meaning: 12 bytes a
        // row in a 32-bit build, 24 in the x86-64 one, where the two pointers
        // are 8 bytes and aligned) holds 0 and then every code, in ascending
        // order: the Java constants must be exactly that sequence.
        List<Integer> values = new ArrayList<Integer>(constants().keySet());
        java.util.Collections.sort(values);
        assertEquals(table().size() + 1, values.size());
        for (String build : TestFiles.BUILDS) {
            byte[] dll = Files.readAllBytes(TestFiles.dll(build).toPath());
            assertTrue(build, findRows(dll, values, 12));
        }
        byte[] x64 = Files.readAllBytes(TestFiles.x64Dll().toPath());
        assertTrue("x86-64 trovaskSN", findRows(x64, values, 24));
    }

    @Test
    public void namesForMessages() {
        Object[][] cases = {
            { 0, "ok", "success", "ok (0x00000000): success" },
            { ResultCodes.ERR_NO_MATCH, "errNoMatch", "FindFirstFileA found nothing",
              "errNoMatch (0x20000027): FindFirstFileA found nothing" },
            { ResultCodes.ERR_BAD_ARGUMENT, "errBadArgument", "an argument is unusable",
              "errBadArgument (0x20000009): an argument is unusable" },
            { ResultCodes.ERR_CANCELLED, "errCancelled", "the user declined (ERROR_CANCELLED), such as an elevation",
              "errCancelled (0x2000002f): the user declined (ERROR_CANCELLED), such as an elevation" },
            // The two gaps of the numbering, the display-name miss, others.
            // A value outside the table is named by its hexadecimal form, never null.
            { 0x2000000e, "0x2000000e", null, "0x2000000e (not a result code)" },
            { 0x2000002a, "0x2000002a", null, "0x2000002a (not a result code)" },
            { -1, "0xffffffff", null, "0xffffffff (not a result code)" },
            { 0x20000000, "0x20000000", null, "0x20000000 (not a result code)" },
            { 5, "0x00000005", null, "0x00000005 (not a result code)" },
        };
        for (Object[] c : cases) {
            int code = (Integer) c[0];
            assertEquals(c[1], ResultCodes.name(code));
            assertEquals(c[2], ResultCodes.meaning(code));
            assertEquals(c[3], ResultCodes.describe(code));
            assertEquals(c[2] != null, ResultCodes.isResultCode(code));
        }
        assertFalse(ResultCodes.isResultCode(0x20000030));
    }

    /**
     * The typed layer's line names the Win32 call the library makes where the table's
     * meaning names another form of it (CALL_MADE rows); the meanings stay as they are.
     */
    @Test
    public void theLayersLineNamesTheCallMade() throws Exception {
        Object[][] cases = {
            { ResultCodes.ERR_NO_MATCH, "errNoMatch (0x20000027): FindFirstFileW found nothing" },
            { ResultCodes.ERR_CREATE_PROCESS, "errCreateProcess (0x20000012): CreateProcessW failed" },
            { ResultCodes.ERR_DRAW_ICON, "errDrawIcon (0x2000002d): DrawIconEx failed" },
            // Made as named, or naming no call: the same line as describe's.
            { ResultCodes.ERR_DDE_INIT, "errDdeInit (0x2000001c): DdeInitializeA failed" },
            { ResultCodes.ERR_BAD_ARGUMENT, "errBadArgument (0x20000009): an argument is unusable" },
            { 5, "0x00000005 (not a result code)" },
        };
        for (Object[] c : cases) assertEquals(c[1], ResultCodes.describeAsMade((Integer) c[0]));
        assertEquals("FindFirstFileA found nothing", ResultCodes.meaning(ResultCodes.ERR_NO_MATCH));

        Pattern row = Pattern.compile("^CALL_MADE\\((\\w+),\\s*\"([^\"]+)\",\\s*\"([^\"]+)\"\\)\\s*$");
        Map<String, Integer> values = new LinkedHashMap<String, Integer>();
        for (Row r : table()) values.put(r.name, r.value);
        int made = 0;
        for (String line : Files.readAllLines(TestFiles.resultCodeTable().toPath(), StandardCharsets.UTF_8)) {
            if (!line.startsWith("CALL_MADE(")) continue;
            Matcher m = row.matcher(line);
            assertTrue(line, m.matches());
            Integer code = values.get(m.group(1));
            assertTrue(line, code != null);
            String meaning = ResultCodes.meaning(code);
            assertTrue(line, meaning.contains(m.group(2)));
            // The meaning alone changes, never the name before it.
            String line0 = ResultCodes.describe(code);
            int at = line0.indexOf("): ") + 3;
            assertEquals(line, line0.substring(0, at) + meaning.replace(m.group(2), m.group(3)),
                         ResultCodes.describeAsMade(code));
            ++made;
        }
        assertTrue("no CALL_MADE row", made > 0);
    }

    private static boolean findRows(byte[] data, List<Integer> values, int stride) {
        int span = stride * (values.size() - 1) + 4;
        for (int start = 0; start + span <= data.length; start += 4) {
            boolean all = true;
            for (int i = 0; all && i < values.size(); ++i) all = readInt(data, start + i * stride) == values.get(i);
            if (all) return true;
        }
        return false;
    }

    private static int readInt(byte[] b, int at) {
        return (b[at] & 0xFF) | (b[at + 1] & 0xFF) << 8 | (b[at + 2] & 0xFF) << 16 | (b[at + 3] & 0xFF) << 24;
    }

}
