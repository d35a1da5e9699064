#pragma once
// Opening a URL in a browser: over DDE with a running browser, through the
// shell, or by running the registered ".htm" open command.
#include <windows.h>

#include <cstdint>

#include "core/result_codes.h"

// The URL arrives as UTF-16 and leaves as ASCII in URI form, the same for
// every strategy: each character beyond ASCII as its UTF-8 bytes written
// %XX (the standard mapping of an internationalised address to a URI), and
// so is every character a URI may not hold raw (controls, space, '"', '<',
// '>', '\', '^', '`', '{', '|', '}'), and a '%' that two hex digits do not
// follow (%25), so that no quote ends the URL's argument early and no
// %NAME% is expanded on the way. A URL already in URI form goes out
// unchanged. Encoded, it is cut to at most 2047 bytes, never inside an
// escape or a character.
// errBadArgument, with nothing started, for an unpaired surrogate, and for a
// string that does not begin with a URL scheme. The worker then tries the
// three strategies below in this order and stops at the first that
// succeeds; a file: URL never goes to the shell, which would run the
// program it names.
[[nodiscard]] ResultCode iNativeLaunchURL(const wchar_t* url, const wchar_t* tempDir, int32_t showMode);

// Each strategy takes the encoded URL (ASCII, at most 2047 characters), the
// directory (UTF-16) for the browser look-up's temporary file and the show
// mode of the shell strategy.
// A "WWW_OpenURL" request to a running browser's DDE service.
ResultCode launchURLOverDDE(const char* url, const wchar_t* tempDir, int32_t showMode);
// ShellExecuteExW of the URL with its scheme's class (SEE_MASK_CLASSNAME):
// the scheme's own open command, never a file named like the URL. A scheme
// whose class lacks the "URL Protocol" value (or that has no class) fails,
// as does a URL that names a program, with ".exe" or as it stands.
ResultCode launchURLThroughShell(const char* url, const wchar_t* tempDir, int32_t showMode);
// The open command registered for ".htm", with the URL as its argument,
// started as every program the library starts (apps/process_start).
ResultCode launchURLWithRegisteredCommand(const char* url, const wchar_t* tempDir, int32_t showMode);

// One "WWW_OpenURL" request to one DDE service.
ResultCode requestURLFromService(DWORD instance, const char* url, const char* service);
