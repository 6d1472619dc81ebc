#pragma once
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace picaro::prueba {

// The user "nobody": an ordinary user, bound by file permissions.
inline constexpr uid_t nadie = 65534;

// Runs `f` with the rights of an ordinary user and returns what it returned.
// The tests run as the superuser, whom permission bits do not bind, so `f`
// runs in a child process that has dropped to "nobody"; it must report
// through its result, not through test assertions. "<fallo>" when the child
// could not run it.
inline std::string comonadie(const std::function<std::string()>& f) {
    if (::geteuid() != 0) return f();
    int tubo[2];
    if (::pipe(tubo) != 0) return "<fallo>";
    const pid_t hijo = ::fork();
    if (hijo < 0) return "<fallo>";
    if (hijo == 0) {
        ::close(tubo[0]);
        std::string r = "<fallo>";
        if (::setgroups(0, nullptr) == 0 && ::setgid(nadie) == 0 && ::setuid(nadie) == 0) r = f();
        for (size_t hecho = 0; hecho < r.size();) {
            const ssize_t n = ::write(tubo[1], r.data() + hecho, r.size() - hecho);
            if (n <= 0) break;
            hecho += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(tubo[1]);
    std::string r;
    char buf[4096];
    for (ssize_t n; (n = ::read(tubo[0], buf, sizeof buf)) > 0;) r.append(buf, static_cast<size_t>(n));
    ::close(tubo[0]);
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    return WIFEXITED(estado) ? r : "<fallo>";
}

}  // namespace picaro::prueba
