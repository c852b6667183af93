// The watchdog's own thread, which sleeps until the running case's time is up or the case ends.
#include "tests/e2e/CaseWatchdog.h"

#include <cstdio>

#include "tests/e2e/Driver.h"

namespace e2e {

CaseWatchdog::CaseWatchdog(DWORD limitMs)
    : m_limitMs(limitMs), m_changed(::CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
    ::InitializeCriticalSection(&m_lock);
    // Never joined: the watchdog lives as long as the driver.
    ::CloseHandle(::CreateThread(nullptr, 0, &CaseWatchdog::Watch, this, 0, nullptr));
}

void CaseWatchdog::OnTestStart(const testing::TestInfo& test) {
    ::EnterCriticalSection(&m_lock);
    m_case = std::string(test.test_suite_name()) + "." + test.name();
    m_start = ::GetTickCount();
    m_armed = true;
    ::LeaveCriticalSection(&m_lock);
    ::SetEvent(m_changed);
}

void CaseWatchdog::OnTestEnd(const testing::TestInfo&) {
    ::EnterCriticalSection(&m_lock);
    m_armed = false;
    ::LeaveCriticalSection(&m_lock);
    ::SetEvent(m_changed);
}

DWORD WINAPI CaseWatchdog::Watch(void* self) {
    auto* watchdog = static_cast<CaseWatchdog*>(self);
    for (;;) {
        ::EnterCriticalSection(&watchdog->m_lock);
        const DWORD ran = ::GetTickCount() - watchdog->m_start;
        const bool armed = watchdog->m_armed;
        ::LeaveCriticalSection(&watchdog->m_lock);
        if (armed && ran >= watchdog->m_limitMs) watchdog->Fire();
        ::WaitForSingleObject(watchdog->m_changed, armed ? watchdog->m_limitMs - ran : INFINITE);
    }
}

// In GoogleTest's words, so that the run's summary names the case as it names a failed one. The
// case's programs go first: a program left running would hold the test's output open.
void CaseWatchdog::Fire() {
    ::EnterCriticalSection(&m_lock);
    std::printf("[  FAILED  ] %s (still running after %lu s: ended by the driver's watchdog)\n", m_case.c_str(),
                m_limitMs / 1000);
    std::fflush(stdout);
    EndEveryRunningCertSetup();
    ::TerminateProcess(::GetCurrentProcess(), 1);
    for (;;) ::Sleep(INFINITE);
}

}  // namespace e2e
