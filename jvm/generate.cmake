# Writes the rig's generated tables (run at build time):
#  - natives.h: RIG_NATIVE(class, name, jniArgBytes, "signature",
#    (parameters), (arguments)) for every line of src/natives.inc (class
#    AppUtilsMSVM) and src/layer_natives.inc (class LayerNatives), the
#    signature read from the class's javac-generated JNI header, the
#    parameters after (env, class) typed from it;
#  - jni_slots.h: JNI_SLOT(name) for every slot of JNIEnv's function table,
#    in order, read from jni.h;
#  - java/COM/vardlow/trovask/rig/Natives.java: the natives the rig binds;
#  - java/COM/vardlow/trovask/rig/SharedValues.java: a constant for every
#    SHARED_VALUE(name, value) of tests/host/shared_values.inc, the values
#    the rig's tests share with the C++ test host.
# Usage: cmake -DNATIVES=.. -DJNI_HEADER=.. -DLAYER_NATIVES=.. -DLAYER_JNI_HEADER=.. -DJNI_H=..
#        -DSHARED_VALUES=.. -DOUT_DIR=.. -P generate.cmake
cmake_minimum_required(VERSION 3.20)
# The C type of each primitive signature letter, in the order of "ZBCSIJFD".
set(jni_types jboolean jbyte jchar jshort jint jlong jfloat jdouble)
set(natives "// Generated from src/natives.inc, src/layer_natives.inc and their classes' JNI headers.\n")
set(bound "")
foreach(list IN ITEMS "${NATIVES};${JNI_HEADER};AppUtilsMSVM" "${LAYER_NATIVES};${LAYER_JNI_HEADER};LayerNatives")
  list(GET list 0 natives_file)
  list(GET list 1 header_file)
  list(GET list 2 class)
  file(STRINGS ${natives_file} lines REGEX "^NATIVE\\(")
  file(READ ${header_file} header)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^NATIVE\\(([A-Za-z0-9_]+), *([0-9]+)[,)].*" "\\1;\\2" fields "${line}")
    list(GET fields 0 name)
    list(GET fields 1 bytes)
    if(NOT header MATCHES "Method: +${name}\n \\* Signature: ([^\n]+)\n")
      message(FATAL_ERROR "${name} is listed in ${natives_file} but ${class} declares no such native")
    endif()
    set(signature "${CMAKE_MATCH_1}")
    if(NOT signature MATCHES "^\\((.*)\\)I$")
      message(FATAL_ERROR "${name}${signature}: the rig forwards natives that return int")
    endif()
    set(rest "${CMAKE_MATCH_1}")
    set(params "")
    set(args "")
    set(index 0)
    while(NOT rest STREQUAL "")
      if(NOT rest MATCHES "^(\\[*)(L[^;]+;|[ZBCSIJFD])(.*)$")
        message(FATAL_ERROR "${name}${signature}: cannot read the parameter types")
      endif()
      set(dimensions "${CMAKE_MATCH_1}")
      set(letter "${CMAKE_MATCH_2}")
      set(rest "${CMAKE_MATCH_3}")
      string(FIND "ZBCSIJFD" "${letter}" at)
      if(NOT dimensions STREQUAL "" OR at EQUAL -1)
        set(type jobject) # an array or a class
      else()
        list(GET jni_types ${at} type)
      endif()
      math(EXPR index "${index} + 1")
      list(APPEND params "${type} a${index}")
      list(APPEND args "a${index}")
    endwhile()
    string(REPLACE ";" ", " params "${params}")
    string(REPLACE ";" ", " args "${args}")
    string(APPEND natives "RIG_NATIVE(${class}, ${name}, ${bytes}, \"${signature}\", (${params}), (${args}))\n")
    string(APPEND bound "        \"${name}\",\n")
  endforeach()
endforeach()

file(READ ${JNI_H} jni)
string(REGEX MATCH "struct JNINativeInterface_ {[^}]*};" table "${jni}")
string(REGEX MATCHALL "void \\*reserved[0-9]+|JNICALL \\*[A-Za-z0-9_]+\\)" slots "${table}")
set(slot_list "// Generated from jni.h: the slots of JNIEnv's function table, in order.\n")
foreach(slot IN LISTS slots)
  string(REGEX REPLACE "^(void \\*|JNICALL \\*)([A-Za-z0-9_]+).*" "\\2" slot "${slot}")
  string(APPEND slot_list "JNI_SLOT(${slot})\n")
endforeach()

set(natives_java "// Generated from src/natives.inc and src/layer_natives.inc.\npackage COM.vardlow.trovask.rig;\n\n")
string(APPEND natives_java "/** The natives of AppUtilsMSVM and LayerNatives that the library exports and the rig binds. */\n")
string(APPEND natives_java "public final class Natives {\n    private Natives() {}\n\n")
string(APPEND natives_java "    private static final java.util.Set<String> BOUND = new java.util.HashSet<>(java.util.Arrays.asList(\n")
string(APPEND natives_java "${bound}        \"\"));\n\n")
string(APPEND natives_java "    public static boolean bound(String name) {\n        return BOUND.contains(name);\n    }\n}\n")

# Rewrite only on change so the host rebuilds only when a table changed.
function(write_if_changed path text)
  file(WRITE ${path}.tmp "${text}")
  file(COPY_FILE ${path}.tmp ${path} ONLY_IF_DIFFERENT)
endfunction()
write_if_changed(${OUT_DIR}/natives.h "${natives}")
write_if_changed(${OUT_DIR}/jni_slots.h "${slot_list}")
file(MAKE_DIRECTORY ${OUT_DIR}/java/COM/vardlow/trovask/rig)
write_if_changed(${OUT_DIR}/java/COM/vardlow/trovask/rig/Natives.java "${natives_java}")

file(STRINGS ${SHARED_VALUES} shared_lines REGEX "^SHARED_VALUE\\(")
set(shared_java "// Generated from tests/host/shared_values.inc.\npackage COM.vardlow.trovask.rig;\n\n")
string(APPEND shared_java "/** The values the rig's tests share with the C++ test host. */\n")
string(APPEND shared_java "public final class SharedValues {\n    private SharedValues() {}\n\n")
foreach(line IN LISTS shared_lines)
  if(NOT line MATCHES "^SHARED_VALUE\\(([A-Z_0-9]+), *(0x[0-9A-Fa-f]+|-?[0-9]+)\\)")
    message(FATAL_ERROR "${SHARED_VALUES}: unreadable row: ${line}")
  endif()
  string(APPEND shared_java "    public static final int ${CMAKE_MATCH_1} = ${CMAKE_MATCH_2};\n")
endforeach()
string(APPEND shared_java "}\n")
write_if_changed(${OUT_DIR}/java/COM/vardlow/trovask/rig/SharedValues.java "${shared_java}")
