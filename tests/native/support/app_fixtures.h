#pragma once
// Fixtures of the application tests: file-type associations written into
// HKEY_CLASSES_ROOT for one test, the arg_recorder program that such an
// association runs, and a DDE server playing a browser.
#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/unique.h"

// A name no other test process uses: prefix, this process id and a counter.
std::string uniqueName(const std::string& prefix);

// Keys under HKEY_CLASSES_ROOT written for one test and deleted, with all
// their subkeys, when the object goes. (Wine does not merge
// HKEY_CURRENT_USER\Software\Classes into HKEY_CLASSES_ROOT, so the keys go
// into the root itself.)
struct ClassesKeys {
    ClassesKeys() = default;
    ~ClassesKeys();
    ClassesKeys(const ClassesKeys&) = delete;
    ClassesKeys& operator=(const ClassesKeys&) = delete;
    // Sets the default value of HKCR\path, creating the key; the top key of
    // the path is deleted at the end.
    void set(const std::string& path, const std::string& value);
    // An extension with its own class whose "open" command is `command`.
    void association(const std::string& ext, const std::string& fileClass, const std::string& command);
    // A URL scheme: its class, marked as a URL protocol (the "URL Protocol"
    // value), whose "open" command is `command`.
    void urlScheme(const std::string& scheme, const std::string& command);

private:
    std::vector<std::string> roots_;
};

// Replaces the default value (the class) of an existing extension key for
// one test and puts the original back at the end. fileClass must start with
// "trovask."; it keeps the class it replaced, so that the override of a test
// that crashed is undone by the next one.
struct ExtensionClassOverride {
    ExtensionClassOverride(const std::string& ext, const std::string& fileClass);
    ~ExtensionClassOverride();
    ExtensionClassOverride(const ExtensionClassOverride&) = delete;
    ExtensionClassOverride& operator=(const ExtensionClassOverride&) = delete;

private:
    std::string ext_;
    std::optional<std::string> original_;
};

// ".htm" lent, for one test, to a class of the test's own whose open
// command is `command` (what the registry strategy of a URL launch runs),
// and given back at the end.
struct LentHtmClass {
    explicit LentHtmClass(const std::string& command);

private:
    ClassesKeys keys_;  // removed after the extension is given back
    std::string class_;
    ExtensionClassOverride lent_;
};

// The recorder fixture's path, and the command of an association that runs
// it, writing its record to recordFile, with `tail` after the record file
// (e.g. "\"%1\"").
std::string recorderPath();
std::string recorderCommand(const std::string& recordFile, const std::string& tail);

struct RecordedRun {
    DWORD processId = 0;
    int showCommand = -1;
    std::string commandLine;  // UTF-8, as the program received it
    std::vector<std::string> arguments;  // as the program's runtime splits them, UTF-8
};

// Waits (up to timeoutMillis) for the recorder to write recordFile, then for
// that recorder process to end (ending it if it lingers); nullopt when no
// record appeared.
std::optional<RecordedRun> awaitRecord(const std::string& recordFile, DWORD timeoutMillis = 10000);

// A real DDE server (the dde_server fixture) registered under `service` with
// the topic "WWW_OpenURL", running from construction until destruction.
struct DdeServer {
    explicit DdeServer(const std::string& service);
    ~DdeServer();
    DdeServer(const DdeServer&) = delete;
    DdeServer& operator=(const DdeServer&) = delete;
    bool running() const { return running_; }
    // The request items received so far, in order.
    std::vector<std::string> items() const;

private:
    std::string record_;
    UniqueHandle quit_;
    UniqueHandle process_, thread_;
    bool running_ = false;
};

// A copy of the marker fixture, which records nothing but that it ran, at
// `path`: a program that a refused call must never start.
//   MarkerProgram marker(dir.file("marker.exe"));
//   ... every way of naming marker.path() ...
//   EXPECT_EQ(std::vector<std::string>{}, marker.runs(1000));
struct MarkerProgram {
    explicit MarkerProgram(const std::string& path);
    const std::string& path() const { return path_; }
    // The command lines of its runs so far, after waiting up to waitMillis
    // for a first one (a run started just before may still be on its way).
    std::vector<std::string> runs(DWORD waitMillis = 0) const;

private:
    std::string path_;
};

std::string readFile(const std::string& path);
// A copy of a program file under a new path, for a program the registry names.
bool copyProgram(const std::string& from, const std::string& to);
