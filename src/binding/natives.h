#pragma once
// Every native's body, for the export shims of both ABIs (binding/jni,
// binding/rni), which expand src/natives.inc.
#include "binding/app_control.h"
#include "binding/file_info.h"
#include "binding/find_apps.h"
#include "binding/find_file.h"
#include "binding/icons.h"
#include "binding/launch.h"
#include "binding/monitors.h"
#include "binding/shell_links.h"
#include "binding/url_launch.h"
#include "binding/verbs.h"
#include "binding/version_info.h"
#include "binding/volume_capacity.h"
#include "binding/volumes.h"

// A native's parameters and arguments as natives.inc lists them, in
// parentheses, spelled out in a parameter list or a call.
#define TROVASK_UNPARENTHESIZE(...) __VA_ARGS__
