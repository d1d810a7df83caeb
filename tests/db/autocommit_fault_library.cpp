// A client library for one fault the real server cannot be made to produce
// on cue: the switch back to autocommit failing right after a successful
// COMMIT. It exports only mysql_autocommit; every other entry point resolves
// to the real client library it links, so the session, the server and the
// commit are all real. Armed by qe_fail_next_autocommit_on(), the next
// mysql_autocommit(mysql, 1) fails once, without reaching the server.
#include <dlfcn.h>
#include <mysql.h>

namespace {
bool failNextAutocommitOn = false;
}

extern "C" {

__attribute__((visibility("default"))) void qe_fail_next_autocommit_on() {
    failNextAutocommitOn = true;
}

__attribute__((visibility("default"))) my_bool mysql_autocommit(MYSQL *mysql, my_bool mode) {
    if (mode && failNextAutocommitOn) {
        failNextAutocommitOn = false;
        return 1;
    }
    using Real = my_bool (*)(MYSQL *, my_bool);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "mysql_autocommit"));
    return real(mysql, mode);
}
}
