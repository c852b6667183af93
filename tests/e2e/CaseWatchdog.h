// Ends the driver when one case runs far longer than its own waits allow, naming that case: a Wine
// call that never returns would otherwise hold the run until CTest's limit for the whole driver,
// which names nothing.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace e2e {

class CaseWatchdog : public testing::EmptyTestEventListener {
public:
    explicit CaseWatchdog(DWORD limitMs);
    CaseWatchdog(const CaseWatchdog&) = delete;
    CaseWatchdog& operator=(const CaseWatchdog&) = delete;

    void OnTestStart(const testing::TestInfo& test) override;
    void OnTestEnd(const testing::TestInfo& test) override;

private:
    static DWORD WINAPI Watch(void* self);
    [[noreturn]] void Fire();

    const DWORD m_limitMs;
    CRITICAL_SECTION m_lock;
    HANDLE m_changed;
    bool m_armed = false;
    DWORD m_start = 0;
    std::string m_case;
};

}  // namespace e2e
