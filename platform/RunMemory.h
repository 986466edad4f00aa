#pragma once

namespace tessarin {

// A platform service that may remember what it learnt about the tree, but only
// for the length of one run: outside a run every question is put to the file
// system afresh. Runs may nest; each begin and each end forgets everything.
class RunMemory {
public:
    virtual ~RunMemory() = default;
    virtual void BeginRun() = 0;
    virtual void EndRun() = 0;
};

// Holds a run open for the life of a scope, also when the scope is left by an error.
class RunMemoryScope {
public:
    explicit RunMemoryScope(RunMemory *memory)
        : m_memory(memory)
    {
        if (m_memory != nullptr)
            m_memory->BeginRun();
    }
    ~RunMemoryScope()
    {
        if (m_memory != nullptr)
            m_memory->EndRun();
    }
    RunMemoryScope(const RunMemoryScope &) = delete;
    RunMemoryScope &operator=(const RunMemoryScope &) = delete;

private:
    RunMemory *m_memory;
};

} // namespace tessarin
