#include "platform/system/process.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {

namespace {

struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

int openPidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

// One started program, watched through its pidfd: the event loop hears of its end without
// a thread, a signal handler or a timer. Owned by the application object, so that watches
// still open when the program ends are released with it (the children live on).
class ExitWatch final : public QObject {
public:
    ExitWatch(pid_t pid, int pidFd, ExitHandler onExit)
        : QObject(QCoreApplication::instance()), m_pid(pid), m_pidFd{pidFd},
          m_notifier(pidFd, QSocketNotifier::Read), m_onExit(std::move(onExit))
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { reap(); });
    }

private:
    void reap()
    {
        int status = 0;
        pid_t reaped = 0;
        do {
            reaped = ::waitpid(m_pid, &status, WNOHANG);
        } while (reaped < 0 && errno == EINTR);
        if (reaped == 0)
            return;
        m_notifier.setEnabled(false);
        deleteLater();
        if (reaped != m_pid || !m_onExit)
            return;
        const ExitHandler onExit = std::move(m_onExit);
        onExit(WIFEXITED(status) ? WEXITSTATUS(status) : kKilledBySignal);
    }

    pid_t m_pid;
    Fd m_pidFd; // declared before the notifier, so closed after it
    QSocketNotifier m_notifier;
    ExitHandler m_onExit;
};

void watch(pid_t pid, ExitHandler onExit)
{
    const int pidFd = QCoreApplication::instance() ? openPidFd(pid) : -1;
    if (pidFd >= 0) {
        new ExitWatch(pid, pidFd, std::move(onExit));
        return;
    }
    // Without a pidfd (kernels before 5.3) a thread waits to reap it; its end goes unreported.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// A program path with a folder part but relative to ours must not be read against the
// child's working folder.
QByteArray programPath(const QByteArray& program)
{
    if (!program.contains('/') || program.startsWith('/'))
        return program;
    std::unique_ptr<char, decltype(&std::free)> here(::getcwd(nullptr, 0), &std::free);
    return here ? QByteArray(here.get()) + '/' + program : program;
}

// This program's environment with the given variables in place of its own of the same name.
std::vector<QByteArray> environmentWith(const QList<QByteArray>& variables)
{
    const auto nameOf = [](const QByteArray& variable) {
        const qsizetype equals = variable.indexOf('=');
        return equals < 0 ? variable : variable.left(equals + 1);
    };
    std::vector<QByteArray> out;
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray variable(*entry);
        const QByteArray name = nameOf(variable);
        if (std::none_of(variables.begin(), variables.end(),
                         [&](const QByteArray& v) { return nameOf(v) == name; }))
            out.push_back(variable);
    }
    out.insert(out.end(), variables.begin(), variables.end());
    return out;
}

} // namespace

int startProcess(const QByteArray& program, const QList<QByteArray>& arguments,
                 const QByteArray& workingFolder, ExitHandler onExit,
                 const QList<QByteArray>& environment)
{
    QList<QByteArray> words{programPath(program)};
    words += arguments;
    std::vector<char*> argv;
    argv.reserve(static_cast<std::size_t>(words.size()) + 1);
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> variables;
    std::vector<char*> envp;
    if (!environment.isEmpty()) {
        variables = environmentWith(environment);
        for (QByteArray& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
    }
    char** const childEnvironment = envp.empty() ? environ : envp.data();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workingFolder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.constData());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own (a terminal's hang-up or Ctrl+C for the bar does not reach it),
    // no blocked signals, and none left ignored that this program ignores (SIGXFSZ).
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int error = words.front().contains('/')
                          ? ::posix_spawn(&pid, argv.front(), &actions, &attributes, argv.data(),
                                          childEnvironment)
                          : ::posix_spawnp(&pid, argv.front(), &actions, &attributes, argv.data(),
                                           childEnvironment);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return error;
    watch(pid, std::move(onExit));
    return 0;
}

} // namespace platform
