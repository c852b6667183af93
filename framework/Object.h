// Root of the class tree and the run-time class record that identifies a class by name.
#pragma once

#include <windows.h>

// Ties a class to a static record linked to its base's record; the virtual GetRuntimeClass
// returns, even through a base pointer, the record of the most derived class that used the macros.
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    // Null in CObject's own record, which ends the chain.
    const CRuntimeClass* m_pBaseClass;
};

class CObject {
public:
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

// RUNTIME_CLASS(CDialog) becomes &CDialog::classCDialog, so the argument must be a plain,
// unqualified class name.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// Leaves the access level public, so private members after it need their own specifier.
#define DECLARE_DYNAMIC(class_name)               \
public:                                           \
    static const CRuntimeClass class##class_name; \
    const CRuntimeClass* GetRuntimeClass() const override;

// Identification only: no creation function, schema 0xFFFF.
#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                     \
    const CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class_name), 0xFFFF, nullptr, \
                                                         RUNTIME_CLASS(base_class_name)};                  \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }
