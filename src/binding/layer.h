#pragma once
// The bodies of the typed layer's own natives (src/layer_natives.inc;
// workers: files/file_record, apps/app_process, apps/app_start, apps/launch,
// apps/shell_open, display/icon_images; the shell's in binding/shell.h). Only
// the JNI build instantiates them. Their strings reach the system in UTF-16.
#include <algorithm>
#include <cstdint>
#include <cwchar>

#include "apps/app_process.h"
#include "apps/app_start.h"
#include "apps/launch.h"
#include "apps/shell_open.h"
#include "binding/app_control.h"
#include "binding/launch.h"
#include "binding/layer_files.h"
#include "binding/shapes.h"
#include "binding/shell.h"
#include "display/icon_images.h"
#include "files/file_record.h"

namespace binding {

constexpr int32_t kFileInfoLength = 5;  // attributes, size, creation, last access, last write

template <class Abi>
int32_t nativeReadFileInfo(Abi& abi, String<Abi> path, Longs<Abi> info)
{
    if (!path) return errBadArgument;
    if (!abi.hasLength(info, kFileInfoLength)) return errBadArgument;

    return withWholePath(abi, path, [&](const wchar_t* text) -> int32_t {
        FileRecord record;
        uint32_t error = 0;
        ResultCode rc = iNativeReadFileInfo(text, &record, &error);
        if (rc != errNone) {
            const int64_t failure = error;
            abi.storeLongs(info, 0, 1, &failure);
            return rc;
        }
        const int64_t values[kFileInfoLength] = {record.attributes, static_cast<int64_t>(record.size),
                                                 fileTimeTicks(record.creation), fileTimeTicks(record.lastAccess),
                                                 fileTimeTicks(record.lastWrite)};
        abi.storeLongs(info, 0, kFileInfoLength, values);
        return errNone;
    });
}

constexpr int32_t kRefusalLength = 3;  // the launch's code, what it refuses, the rule

// What nativeLaunchApp would make of the same program, template and
// arguments (the layer's typed launch passes reserved strings of its own),
// without starting anything: refusal[0] the code it would give for its
// command line, refusal[1] what it refuses (kRefusedProgram,
// kRefusedTemplate or the argument's index), refusal[2] the LaunchRule.
template <class Abi>
int32_t nativeExplainLaunch(Abi& abi, String<Abi> appPath, String<Abi> commandTemplate, int32_t argCount,
                            Strings<Abi> args, Ints<Abi> refusal)
{
    if (!appPath) return errBadArgument;
    if (!commandTemplate) return errBadArgument;
    if (argCount < 0) return errBadArgument;
    if (argCount > 0 && !abi.hasLength(args, argCount)) return errBadArgument;
    if (!abi.hasLength(refusal, kRefusalLength)) return errBadArgument;

    LaunchRefusal why;
    ResultCode code = errBadArgument;
    wchar_t path[kPathBufferSize], templateText[kPathBufferSize];
    // The launch refuses text it cannot take (U+0000) before anything else.
    auto unusable = [&](int32_t argument, ResultCode rc) {
        if (rc == errBadArgument) why = {argument, LaunchRule::unusableText};
        return rc;
    };
    if (ResultCode rc = unusable(kRefusedProgram, abi.copyIn(appPath, path, kPathBufferSize))) {
        if (rc != errBadArgument) return rc;
    } else if (ResultCode rc = unusable(kRefusedTemplate, abi.copyIn(commandTemplate, templateText, kPathBufferSize))) {
        if (rc != errBadArgument) return rc;
    } else if (abi.copyInUncut(commandTemplate, templateText, kPathBufferSize) != errNone) {
        why = {kRefusedTemplate, LaunchRule::templateTooLong};
    } else {
        uint32_t used = std::min(static_cast<uint32_t>(argCount), templatePlaceholderCount(templateText));
        UniqueWideStringList list;
        uint32_t failed = 0;
        auto fetch = [&](uint32_t i, wchar_t* buffer, size_t units) {
            failed = i;
            return abi.copyInElement(args, i, buffer, units);
        };
        if (ResultCode rc = newArgumentList(used, fetch, list.put())) {
            if (rc != errBadArgument) return rc;
            why = {static_cast<int32_t>(failed), LaunchRule::unusableText};
        } else {
            code = iNativeExplainLaunch(path, templateText, list.get(), &why);
        }
    }
    const int32_t values[kRefusalLength] = {code, why.argument, static_cast<int32_t>(why.rule)};
    abi.storeInts(refusal, 0, kRefusalLength, values);
    return errNone;
}

// The typed layer's form of a template for that many documents
// (layerTemplate), into shaped[0].
template <class Abi>
int32_t nativeShapeTemplate(Abi& abi, String<Abi> commandTemplate, int32_t documents, Strings<Abi> shaped)
{
    if (!commandTemplate) return errBadArgument;
    if (documents < 0) return errBadArgument;
    if (!abi.hasLength(shaped, 1)) return errBadArgument;

    wchar_t text[kPathBufferSize], out[kPathBufferSize];
    if (ResultCode rc = abi.copyInUncut(commandTemplate, text, kPathBufferSize)) return rc;
    if (ResultCode rc = layerTemplate(text, static_cast<uint32_t>(documents), out)) return rc;
    return abi.storeString(shaped, 0, out);
}

template <class Abi>
int32_t nativeWaitForApp(Abi& abi, Ints<Abi> appData, int32_t timeoutMillis, Ints<Abi> state)
{
    if (!abi.hasLength(appData, 5) || !abi.hasLength(state, 2)) return errBadArgument;
    if (timeoutMillis < 0) return errBadArgument;
    int32_t values[2];
    ResultCode rc =
        withAppData(abi, appData, [&](NativeAppData* r) { return iNativeWaitForApp(r, timeoutMillis, values); });
    if (rc == errNone) abi.storeInts(state, 0, 2, values);
    return rc;
}

template <class Abi>
int32_t nativeCloseApp(Abi& abi, Ints<Abi> appData)
{
    if (!abi.hasLength(appData, 5)) return errBadArgument;
    return withAppData(abi, appData, [](NativeAppData* r) { return iNativeCloseApp(r); });
}

// The text of an optional string (null: none) into buffer; *text is null
// for none, else buffer.
template <class Abi>
ResultCode copyInOptional(Abi& abi, String<Abi> string, wchar_t (&buffer)[kPathBufferSize], const wchar_t** text)
{
    *text = nullptr;
    if (!string) return errNone;
    if (ResultCode rc = abi.copyIn(string, buffer, kPathBufferSize)) return rc;
    *text = buffer;
    return errNone;
}

// Each element of a String[] whole, as a list; a null element is refused.
template <class Abi>
ResultCode copyInWholeList(Abi& abi, Strings<Abi> array, UniqueWideStringList* list)
{
    const int64_t count = abi.length(array);
    list->reset(newWideStringList(static_cast<uint32_t>(count)));
    if (!*list) return errNoMemory;
    for (int64_t i = 0; i < count; ++i) {
        UniqueMalloc<wchar_t> text;
        if (ResultCode rc = abi.copyInElementWhole(array, static_cast<uint32_t>(i), kSystemTextUnits, &text)) return rc;
        if (!appendStringListEntry(list->get(), text.get(), std::wcslen(text.get()) + 1)) return errNoMemory;
    }
    return errNone;
}

template <class Abi>
int32_t nativeStartApp(Abi& abi, String<Abi> program, String<Abi> commandTemplate, Strings<Abi> documents,
                       String<Abi> directory, Strings<Abi> environment, String<Abi> output, String<Abi> error,
                       int32_t modes, Ints<Abi> appData)
{
    if (!program || !commandTemplate) return errBadArgument;
    if (!abi.hasLength(documents, 0)) return errBadArgument;
    if (!abi.hasLength(appData, 5)) return errBadArgument;

    wchar_t path[kPathBufferSize], templateText[kPathBufferSize];
    if (ResultCode rc = abi.copyIn(program, path, kPathBufferSize)) return rc;
    if (ResultCode rc = abi.copyIn(commandTemplate, templateText, kPathBufferSize)) return rc;
    // Only the documents that placeholders use are taken in, as the launch does.
    const uint32_t given = static_cast<uint32_t>(std::min<int64_t>(abi.length(documents), INT32_MAX));
    uint32_t used = std::min(given, templatePlaceholderCount(templateText));
    UniqueWideStringList list;
    auto fetch = [&](uint32_t i, wchar_t* buffer, size_t units) {
        return abi.copyInElement(documents, i, buffer, units);
    };
    if (ResultCode rc = newArgumentList(used, fetch, list.put())) return rc;

    wchar_t directoryText[kPathBufferSize], outputText[kPathBufferSize], errorText[kPathBufferSize];
    AppStart start = {path, templateText, list.get(), nullptr, nullptr, nullptr, nullptr, modes};
    if (ResultCode rc = copyInOptional(abi, directory, directoryText, &start.directory)) return rc;
    UniqueWideStringList entries;
    if (environment) {
        if (ResultCode rc = copyInWholeList(abi, environment, &entries)) return rc;
        start.environment = entries.get();
    }
    if (ResultCode rc = copyInOptional(abi, output, outputText, &start.output)) return rc;
    if (ResultCode rc = copyInOptional(abi, error, errorText, &start.error)) return rc;

    NativeAppData record;
    if (ResultCode rc = iNativeStartApp(start, &record)) return rc;
    return handOverLaunch(abi, appData, &record);
}

template <class Abi>
int32_t nativeDestroyApp(Abi& abi, Ints<Abi> appData, int32_t forcibly, Ints<Abi> asked)
{
    if (!abi.hasLength(appData, 5) || !abi.hasLength(asked, 1)) return errBadArgument;
    if (forcibly != 0 && forcibly != 1) return errBadArgument;
    int32_t count = 0;
    ResultCode rc =
        withAppData(abi, appData, [&](NativeAppData* r) { return iNativeDestroyApp(r, forcibly == 1, &count); });
    if (rc == errNone) abi.storeInts(asked, 0, 1, &count);
    return rc;
}

template <class Abi>
int32_t nativeOpenDocument(Abi& abi, String<Abi> document, String<Abi> verb, Ints<Abi> appData, Ints<Abi> opened)
{
    if (!document || !verb) return errBadArgument;
    if (!abi.hasLength(appData, 5) || !abi.hasLength(opened, 1)) return errBadArgument;
    wchar_t path[kPathBufferSize], verbText[kPathBufferSize];
    if (ResultCode rc = abi.copyIn(document, path, kPathBufferSize)) return rc;
    if (ResultCode rc = abi.copyIn(verb, verbText, kPathBufferSize)) return rc;
    if (!*path) return errBadArgument;

    NativeAppData record;
    bool made = false;
    if (ResultCode rc = iNativeOpenDocument(path, verbText, &record, &made)) return rc;
    if (ResultCode out = handOverLaunch(abi, appData, &record)) return out;
    const int32_t flag = made ? 1 : 0;
    abi.storeInts(opened, 0, 1, &flag);
    return errNone;
}

template <class Abi>
int32_t nativeGetIconImage(Abi& abi, int32_t kind, String<Abi> path, int32_t side, Ints<Abi> pixels)
{
    if (!path || !isIconImageSide(side)) return errBadArgument;
    if (kind < kIconOfVolume || kind > kIconOfType) return errBadArgument;
    if (!abi.hasLength(pixels, side * side)) return errBadArgument;

    wchar_t buffer[kPathBufferSize];
    if (ResultCode rc = abi.copyIn(path, buffer, kPathBufferSize)) return rc;
    // Committed whatever the worker returns; on failure it wrote nothing.
    auto elements = abi.pin(pixels);
    if (!elements) return errNoMemory;
    return iNativeGetIconImage(kind, buffer, side, elements.get());
}

}  // namespace binding
