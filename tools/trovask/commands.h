#pragma once
// The demo tool's commands: each loads nothing itself, calls natives through
// the Vm it is given and prints what they answer.
#include <string>
#include <vector>

#include "vm.h"

using Args = std::vector<std::string>;

// "errNoMatch (0x20000027)", or "ok".
std::string codeName(int32_t code);
// Prints "native: code" and returns whether the code is 0.
bool report(const char* native, int32_t code);

// files.cpp
int cmdVersion(host::Vm& vm, const Args& args);
int cmdNatives(host::Vm& vm, const Args& args);
int cmdLs(host::Vm& vm, const Args& args);
// names DIR: every entry of DIR, then its attributes and last-write date
// asked for by the name the walk gave; names print as UTF-8.
int cmdNames(host::Vm& vm, const Args& args);

// volumes.cpp
int cmdVolumes(host::Vm& vm, const Args& args);

// file_info.cpp (file information, links, version strings)
int cmdInfo(host::Vm& vm, const Args& args);
int cmdLink(host::Vm& vm, const Args& args);
// version PATH [NAME...]: the version strings of a file.
int cmdVersionStrings(host::Vm& vm, const Args& args);

// launch.cpp (launching and controlling programs)
int cmdLaunch(host::Vm& vm, const Args& args);

// find_apps.cpp (programs, verbs, URLs)
int cmdOpenWith(host::Vm& vm, const Args& args);
int cmdVerbs(host::Vm& vm, const Args& args);
int cmdUrl(host::Vm& vm, const Args& args);

// display.cpp (icons, monitors)
int cmdIcon(host::Vm& vm, const Args& args);
int cmdMonitor(host::Vm& vm, const Args& args);
