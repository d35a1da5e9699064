#pragma once
// The bodies of the layer's shell natives: known folders, the Recycle Bin,
// shell links in full, type names (workers: shell/known_folders,
// shell/recycle_bin, files/shell_links, shell/type_names).
#include "binding/shapes.h"
#include "files/shell_links.h"
#include "shell/known_folders.h"
#include "shell/recycle_bin.h"
#include "shell/type_names.h"

namespace binding {

// path[0]: the folder's path ("" when the shell names none); result[0]: the
// shell's HRESULT. Both go out whatever the worker answered.
template <class Abi>
int32_t nativeGetKnownFolder(Abi& abi, int32_t folder, int32_t create, Strings<Abi> path, Ints<Abi> result)
{
    if (!abi.hasLength(path, 1) || !abi.hasLength(result, 1)) return errBadArgument;
    if (create != 0 && create != 1) return errBadArgument;
    if (folder < 0 || folder >= kKnownFolderCount) return errBadArgument;

    UniqueCoTaskString found;
    HRESULT hr = S_OK;
    ResultCode rc = iNativeGetKnownFolder(folder, create == 1, &found, &hr);
    const int32_t code = static_cast<int32_t>(hr);
    abi.storeInts(result, 0, 1, &code);
    if (ResultCode stored = abi.storeString(path, 0, found ? found.get() : L"")) return stored;
    return rc;
}

// name[0]: the type's name, "" after a failure.
template <class Abi>
int32_t nativeGetTypeName(Abi& abi, String<Abi> pathOrExtension, int32_t byExtension, Strings<Abi> name)
{
    if (!pathOrExtension) return errBadArgument;
    if (!abi.hasLength(name, 1)) return errBadArgument;
    if (byExtension != 0 && byExtension != 1) return errBadArgument;

    wchar_t buffer[kPathBufferSize];
    if (ResultCode rc = abi.copyIn(pathOrExtension, buffer, kPathBufferSize)) return rc;
    wchar_t typeName[kTypeNameUnits];
    ResultCode rc = iNativeGetTypeName(buffer, byExtension == 1, typeName);
    if (rc == errBadArgument) return rc;  // a refusal writes nothing
    if (ResultCode stored = abi.storeString(name, 0, typeName)) return stored;
    return rc;
}

// outcome[0]: why the item stayed (0 when moved), outcome[1]: the system's
// code. A refusal (errBadArgument) writes nothing, here and below.
template <class Abi>
int32_t nativeMoveToRecycleBin(Abi& abi, String<Abi> path, Ints<Abi> outcome)
{
    if (!path) return errBadArgument;
    if (!abi.hasLength(outcome, 2)) return errBadArgument;

    wchar_t buffer[kPathBufferSize];
    if (ResultCode rc = abi.copyIn(path, buffer, kPathBufferSize)) return rc;
    int32_t reason = 0;
    uint32_t error = 0;
    ResultCode rc = iNativeMoveToRecycleBin(buffer, &reason, &error);
    if (rc == errBadArgument) return rc;
    const int32_t values[2] = {reason, static_cast<int32_t>(error)};
    abi.storeInts(outcome, 0, 2, values);
    return rc;
}

constexpr int32_t kLinkTexts = 5;  // target, arguments, working directory, description, icon location
constexpr int32_t kLinkValues = 5;  // icon index, show command, hotkey, target exists, HRESULT

// texts[0..4] and values[0..4] go out on success; values[4], the HRESULT of
// the step that failed, on failure too.
template <class Abi>
int32_t nativeReadShellLink(Abi& abi, String<Abi> linkPath, Strings<Abi> texts, Ints<Abi> values)
{
    if (!linkPath) return errBadArgument;
    if (!abi.hasLength(texts, kLinkTexts) || !abi.hasLength(values, kLinkValues)) return errBadArgument;

    wchar_t link[kPathBufferSize];
    if (ResultCode rc = abi.copyIn(linkPath, link, kPathBufferSize)) return rc;
    LinkFields fields;
    HRESULT hr = S_OK;
    ResultCode rc = iNativeReadShellLink(link, &fields, &hr);
    if (rc == errBadArgument) return rc;
    const int32_t failure = static_cast<int32_t>(hr);
    abi.storeInts(values, kLinkValues - 1, 1, &failure);
    if (rc != errNone) return rc;
    const wchar_t* strings[kLinkTexts] = {fields.target, fields.arguments, fields.workingDirectory, fields.description,
                                          fields.iconLocation};
    for (int32_t i = 0; i < kLinkTexts; ++i)
        if (ResultCode stored = abi.storeString(texts, i, strings[i])) return stored;
    const int32_t numbers[kLinkValues - 1] = {fields.iconIndex, fields.showCommand, fields.hotkey,
                                              fields.targetExists ? 1 : 0};
    abi.storeInts(values, 0, kLinkValues - 1, numbers);
    return errNone;
}

// One text of a link, whole: longer than its field holds is errBadArgument.
template <class Abi, size_t Units>
ResultCode copyLinkText(Abi& abi, String<Abi> text, wchar_t (&field)[Units])
{
    if (!text) return errBadArgument;
    UniqueMalloc<wchar_t> whole;
    if (ResultCode rc = abi.copyInWhole(text, Units - 1, &whole)) return rc;
    boundedCopy(field, Units, whole.get());
    return errNone;
}

// values[0..2] in: icon index, show command, hotkey; values[3] out: the
// HRESULT of the step that failed (0 on success).
template <class Abi>
int32_t nativeWriteShellLink(Abi& abi, String<Abi> linkPath, String<Abi> target, String<Abi> arguments,
                             String<Abi> workingDirectory, String<Abi> description, String<Abi> iconLocation,
                             Ints<Abi> values)
{
    if (!linkPath || !target || !arguments || !workingDirectory || !description || !iconLocation) return errBadArgument;
    if (!abi.hasLength(values, 4)) return errBadArgument;

    wchar_t link[MAX_PATH];
    LinkFields fields = {};
    if (ResultCode rc = copyLinkText(abi, linkPath, link)) return rc;
    if (ResultCode rc = copyLinkText(abi, target, fields.target)) return rc;
    if (ResultCode rc = copyLinkText(abi, arguments, fields.arguments)) return rc;
    if (ResultCode rc = copyLinkText(abi, workingDirectory, fields.workingDirectory)) return rc;
    if (ResultCode rc = copyLinkText(abi, description, fields.description)) return rc;
    if (ResultCode rc = copyLinkText(abi, iconLocation, fields.iconLocation)) return rc;
    int32_t numbers[3];
    {
        auto elements = abi.pin(values);
        if (!elements) return errNoMemory;
        for (int i = 0; i < 3; ++i) numbers[i] = elements.get()[i];
    }
    fields.iconIndex = numbers[0];
    fields.showCommand = numbers[1];
    fields.hotkey = numbers[2];
    HRESULT hr = S_OK;
    ResultCode rc = iNativeWriteShellLink(link, &fields, &hr);
    if (rc == errBadArgument) return rc;
    const int32_t failure = static_cast<int32_t>(hr);
    abi.storeInts(values, 3, 1, &failure);
    return rc;
}

}  // namespace binding
