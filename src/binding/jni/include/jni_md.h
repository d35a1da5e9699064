#ifndef TROVASK_JNI_MD_H
#define TROVASK_JNI_MD_H
/* Machine-dependent JNI types for 32-bit Windows: natives and the VM's
   function table use the standard calling convention. Exports are named by
   the build's module-definition file, so nothing is exported by attribute. */
#define JNIEXPORT
#define JNIIMPORT
#define JNICALL __stdcall

typedef long jint;
typedef long long jlong;
typedef signed char jbyte;

#endif
