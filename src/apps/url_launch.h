#pragma once
// Opening a URL in a browser: over DDE with a running browser, through the
// shell, or by running the registered ".htm" open command.
#include <windows.h>

#include <cstdint>

#include "core/result_codes.h"

// The URL arrives as UTF-16 and leaves as ASCII: each character beyond
// ASCII as its UTF-8 bytes written %XX (the standard mapping of an
// internationalised address to a URI), so that no code page loses one and
// every strategy sends the same address; an ASCII URL goes out unchanged.
// Encoded, it is cut to at most 2047 bytes, never inside a character.
// errBadArgument, with nothing started, for an unpaired surrogate.
ResultCode innerLaunchURL(const wchar_t* url, const char* tempDir, int32_t showMode);

// Each strategy takes the encoded URL (at most 2047 characters), the
// directory for the browser look-up's temporary file and the show mode of
// the shell strategy.
ResultCode innerLaunchURL2(const char* url, const char* tempDir, int32_t showMode);  // DDE
ResultCode innerLaunchURL1(const char* url, const char* tempDir, int32_t showMode);  // shell
ResultCode innerLaunchURL3(const char* url, const char* tempDir, int32_t showMode);  // registry command

ResultCode launchURLDDE(DWORD instance, const char* url, const char* service);

// The default value of root\subkey into output (512 bytes); 0 or the error
// of opening the key.
LONG readKeyDefaultValue(HKEY root, const char* subkey, char* output);
