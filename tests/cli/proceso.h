// picaro-cli run as a child process with real pipes on its three standard
// streams, as a shell pipeline runs it: the input written while the child
// reads it, the output read by a reader that may be slow, may leave the pipe
// non-blocking, or may stop reading; a limit on the child's address space.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace picaro::prueba {

struct Proceso {
    int estado = -1;  // exit status, -1 when ended by a signal
    int senal = 0;
    std::string out, err;
};

struct Como {
    std::optional<std::string> entrada;  // through a pipe; else /dev/null
    std::string carpeta;                 // working directory
    std::vector<std::string> entorno;    // NAME=value added to the environment
    int esperams = 0;                    // the reader waits this long before reading
    bool salidanobloqueante = false;     // the output pipe is left non-blocking
    bool errornobloqueante = false;      // and the error pipe
    size_t hastabytes = 0;               // the reader closes after this many bytes (0: reads all)
    rlim_t limiteas = 0;                 // RLIMIT_AS of the child (0: none)
    // Called with each piece of standard error as it arrives, while the child
    // runs; true ends the child (SIGKILL).
    std::function<bool(const std::string&)> alerror;
};

inline Proceso ejecuta(const std::string& programa, const std::vector<std::string>& args, const Como& como = {}) {
    int in[2], out[2], err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
        if (!como.entrada) {
            const int nulo = ::open("/dev/null", O_RDONLY);
            ::dup2(nulo, 0);
            ::close(nulo);
        }
        if (como.salidanobloqueante) ::fcntl(1, F_SETFL, ::fcntl(1, F_GETFL) | O_NONBLOCK);
        if (como.errornobloqueante) ::fcntl(2, F_SETFL, ::fcntl(2, F_GETFL) | O_NONBLOCK);
        if (como.limiteas) {
            const rlimit l{como.limiteas, como.limiteas};
            ::setrlimit(RLIMIT_AS, &l);
        }
        if (!como.carpeta.empty() && ::chdir(como.carpeta.c_str()) != 0) ::_exit(126);
        for (const std::string& e : como.entorno) ::putenv(const_cast<char*>(e.c_str()));
        ::signal(SIGPIPE, SIG_DFL);
        std::vector<char*> argv{const_cast<char*>(programa.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(programa.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    if (!como.entrada) {
        ::close(in[1]);
        in[1] = -1;
    } else {
        ::fcntl(in[1], F_SETFL, ::fcntl(in[1], F_GETFL) | O_NONBLOCK);
    }
    // The parent never dies of a closed pipe: the child may stop reading.
    ::signal(SIGPIPE, SIG_IGN);
    if (como.esperams) std::this_thread::sleep_for(std::chrono::milliseconds(como.esperams));

    Proceso r;
    size_t escrito = 0;
    int fdout = out[0], fderr = err[0];
    bool matado = false;
    // A child that never ends is a failure, not a hang of the suite.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (fdout >= 0 || fderr >= 0) {
        std::vector<pollfd> p;
        if (in[1] >= 0) p.push_back({in[1], POLLOUT, 0});
        if (fdout >= 0) p.push_back({fdout, POLLIN, 0});
        if (fderr >= 0) p.push_back({fderr, POLLIN, 0});
        if (::poll(p.data(), p.size(), 1000) < 0) break;
        if (std::chrono::steady_clock::now() > limite && !matado) {
            ::kill(pid, SIGKILL);
            matado = true;
        }
        for (const pollfd& q : p) {
            if (q.revents == 0) continue;
            if (q.fd == in[1]) {
                const std::string& e = *como.entrada;
                const ssize_t n = ::write(in[1], e.data() + escrito, e.size() - escrito);
                if (n > 0) escrito += static_cast<size_t>(n);
                if (n <= 0 || escrito == e.size()) {
                    ::close(in[1]);
                    in[1] = -1;
                }
                continue;
            }
            char buf[65536];
            const ssize_t n = ::read(q.fd, buf, sizeof buf);
            if (n <= 0) {
                ::close(q.fd);
                (q.fd == fdout ? fdout : fderr) = -1;
                continue;
            }
            if (q.fd == fdout) {
                r.out.append(buf, static_cast<size_t>(n));
                if (como.hastabytes && r.out.size() >= como.hastabytes) {
                    ::close(fdout);
                    fdout = -1;
                }
            } else {
                r.err.append(buf, static_cast<size_t>(n));
                if (como.alerror && !matado && como.alerror(r.err)) {
                    ::kill(pid, SIGKILL);
                    matado = true;
                }
            }
        }
    }
    if (in[1] >= 0) ::close(in[1]);
    int w = 0;
    ::waitpid(pid, &w, 0);
    if (WIFEXITED(w)) r.estado = WEXITSTATUS(w);
    if (WIFSIGNALED(w)) r.senal = WTERMSIG(w);
    return r;
}

// Whether this build runs under AddressSanitizer, which cannot start inside
// a limited address space.
constexpr bool consanitizador() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

}  // namespace picaro::prueba
