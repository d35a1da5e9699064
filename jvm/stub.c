/* libtrovaskSN.so: what System.loadLibrary("trovaskSN") finds on Linux. The
 * rig attaches itself before the VM starts; loading the library then binds
 * the natives of AppUtilsMSVM to trovaskSN.dll. */
#include <jni.h>

typedef jint(JNICALL* RigBind)(JavaVM* vm);
static RigBind rigBind;

JNIEXPORT void trovaskRigAttach(RigBind bind) { rigBind = bind; }

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved)
{
    if (rigBind) return rigBind(vm);
    JNIEnv* env;
    if ((*vm)->GetEnv(vm, (void**)&env, JNI_VERSION_1_8) == JNI_OK) {
        jclass error = (*env)->FindClass(env, "java/lang/UnsatisfiedLinkError");
        if (error)
            (*env)->ThrowNew(env, error,
                             "libtrovaskSN.so only forwards to trovaskSN.dll inside the rig (build/bin/rig-java)");
    }
    return JNI_ERR;
}
