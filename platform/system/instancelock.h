#pragma once

#include <QString>

#include <chrono>

namespace platform {

// One holder at a time for a lock file. The file is held with flock, which the kernel lets go
// when the holder ends in whatever way, so a holder that crashed blocks nobody and its file is
// simply taken over. The holder writes its process id into the file for the others to find.
class InstanceLock {
public:
    enum class State {
        Held,        // this process holds the lock
        HeldByOther, // another process does; holder() names it when it has said who it is
        Unavailable, // the file cannot be opened: nobody can hold it
    };

    InstanceLock() = default;
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    ~InstanceLock();

    // Takes the lock or learns who holds it. A holder that started this process (a program
    // starting itself anew before it closes) is about to let go and is waited for, up to
    // `patience`; so is one that has not yet written its id. The file must be this user's
    // and closed to others; one that is not is made anew, as its folder allows.
    static InstanceLock acquire(const QString& path, std::chrono::milliseconds patience);

    // What acquire() found.
    State state() const { return m_state; }
    // The holder's process id when another holds the lock; 0 when it is not known.
    long long holder() const { return m_holder; }
    // Lets go at once, before the process ends.
    void release();

private:
    State m_state = State::Unavailable;
    int m_fd = -1;
    long long m_holder = 0;
};

} // namespace platform
