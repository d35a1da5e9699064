#pragma once
// Result codes: 0 is success; every failing step maps to one fixed constant.
#include <cstdint>

typedef int32_t ResultCode;

enum : ResultCode {
    errNone = 0,
#define RESULT_CODE(name, value, meaning) name = value,
#define CALL_MADE(name, named, made)
#include "result_codes.inc"
#undef CALL_MADE
#undef RESULT_CODE
};

// The constant's name ("errNoMatch", "ok" for 0), or nullptr for a value
// that is not a result code.
const char* resultCodeName(ResultCode code);
const char* resultCodeMeaning(ResultCode code);
