#pragma once

#include <windows.h>

namespace quor {

// A critical section that lives as long as its owner.
class CriticalSection {
public:
    CriticalSection() { InitializeCriticalSection(&m_section); }
    ~CriticalSection() { DeleteCriticalSection(&m_section); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;
    CRITICAL_SECTION* get() { return &m_section; }

private:
    CRITICAL_SECTION m_section;
};

// Holds a critical section for a scope. `unlock` and `lock` let a loop leave it
// around work that needs no lock; the destructor leaves it only when held.
class ScopedLock {
public:
    explicit ScopedLock(CriticalSection& section) : m_section(section.get()) { lock(); }
    // For a section whose life is tied to something else (the memory pool's, set up on first use).
    explicit ScopedLock(CRITICAL_SECTION& section) : m_section(&section) { lock(); }
    ~ScopedLock() {
        if (m_held)
            LeaveCriticalSection(m_section);
    }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

    void lock() {
        EnterCriticalSection(m_section);
        m_held = true;
    }
    void unlock() {
        m_held = false;
        LeaveCriticalSection(m_section);
    }
    // Waits on `condition`, leaving the section meanwhile.
    void wait(CONDITION_VARIABLE& condition) { SleepConditionVariableCS(&condition, m_section, INFINITE); }

private:
    CRITICAL_SECTION* m_section;
    bool m_held = false;
};

} // namespace quor
