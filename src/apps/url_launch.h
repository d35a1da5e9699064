#pragma once
// Opening a URL in a browser: over DDE with a running browser, through the
// shell, or by running the registered ".htm" open command.
#include <windows.h>

#include <cstdint>

#include "core/result_codes.h"

// Each takes the URL (at most 2047 characters), the directory for the
// browser look-up's temporary file and the show mode of the shell strategy.
ResultCode innerLaunchURL(const char* url, const char* tempDir, int32_t showMode);
ResultCode innerLaunchURL2(const char* url, const char* tempDir, int32_t showMode);  // DDE
ResultCode innerLaunchURL1(const char* url, const char* tempDir, int32_t showMode);  // shell
ResultCode innerLaunchURL3(const char* url, const char* tempDir, int32_t showMode);  // registry command

ResultCode launchURLDDE(DWORD instance, const char* url, const char* service);
