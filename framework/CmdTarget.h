// Message maps: static tables from a message (or command) to a typed handler, chained to the base class.
#pragma once

#include <type_traits>

#include "framework/Object.h"

class CCmdTarget;

// Calls one handler on the target with the message's parameters cracked for the handler's shape,
// and gives the value the dialog procedure returns for it: one such thunk for each shape.
using AFX_PMSG = INT_PTR (*)(CCmdTarget& target, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;  // notification code, for WM_COMMAND
    UINT nID;    // control or command id, for WM_COMMAND
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The first entry for the message in this class's map or, failing that, its bases' maps.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT code, UINT id) const;
    // Runs the handler of a command (WM_COMMAND's parameters); false when no map has one.
    bool OnCmdMsg(WPARAM wParam, LPARAM lParam);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
};

template <class MemberPointer>
struct AfxMemberClass;
template <class Owner, class Result, class... Parameters>
struct AfxMemberClass<Result (Owner::*)(Parameters...)> {
    using type = Owner;
};

// T is the class whose map holds the entry; the handler may be a member of one of its bases.
template <class T, class Owner>
Owner& AfxHandlerTarget(CCmdTarget& target) {
    static_assert(std::is_base_of_v<Owner, T>, "handler of another class");
    return static_cast<Owner&>(static_cast<T&>(target));
}

// A command, or a message whose parameters the handler does not need.
template <class T, class Owner, void (Owner::*Handler)()>
INT_PTR AfxCallHandler(CCmdTarget& target, WPARAM, LPARAM) {
    (AfxHandlerTarget<T, Owner>(target).*Handler)();
    return TRUE;
}

// WM_QUERYDRAGICON is one of the messages whose dialog-procedure result is the answer itself.
template <class T, class Owner, HCURSOR (Owner::*Handler)()>
INT_PTR AfxCallCursorHandler(CCmdTarget& target, WPARAM, LPARAM) {
    return reinterpret_cast<INT_PTR>((AfxHandlerTarget<T, Owner>(target).*Handler)());
}

// Kept as written: the formatter would break these macros apart.
// clang-format off
#define AFX_HANDLER(caller, memberFxn) \
    &caller<ThisClass, typename AfxMemberClass<decltype(memberFxn)>::type, memberFxn>

#define DECLARE_MESSAGE_MAP()                         \
protected:                                            \
    static const AFX_MSGMAP* GetThisMessageMap();     \
                                                      \
public:                                               \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                            \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }      \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                     \
        using ThisClass [[maybe_unused]] = theClass;                                      \
        using TheBaseClass = baseClass;                                                   \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                              \
    {0, 0, 0, nullptr}};                                                               \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries};         \
    return &map;                                                                       \
    }

#define ON_COMMAND(id, memberFxn) {WM_COMMAND, 0, (id), AFX_HANDLER(AfxCallHandler, memberFxn)},

#define ON_BN_CLICKED(id, memberFxn) {WM_COMMAND, BN_CLICKED, (id), AFX_HANDLER(AfxCallHandler, memberFxn)},

#define ON_WM_PAINT() {WM_PAINT, 0, 0, AFX_HANDLER(AfxCallHandler, &ThisClass::OnPaint)},

#define ON_WM_QUERYDRAGICON() {WM_QUERYDRAGICON, 0, 0, AFX_HANDLER(AfxCallCursorHandler, &ThisClass::OnQueryDragIcon)},
// clang-format on
