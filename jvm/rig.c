/* The rig: a Winelib process that runs a real HotSpot and binds the natives
 * of AppUtilsMSVM and LayerNatives to trovaskSN.dll, as a Windows VM would. Built twice: with
 * winegcc -m32 around an i386 VM and the 32-bit DLL, with -m64 around an
 * amd64 VM and the 64-bit DLL.
 *
 *   rig.exe.so --jdk DIR --dll PATH --libdir DIR [VM options] MainClass [args]
 *   rig.exe.so --jdk DIR --dll PATH --libdir DIR [VM options] -m module/MainClass [args]
 *
 * The VM options are HotSpot's, with the java launcher's spellings of the
 * module options (--module-path or -p, --add-modules, -m or --module) taken
 * as that launcher takes them: JNI_CreateJavaVM knows only their "=" forms.
 *
 * The process holds both worlds: Linux libraries (libjvm.so, loaded with
 * dlopen) and Wine's Win32 (the DLL, loaded with LoadLibraryA). Their JNI
 * calling conventions differ (i386: cdecl against stdcall; x86-64: System V
 * against Microsoft's), so the VM gets forwarders in its convention to the
 * DLL's exports, and the DLL gets a JNIEnv whose table holds forwarders in
 * its convention to the VM's functions. Three fixes make HotSpot and Wine
 * share the process; each is marked "Fix n" below.
 */
#define _GNU_SOURCE /* dlinfo */
#include <windows.h>

#include <dlfcn.h>
#include <elf.h>
#include <errno.h>
#include <jni.h>
#include <link.h>
#include <pthread.h>
#include <signal.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#define RIG_JNI_VERSION JNI_VERSION_1_8

/* What differs between the two architectures: the DLL's calling convention
 * and export names, and the ELF relocations of fix 2. */
#if defined(__x86_64__)
#define WIN_JNI __attribute__((ms_abi))
#define WIN_NATIVE __attribute__((ms_abi))
/* One convention and no decoration on x86-64. */
#define NATIVE_EXPORT(symbol, size, cls, name, bytes) \
    snprintf(symbol, size, "Java_COM_vardlow_trovask_%s_%s", cls, name)
typedef Elf64_Sym ElfSymbol;
typedef Elf64_Dyn ElfDynamic;
typedef Elf64_Rela ElfRelocation;
#define DT_RELOCATIONS DT_RELA
#define DT_RELOCATIONS_SIZE DT_RELASZ
#define RELOCATION_TYPE ELF64_R_TYPE
#define RELOCATION_SYMBOL ELF64_R_SYM
#define R_JUMP_SLOT R_X86_64_JUMP_SLOT
#define R_GLOB_DAT R_X86_64_GLOB_DAT
#else
/* stdcall for the DLL; the DLL keeps the stack 4-byte aligned only, while
 * the VM's code is compiled for 16. */
#define WIN_JNI __attribute__((stdcall, force_align_arg_pointer))
#define WIN_NATIVE __attribute__((stdcall))
#define NATIVE_EXPORT(symbol, size, cls, name, bytes) \
    snprintf(symbol, size, "_Java_COM_vardlow_trovask_%s_%s@%d", cls, name, bytes)
typedef Elf32_Sym ElfSymbol;
typedef Elf32_Dyn ElfDynamic;
typedef Elf32_Rel ElfRelocation;
#define DT_RELOCATIONS DT_REL
#define DT_RELOCATIONS_SIZE DT_RELSZ
#define RELOCATION_TYPE ELF32_R_TYPE
#define RELOCATION_SYMBOL ELF32_R_SYM
#define R_JUMP_SLOT R_386_JMP_SLOT
#define R_GLOB_DAT R_386_GLOB_DAT
#endif

static const char* jdkDir;
static const char* dllPath;
static const char* libDir;

static void die(const char* fmt, ...) __attribute__((noreturn, format(printf, 1, 2)));
static void die(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    fputs("rig: ", stderr);
    vfprintf(stderr, fmt, args);
    fputc('\n', stderr);
    va_end(args);
    fflush(stderr);
    ExitProcess(2);
}

/* --- The DLL's JNIEnv ----------------------------------------------------
 * A JNIEnv is a pointer to a table pointer. The DLL's env of a thread is a
 * RigEnv whose table forwards to the VM's env of the same thread. */
typedef struct {
    const void* const* table;
    JNIEnv* vm;
    /* Local references the DLL made in its current native call and has not
     * deleted, and the most at once: see "Local references" below. */
    int locals, mostLocals;
} RigEnv;

#define EXPAND(...) __VA_ARGS__

#define JNI_FUNCTION(type, name, params, args)                   \
    static type WIN_JNI win##name(JNIEnv* rigEnv, EXPAND params) \
    {                                                            \
        JNIEnv* env = ((RigEnv*)rigEnv)->vm;                     \
        return (*env)->name(env, EXPAND args);                   \
    }
#include "jni_functions.inc"
#undef JNI_FUNCTION

/* Any other slot: the library is not meant to call it, so stop loudly. */
#define JNI_SLOT(name)                                                                      \
    static void WIN_JNI missing##name(void)                                                 \
    {                                                                                       \
        die("trovaskSN.dll called JNI function %s, which the rig does not forward", #name); \
    }
#include "jni_slots.h"
#undef JNI_SLOT

/* --- Local references -------------------------------------------------------
 * A VM guarantees a native 16 local references at once. HotSpot's JNI check
 * warns only past 32, and Debian's i386 VM of the rig not at all, so the rig
 * counts the DLL's own: each function that hands the DLL a new local
 * reference, and DeleteLocalRef, are wrapped, and a native call that held
 * more than 16 at once is reported in the words junit.sh fails on. */
#define RIG_LOCAL_CAPACITY 16

static void countLocal(RigEnv* env, jobject made)
{
    if (made && ++env->locals > env->mostLocals) env->mostLocals = env->locals;
}

static jstring WIN_JNI countedNewStringUTF(JNIEnv* rigEnv, const char* bytes)
{
    jstring made = winNewStringUTF(rigEnv, bytes);
    countLocal((RigEnv*)rigEnv, made);
    return made;
}

static jstring WIN_JNI countedNewString(JNIEnv* rigEnv, const jchar* chars, jsize length)
{
    JNIEnv* env = ((RigEnv*)rigEnv)->vm;
    jstring made = (*env)->NewString(env, chars, length);
    countLocal((RigEnv*)rigEnv, made);
    return made;
}

static jobject WIN_JNI countedGetObjectArrayElement(JNIEnv* rigEnv, jobjectArray array, jsize index)
{
    jobject element = winGetObjectArrayElement(rigEnv, array, index);
    countLocal((RigEnv*)rigEnv, element);
    return element;
}

static void WIN_JNI countedDeleteLocalRef(JNIEnv* rigEnv, jobject ref)
{
    if (ref) --((RigEnv*)rigEnv)->locals;
    winDeleteLocalRef(rigEnv, ref);
}

static void countLocalsFrom(RigEnv* env) { env->locals = env->mostLocals = 0; }

static void checkLocals(const RigEnv* env, const char* native)
{
    if (env->mostLocals > RIG_LOCAL_CAPACITY) {
        fprintf(stderr, "WARNING: JNI local refs: %d at once in %s, exceeds capacity: %d (counted by the rig)\n",
                env->mostLocals, native, RIG_LOCAL_CAPACITY);
        fflush(stderr);
    }
}

#define TABLE_SLOTS (sizeof(struct JNINativeInterface_) / sizeof(void*))
static const void* winTable[TABLE_SLOTS];

static void fillWinTable(void)
{
    size_t n = 0;
#define JNI_SLOT(name) winTable[n++] = (const void*)missing##name;
#include "jni_slots.h"
#undef JNI_SLOT
    if (n != TABLE_SLOTS) die("jni.h lists %zu slots but its table has %zu", n, (size_t)TABLE_SLOTS);
#define JNI_FUNCTION(type, name, params, args) \
    winTable[offsetof(struct JNINativeInterface_, name) / sizeof(void*)] = (const void*)win##name;
#include "jni_functions.inc"
#undef JNI_FUNCTION
#define COUNTED(name) winTable[offsetof(struct JNINativeInterface_, name) / sizeof(void*)] = (const void*)counted##name;
    COUNTED(NewStringUTF)
    COUNTED(NewString)
    COUNTED(GetObjectArrayElement)
    COUNTED(DeleteLocalRef)
#undef COUNTED
}

/* One per thread, made on the thread's first call into the DLL; the VM's
 * env of a thread never changes. */
static __thread RigEnv threadEnv;

static JNIEnv* winEnv(JNIEnv* vmEnv)
{
    if (!threadEnv.table) {
        threadEnv.vm = vmEnv;
        threadEnv.table = winTable;
    }
    return (JNIEnv*)&threadEnv;
}

/* --- The natives ----------------------------------------------------------
 * Each native's forwarder is declared with the parameter types of its
 * signature, so the compiler moves every argument from the VM's convention
 * to the DLL's: on x86-64 arguments travel in registers, and no generic
 * forwarder could copy them as a block. */
#define RIG_NATIVE(cls, name, bytes, signature, params, args)                \
    static jint(WIN_NATIVE* dll_##name)(JNIEnv*, jclass, EXPAND params);     \
    static jint JNICALL vm_##name(JNIEnv* env, jclass caller, EXPAND params) \
    {                                                                        \
        RigEnv* dllEnv = (RigEnv*)winEnv(env);                               \
        countLocalsFrom(dllEnv);                                             \
        jint rc = dll_##name((JNIEnv*)dllEnv, caller, EXPAND args);          \
        checkLocals(dllEnv, #name);                                          \
        return rc;                                                           \
    }
#include "natives.h"
#undef RIG_NATIVE

typedef struct {
    const char* cls; /* AppUtilsMSVM or LayerNatives */
    const char* name;
    const char* signature;
    int bytes;
    void** dllEntry;
    void* forwarder;
} RigNative;

static RigNative natives[] = {
#define RIG_NATIVE(cls, name, bytes, signature, params, args) \
    {#cls, #name, signature, bytes, (void**)&dll_##name, (void*)vm_##name},
#include "natives.h"
#undef RIG_NATIVE
};
#define NATIVE_COUNT (sizeof natives / sizeof natives[0])

/* The bytes a 32-bit Windows VM pushes for a static native of this
 * signature: the decoration of its export, and what natives.inc states. */
static int argumentBytes(const char* signature)
{
    int bytes = 8; /* env, class */
    for (const char* p = signature + 1; *p && *p != ')'; ++p) {
        int array = 0;
        while (*p == '[') ++p, array = 1;
        if (*p == 'L') p = strchr(p, ';');
        bytes += (!array && (*p == 'J' || *p == 'D')) ? 8 : 4;
    }
    return bytes;
}

static jint bindFailed(JNIEnv* env, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
static jint bindFailed(JNIEnv* env, const char* fmt, ...)
{
    char message[512];
    va_list args;
    va_start(args, fmt);
    vsnprintf(message, sizeof message, fmt, args);
    va_end(args);
    jclass error = (*env)->FindClass(env, "java/lang/UnsatisfiedLinkError");
    if (error) (*env)->ThrowNew(env, error, message);
    return JNI_ERR;
}

static void toDosPath(const char* unixPath, char* out, size_t size)
{
    snprintf(out, size, "Z:%s", unixPath);
    for (char* p = out; *p; ++p)
        if (*p == '/') *p = '\\';
}

/* RIG_FAULT_TEST set: a fault in Win32 code on a Java thread, which the smoke
 * test expects reported (fix 3) rather than the process silently killed. */
static void faultTest(void)
{
    void(WINAPI * move)(void*, const void*, SIZE_T) =
        (void*)GetProcAddress(GetModuleHandleA("kernel32.dll"), "RtlMoveMemory");
    move((void*)16, "x", 1);
}

/* --- The benchmark's bare walk ----------------------------------------------
 * COM.vardlow.trovask.rig.BareWalk: a walk entry in the fewest JNI steps,
 * the yardstick of the natives' walk in the same VM (jvm/bench). JNI
 * functions of the rig itself, so they skip the forwarders the DLL's calls
 * take: the ratio is, if anything, against the natives. */
static void bareStore(JNIEnv* env, const WIN32_FIND_DATAW* data, jintArray attributes, jobjectArray name)
{
    jstring made = (*env)->NewString(env, (const jchar*)data->cFileName, (jsize)lstrlenW(data->cFileName));
    if (!made) return;
    (*env)->SetObjectArrayElement(env, name, 0, made);
    (*env)->DeleteLocalRef(env, made);
    jint value = (jint)data->dwFileAttributes;
    (*env)->SetIntArrayRegion(env, attributes, 0, 1, &value);
}

static jlong JNICALL bareFindFirst(JNIEnv* env, jclass cls, jstring pattern, jintArray attributes, jobjectArray name)
{
    WCHAR path[1024];
    jsize length = (*env)->GetStringLength(env, pattern);
    if (length >= (jsize)(sizeof path / sizeof path[0])) return 0;
    (*env)->GetStringRegion(env, pattern, 0, length, (jchar*)path);
    path[length] = 0;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(path, &data);
    if (search == INVALID_HANDLE_VALUE) return 0;
    bareStore(env, &data, attributes, name);
    return (jlong)(intptr_t)search;
}

static jint JNICALL bareFindNext(JNIEnv* env, jclass cls, jlong search, jintArray attributes, jobjectArray name)
{
    WIN32_FIND_DATAW data;
    if (!FindNextFileW((HANDLE)(intptr_t)search, &data)) return 1;
    bareStore(env, &data, attributes, name);
    return 0;
}

static void JNICALL bareFindClose(JNIEnv* env, jclass cls, jlong search) { FindClose((HANDLE)(intptr_t)search); }

/* The smoke test's deliberate misuse (jvm/smoke/LocalRefsOverBudget.java):
 * more local references at once than a VM guarantees, none deleted; made
 * through the DLL's env, as a native of the DLL makes them. */
static void JNICALL holdStrings(JNIEnv* env, jclass cls, jint count)
{
    RigEnv* dllEnv = (RigEnv*)winEnv(env);
    countLocalsFrom(dllEnv);
    for (jint i = 0; i < count; ++i) countedNewStringUTF((JNIEnv*)dllEnv, "held");
    checkLocals(dllEnv, "holdStrings");
}

/* The rig's own natives, bound where their class is on the class path
 * (always, in the rig). */
static jint bindRigClass(JNIEnv* env, const char* name, const JNINativeMethod* methods, jint count)
{
    jclass cls = (*env)->FindClass(env, name);
    if (!cls) {
        (*env)->ExceptionClear(env);
        return 0;
    }
    jint rc = (*env)->RegisterNatives(env, cls, methods, count);
    (*env)->DeleteLocalRef(env, cls);
    return rc;
}

static jint bindRigNatives(JNIEnv* env)
{
    static const JNINativeMethod bareWalk[] = {
        {"findFirst", "(Ljava/lang/String;[I[Ljava/lang/String;)J", (void*)bareFindFirst},
        {"findNext", "(J[I[Ljava/lang/String;)I", (void*)bareFindNext},
        {"findClose", "(J)V", (void*)bareFindClose},
    };
    static const JNINativeMethod overBudget[] = {{"holdStrings", "(I)V", (void*)holdStrings}};
    if (bindRigClass(env, "COM/vardlow/trovask/rig/BareWalk", bareWalk, 3) != 0) return JNI_ERR;
    return bindRigClass(env, "COM/vardlow/trovask/rig/LocalRefsOverBudget", overBudget, 1);
}

/* Registers the natives of one class (those of the table naming it). */
static jint registerClass(JNIEnv* env, const char* cls, JNINativeMethod* methods)
{
    char binaryName[64];
    snprintf(binaryName, sizeof binaryName, "COM/vardlow/trovask/%s", cls);
    jclass c = (*env)->FindClass(env, binaryName);
    if (!c) return JNI_ERR;
    jint count = 0;
    for (size_t i = 0; i < NATIVE_COUNT; ++i)
        if (strcmp(natives[i].cls, cls) == 0) methods[count++] = methods[NATIVE_COUNT + i];
    /* On a mismatch the VM leaves its own NoSuchMethodError pending. */
    jint rc = (*env)->RegisterNatives(env, c, methods, count);
    (*env)->DeleteLocalRef(env, c);
    return rc != 0 ? JNI_ERR : JNI_OK;
}

/* Called by the stub's JNI_OnLoad, on the thread loading the class. Both
 * classes live in the library's class loader; LayerNatives is only found,
 * and initialised when the layer first uses it. */
static jint JNICALL bindNatives(JavaVM* vm)
{
    if (getenv("RIG_FAULT_TEST")) faultTest();
    JNIEnv* env;
    if ((*vm)->GetEnv(vm, (void**)&env, RIG_JNI_VERSION) != JNI_OK) return JNI_ERR;

    char dosPath[MAX_PATH];
    toDosPath(dllPath, dosPath, sizeof dosPath);
    HMODULE dll = LoadLibraryA(dosPath);
    if (!dll)
        return bindFailed(env, "rig: LoadLibraryA(%s) failed with error %lu", dosPath, (unsigned long)GetLastError());

    /* Entries NATIVE_COUNT.. hold every native in table order; registerClass
     * gathers a class's into the first ones. */
    JNINativeMethod methods[2 * NATIVE_COUNT];
    for (size_t i = 0; i < NATIVE_COUNT; ++i) {
        RigNative* n = &natives[i];
        int expected = argumentBytes(n->signature);
        if (n->bytes != expected)
            return bindFailed(env, "rig: the list gives %s %d argument bytes, its signature %s takes %d", n->name,
                              n->bytes, n->signature, expected);
        char symbol[160];
        NATIVE_EXPORT(symbol, sizeof symbol, n->cls, n->name, n->bytes);
        *n->dllEntry = (void*)GetProcAddress(dll, symbol);
        if (!*n->dllEntry) return bindFailed(env, "rig: %s exports no %s", dosPath, symbol);
        methods[NATIVE_COUNT + i].name = (char*)n->name;
        methods[NATIVE_COUNT + i].signature = (char*)n->signature;
        methods[NATIVE_COUNT + i].fnPtr = n->forwarder;
    }
    if (registerClass(env, "AppUtilsMSVM", methods) != JNI_OK) return JNI_ERR;
    if (registerClass(env, "LayerNatives", methods) != JNI_OK) return JNI_ERR;
    if (bindRigNatives(env) != 0) return JNI_ERR;
    return RIG_JNI_VERSION;
}

/* --- Fix 2: every thread the VM starts is a Win32 thread --------------------
 * HotSpot starts its threads with pthread_create; such a thread would share
 * its creator's Win32 thread block, and two of them in the DLL at once
 * crash. libjvm's import of pthread_create is pointed at this instead. */
typedef struct {
    void* (*start)(void*);
    void* arg;
    pthread_t self;
    HANDLE ready;
} ThreadStart;

/* A kernel handle closed when its variable goes out of scope. The rig is C
 * built by winegcc, which cannot take the library's C++ guards
 * (src/core/unique.h); GCC's cleanup attribute is the same idea in C. */
static void closeOwnedHandle(HANDLE* h)
{
    if (*h && *h != INVALID_HANDLE_VALUE) CloseHandle(*h);
}
#define OWNED_HANDLE __attribute__((cleanup(closeOwnedHandle))) HANDLE

static DWORD WINAPI javaThread(void* param)
{
    ThreadStart* s = param;
    void* (*start)(void*) = s->start;
    void* arg = s->arg;
    s->self = pthread_self();
    SetEvent(s->ready); /* s dies with the creator's frame from here on */
    start(arg);
    return 0;
}

static int win32PthreadCreate(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg)
{
    size_t stack = 0;
    if (attr) pthread_attr_getstacksize(attr, &stack);
    OWNED_HANDLE ready = CreateEventA(NULL, TRUE, FALSE, NULL);
    if (!ready) return EAGAIN;
    ThreadStart s = {start, arg, 0, ready};
    OWNED_HANDLE h = CreateThread(NULL, stack, javaThread, &s, STACK_SIZE_PARAM_IS_A_RESERVATION, NULL);
    if (!h) return EAGAIN;
    WaitForSingleObject(ready, INFINITE);
    *thread = s.self;
    return 0;
}

/* glibc relocates some dynamic entries in place and not others: a value
 * below the load address is still an offset. */
static uintptr_t dynamicAddress(const struct link_map* map, uintptr_t value)
{
    return value < map->l_addr ? map->l_addr + value : value;
}

static int redirectImport(void* library, const char* symbol, void* replacement)
{
    struct link_map* map;
    if (dlinfo(library, RTLD_DI_LINKMAP, &map) != 0) return 0;
    const ElfSymbol* symbols = NULL;
    const char* strings = NULL;
    /* The PLT's relocations and the others; i386 has them without addends,
     * x86-64 with. */
    const ElfRelocation* tables[2] = {NULL, NULL};
    size_t sizes[2] = {0, 0};
    for (const ElfDynamic* d = (const ElfDynamic*)map->l_ld; d->d_tag != DT_NULL; ++d) {
        switch (d->d_tag) {
        case DT_SYMTAB: symbols = (const ElfSymbol*)dynamicAddress(map, d->d_un.d_ptr); break;
        case DT_STRTAB: strings = (const char*)dynamicAddress(map, d->d_un.d_ptr); break;
        case DT_JMPREL: tables[0] = (const ElfRelocation*)dynamicAddress(map, d->d_un.d_ptr); break;
        case DT_PLTRELSZ: sizes[0] = d->d_un.d_val; break;
        case DT_RELOCATIONS: tables[1] = (const ElfRelocation*)dynamicAddress(map, d->d_un.d_ptr); break;
        case DT_RELOCATIONS_SIZE: sizes[1] = d->d_un.d_val; break;
        }
    }
    if (!symbols || !strings) return 0;
    long page = sysconf(_SC_PAGESIZE);
    int redirected = 0;
    for (int t = 0; t < 2; ++t) {
        for (size_t i = 0; tables[t] && i < sizes[t] / sizeof(ElfRelocation); ++i) {
            const ElfRelocation* r = &tables[t][i];
            unsigned type = RELOCATION_TYPE(r->r_info);
            if (type != R_JUMP_SLOT && type != R_GLOB_DAT) continue;
            if (strcmp(strings + symbols[RELOCATION_SYMBOL(r->r_info)].st_name, symbol) != 0) continue;
            void** slot = (void**)(map->l_addr + r->r_offset);
            void* start = (void*)((uintptr_t)slot & ~(uintptr_t)(page - 1));
            /* The slot may be behind RELRO protection. */
            if (mprotect(start, page, PROT_READ | PROT_WRITE) != 0) return 0;
            *slot = replacement;
            ++redirected;
        }
    }
    return redirected;
}

/* --- Fix 3: Win32 faults reach Wine -------------------------------------
 * Wine turns a fault into a Win32 exception on the alternate signal stack;
 * HotSpot's handlers, which pass faults not their own on to Wine's, must
 * run there too. */
static void runFaultHandlersOnAltStack(void)
{
    static const int signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
    for (size_t i = 0; i < sizeof signals / sizeof signals[0]; ++i) {
        struct sigaction action;
        if (sigaction(signals[i], NULL, &action) != 0) die("sigaction(%d) failed", signals[i]);
        action.sa_flags |= SA_ONSTACK;
        if (sigaction(signals[i], &action, NULL) != 0) die("sigaction(%d) failed", signals[i]);
    }
}

/* A real crash in the DLL: say what and where instead of a debugger dump. */
static LONG WINAPI reportCrash(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* e = info->ExceptionRecord;
    char module[MAX_PATH] = "?";
    HMODULE owner;
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           (LPCSTR)e->ExceptionAddress, &owner))
        GetModuleFileNameA(owner, module, sizeof module);
    fprintf(stderr, "rig: unhandled exception 0x%08lx at %p in %s\n", (unsigned long)e->ExceptionCode,
            e->ExceptionAddress, module);
    fflush(stderr);
    ExitProcess(3);
}

/* --- The VM -------------------------------------------------------------- */
static void JNICALL vmExit(jint code)
{
    fflush(stdout);
    fflush(stderr);
    ExitProcess(code);
}

static void JNICALL vmAbort(void)
{
    fputs("rig: the VM aborted\n", stderr);
    vmExit(134);
}

typedef struct {
    int argc;
    char** argv;
} Command;

static DWORD WINAPI runVm(void* param)
{
    Command* cmd = param;
    char path[4096];
    snprintf(path, sizeof path, "%s/lib/server/libjvm.so", jdkDir);
    void* jvm = dlopen(path, RTLD_NOW | RTLD_GLOBAL);
    if (!jvm) die("cannot load the VM: %s", dlerror());
    if (!redirectImport(jvm, "pthread_create", (void*)win32PthreadCreate))
        die("cannot redirect pthread_create in %s", path);

    /* The stub that System.loadLibrary("trovaskSN") finds; the VM's own
     * dlopen of the same file gets this same, attached, copy. */
    snprintf(path, sizeof path, "%s/libtrovaskSN.so", libDir);
    void* stub = dlopen(path, RTLD_NOW);
    void (*attach)(jint(JNICALL*)(JavaVM*)) = stub ? dlsym(stub, "trovaskRigAttach") : NULL;
    if (!attach) die("cannot load the stub %s: %s", path, dlerror());
    attach(bindNatives);

    /* VM options: the rig's own, then those before the main class. */
    JavaVMOption options[64];
    int n = 0;
    static char libraryPath[4200];
    snprintf(libraryPath, sizeof libraryPath, "-Djava.library.path=%s", libDir);
    options[n++].optionString = libraryPath;
    /* The loader takes a build from the library path only when told to. */
    options[n++].optionString = "-DCOM.vardlow.trovask.useLibraryPath=true";
    options[n].optionString = "exit";
    options[n++].extraInfo = (void*)vmExit;
    options[n].optionString = "abort";
    options[n++].extraInfo = (void*)vmAbort;
    int i = 0;
    static char classPath[8192], modulePath[8192], addModules[4096], mainModule[512];
    const char* moduleMain = NULL; /* "module/MainClass" of -m */
    for (; !moduleMain && i < cmd->argc && cmd->argv[i][0] == '-'; ++i) {
        if (n == 64) die("too many VM options");
        const char* a = cmd->argv[i];
        int valued = i + 1 < cmd->argc;
        if (strcmp(a, "-cp") == 0 && valued) {
            snprintf(classPath, sizeof classPath, "-Djava.class.path=%s", cmd->argv[++i]);
            options[n++].optionString = classPath;
        } else if ((strcmp(a, "--module-path") == 0 || strcmp(a, "-p") == 0) && valued) {
            snprintf(modulePath, sizeof modulePath, "--module-path=%s", cmd->argv[++i]);
            options[n++].optionString = modulePath;
        } else if (strcmp(a, "--add-modules") == 0 && valued) {
            snprintf(addModules, sizeof addModules, "--add-modules=%s", cmd->argv[++i]);
            options[n++].optionString = addModules;
        } else if ((strcmp(a, "-m") == 0 || strcmp(a, "--module") == 0) && valued) {
            /* As the launcher: the main module is a root of the boot layer,
             * and what follows is the program's. */
            moduleMain = cmd->argv[++i];
            const char* slash = strchr(moduleMain, '/');
            if (!slash || slash == moduleMain || !slash[1] || slash - moduleMain >= (ptrdiff_t)sizeof mainModule - 20)
                die("-m wants module/MainClass: the rig cannot read a module's own main class");
            snprintf(mainModule, sizeof mainModule, "-Djdk.module.main=%.*s", (int)(slash - moduleMain), moduleMain);
            options[n++].optionString = mainModule;
        } else {
            options[n++].optionString = (char*)a;
        }
    }
    if (!moduleMain && i == cmd->argc) die("no main class given");

    jint (*createVm)(JavaVM**, void**, void*) = dlsym(jvm, "JNI_CreateJavaVM");
    if (!createVm) die("libjvm.so has no JNI_CreateJavaVM");
    JavaVMInitArgs init = {RIG_JNI_VERSION, n, options, JNI_FALSE};
    JavaVM* vm;
    JNIEnv* env;
    if (createVm(&vm, (void**)&env, &init) != JNI_OK) die("JNI_CreateJavaVM failed");
    runFaultHandlersOnAltStack();

    char mainClass[512];
    snprintf(mainClass, sizeof mainClass, "%s", moduleMain ? strchr(moduleMain, '/') + 1 : cmd->argv[i++]);
    for (char* p = mainClass; *p; ++p)
        if (*p == '.') *p = '/';
    jclass cls = (*env)->FindClass(env, mainClass);
    jmethodID main = cls ? (*env)->GetStaticMethodID(env, cls, "main", "([Ljava/lang/String;)V") : NULL;
    jobjectArray args = NULL;
    if (main) {
        args = (*env)->NewObjectArray(env, cmd->argc - i, (*env)->FindClass(env, "java/lang/String"), NULL);
        for (int a = 0; args && a < cmd->argc - i; ++a)
            (*env)->SetObjectArrayElement(env, args, a, (*env)->NewStringUTF(env, cmd->argv[i + a]));
    }
    if (args) (*env)->CallStaticVoidMethod(env, cls, main, args);
    DWORD code = 0;
    if ((*env)->ExceptionCheck(env)) {
        (*env)->ExceptionDescribe(env);
        code = 1;
    }
    (*vm)->DestroyJavaVM(vm);
    return code;
}

int main(int argc, char** argv)
{
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "--jdk") == 0)
            jdkDir = argv[i + 1];
        else if (strcmp(argv[i], "--dll") == 0)
            dllPath = argv[i + 1];
        else if (strcmp(argv[i], "--libdir") == 0)
            libDir = argv[i + 1];
        else
            break;
    }
    if (!jdkDir || !dllPath || !libDir)
        die("usage: rig --jdk DIR --dll PATH --libdir DIR [VM options] MainClass [args]");
    setvbuf(stdout, NULL, _IONBF, 0);
    SetUnhandledExceptionFilter(reportCrash);
    fillWinTable();

    /* Fix 1: not on Wine's main thread, whose stack HotSpot would size from
     * the Linux initial stack that Wine does not run it on. */
    Command cmd = {argc - i, argv + i};
    HANDLE vmThread = CreateThread(NULL, 8 << 20, runVm, &cmd, STACK_SIZE_PARAM_IS_A_RESERVATION, NULL);
    if (!vmThread) die("CreateThread failed with error %lu", (unsigned long)GetLastError());
    WaitForSingleObject(vmThread, INFINITE);
    DWORD code = 1;
    GetExitCodeThread(vmThread, &code);
    return (int)code;
}
