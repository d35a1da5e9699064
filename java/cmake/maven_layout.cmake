# Lays out com.vardlow:trovask:VERSION as a Maven repository holds it: the jar,
# its -sources and -javadoc jars and its POM, each with the .sha1 a repository
# checks it by.
#   cmake -DLAYOUT=dir -DVERSION=1.1.0 -DJAR=.. -DSOURCES=.. -DJAVADOC=.. -DPOM=.. -P maven_layout.cmake
set(dir "${LAYOUT}/com/vardlow/trovask/${VERSION}")
file(REMOVE_RECURSE "${LAYOUT}")
file(MAKE_DIRECTORY "${dir}")
foreach(pair "${JAR}|.jar" "${SOURCES}|-sources.jar" "${JAVADOC}|-javadoc.jar" "${POM}|.pom")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 suffix)
  set(to "${dir}/trovask-${VERSION}${suffix}")
  configure_file("${from}" "${to}" COPYONLY)
  file(SHA1 "${to}" sha1)
  file(WRITE "${to}.sha1" "${sha1}")
endforeach()
